// The widgets on the stage: their boxes, picking, dragging with snapping, the keys, and the
// game's radar outline.
import {$, make} from './dom.js';
import * as state from './state.js';
import {revealSection} from './panel.js';

const SNAP_DISTANCE = 6;  // page pixels within which a dragged edge snaps
// The game's radar in canvas units: its size, and its top edge measured up from the bottom by
// [Radar] fY. An approximation: the game draws it, not the plug-in.
const RADAR_SIZE = [94, 76];

// The stage's width in page pixels, measured by measureStage: reading it from the page in the
// middle of an edit would make the browser lay the page out twice.
let stageWidth = 0;
let dragging = false;
let lastPick = null;  // [x, y] of the last click, in screen pixels
const boxes = new Map();  // widget name -> its box on the stage

export function measureStage() { stageWidth = $('#stage').clientWidth; }
export const measuredWidth = () => stageWidth;

// Page pixels per screen pixel.
export function scale() { return stageWidth / (state.screen()[0] + 2 * state.margin()[0]); }

// A point of the screen on the stage, in page pixels from the stage's corner.
function onStage(x, y) {
  const [mx, my] = state.margin();
  const s = scale();
  return [(x + mx) * s, (y + my) * s];
}

const title = (name) => state.sectionWords(name).title;

export function select(name, focusIt) {
  state.setSelected(name);
  drawBoxes();
  revealSection(name);
  if (focusIt) boxes.get(name)?.focus({preventScroll: true});
}

function newBox(name) {
  const box = make('div', {className: 'box', tabIndex: 0, dataset: {widget: name}});
  box.addEventListener('focus', () => {
    if (state.selected() !== name) select(name, true);
  });
  return box;
}

// The boxes stay as they are during a drag; they are redrawn when it ends. A box is kept from
// frame to frame and only its place changed: a new element for every frame would cost the page
// its layout each time, and take the focus away.
export function drawBoxes() {
  if (dragging) return;
  const layer = $('#boxes');
  const s = scale();
  const drawn = new Set();
  for (const widget of state.widgets()) {
    const name = widget.name;
    drawn.add(name);
    let box = boxes.get(name);
    if (!box) {
      box = newBox(name);
      boxes.set(name, box);
      layer.append(box);
    }
    const isSelected = name === state.selected();
    box.classList.toggle('selected', isSelected);
    box.classList.toggle('flagged', state.isFlagged(name));
    box.title = title(name);
    box.setAttribute('aria-label', title(name) + ': arrow keys move it');
    const [left, top] = onStage(widget.x0, widget.y0);
    Object.assign(box.style, {
      left: left + 'px',
      top: top + 'px',
      width: Math.max(4, (widget.x1 - widget.x0) * s) + 'px',
      height: Math.max(4, (widget.y1 - widget.y0) * s) + 'px',
      transform: '',
    });
    const handle = box.querySelector('.handle');
    if (isSelected && state.widgetFacts(name) && !handle) {
      box.append(make('div', {className: 'handle', title: 'drag to size ' + title(name)}));
    } else if (!isSelected && handle) {
      handle.remove();
    }
  }
  for (const [name, box] of boxes) {
    if (drawn.has(name)) continue;
    box.remove();
    boxes.delete(name);
  }
  drawWidgetList();
}

function drawWidgetList() {
  const list = $('#widget-list');
  const names = state.facts().widgets.map((w) => w.name);
  if (list.children.length !== names.length) {
    list.textContent = '';
    for (const name of names) {
      const button = make('button', {type: 'button', dataset: {widget: name},
                                     attributes: {role: 'option'}});
      button.addEventListener('click', () => select(name, false));
      button.addEventListener('keydown', (event) => nudge(event, name));
      list.append(button);
    }
  }
  for (const button of list.children) {
    const name = button.dataset.widget;
    const shown = Boolean(state.widget(name));
    button.textContent = title(name);
    button.setAttribute('aria-selected', String(name === state.selected()));
    button.classList.toggle('flagged', state.isFlagged(name));
    button.classList.toggle('absent', !shown);
    button.title = shown ? 'select; arrow keys move it' : 'not drawn in this game state';
  }
}

// The widgets under a point of the screen, the smallest first.
function widgetsAt(x, y) {
  const area = (w) => (w.x1 - w.x0) * (w.y1 - w.y0);
  return state.widgets().filter((w) => x >= w.x0 && x < w.x1 && y >= w.y0 && y < w.y1)
    .sort((a, b) => area(a) - area(b));
}

// A click picks the smallest widget under the pointer; a click again at the same place picks the
// next one beneath, round.
function pick(x, y) {
  const under = widgetsAt(x, y);
  if (under.length === 0) return null;
  const at = under.findIndex((w) => w.name === state.selected());
  const again = lastPick && Math.abs(lastPick[0] - x) < 4 / scale() &&
                Math.abs(lastPick[1] - y) < 4 / scale();
  lastPick = [x, y];
  if (at >= 0 && again) return under[(at + 1) % under.length];
  return under[Math.max(at, 0)];  // the selected one stays selected, to be dragged
}

function stagePoint(event) {
  const rect = $('#stage').getBoundingClientRect();
  const [mx, my] = state.margin();
  const s = scale();
  return [(event.clientX - rect.left - $('#stage').clientLeft) / s - mx,
          (event.clientY - rect.top - $('#stage').clientTop) / s - my];
}

function onPointerDown(event) {
  if (event.button !== 0) return;
  const onHandle = event.target.classList.contains('handle');
  const widget = onHandle ? state.widget(state.selected()) : pick(...stagePoint(event));
  if (!widget) {
    state.setSelected(null);
    drawBoxes();
    return;
  }
  event.preventDefault();
  if (widget.name !== state.selected()) select(widget.name, true);
  else boxes.get(widget.name)?.focus({preventScroll: true});
  // A pack's settings shown are looked at, not edited (panel.js).
  if (!state.showsPackSettings()) startDrag(event, widget, onHandle ? 'size' : 'move');
}

// The edges a dragged widget snaps to, in screen pixels: the screen's edges and middle, and the
// other widgets' edges.
function snapTargets(name) {
  const [width, height] = state.screen();
  const xs = [0, width / 2, width];
  const ys = [0, height / 2, height];
  for (const w of state.widgets()) {
    if (w.name === name) continue;
    xs.push(w.x0, w.x1);
    ys.push(w.y0, w.y1);
  }
  return {xs, ys};
}

// The shift that brings one of the moving edges onto a target, and where that target is.
function snapShift(edges, targets, limit) {
  let best = null;
  for (const edge of edges) {
    for (const target of targets) {
      const shift = target - edge;
      if (Math.abs(shift) <= limit && (!best || Math.abs(shift) < Math.abs(best.shift))) {
        best = {shift, at: target};
      }
    }
  }
  return best;
}

function showGuides(vertical, horizontal) {
  const layer = $('#guides');
  layer.textContent = '';
  const [left, top] = onStage(vertical ?? 0, horizontal ?? 0);
  if (vertical !== null) {
    layer.append(make('div', {className: 'guide vertical', style: {left: left + 'px'}}));
  }
  if (horizontal !== null) {
    layer.append(make('div', {className: 'guide horizontal', style: {top: top + 'px'}}));
  }
}

// Moves (fX, fY) or sizes (the widget's size keys) by the pointer's travel in canvas units.
function startDrag(event, widget, mode) {
  const layer = $('#boxes');
  const box = boxes.get(widget.name);
  layer.setPointerCapture(event.pointerId);
  dragging = true;
  const section = widget.name;
  const names = (mode === 'move' ? ['fX', 'fY'] : state.widgetFacts(section).size)
    .map((key) => state.fullKey(section, key));
  const start = names.map((name) => state.number(name));
  const origin = [event.clientX, event.clientY];
  const pixels = [widget.x1 - widget.x0, widget.y1 - widget.y0];
  const group = 'drag ' + event.timeStamp;
  const targets = snapTargets(section);
  const move = (moveEvent) => {
    const s = scale();
    let dx = (moveEvent.clientX - origin[0]) / s;
    let dy = (moveEvent.clientY - origin[1]) / s;
    if (dx === 0 && dy === 0) return;
    if (mode === 'move') {
      let guideX = null;
      let guideY = null;
      if (!moveEvent.altKey) {
        const limit = SNAP_DISTANCE / s;
        const cx = (widget.x0 + widget.x1) / 2;
        const cy = (widget.y0 + widget.y1) / 2;
        const snapX = snapShift([widget.x0 + dx, widget.x1 + dx, cx + dx], targets.xs, limit);
        const snapY = snapShift([widget.y0 + dy, widget.y1 + dy, cy + dy], targets.ys, limit);
        if (snapX) { dx += snapX.shift; guideX = snapX.at; }
        if (snapY) { dy += snapY.shift; guideY = snapY.at; }
      }
      showGuides(guideX, guideY);
      const [width, height] = state.screen();
      const [canvasWidth, canvasHeight] = state.facts().canvas;
      box.style.transform = 'translate(' + (dx * s) + 'px, ' + (dy * s) + 'px)';
      state.setNumbers([[names[0], start[0] + dx * canvasWidth / width],
                        [names[1], start[1] + dy * canvasHeight / height]], group);
    } else {
      let fx = Math.max(0.05, (pixels[0] + dx) / Math.max(1, pixels[0]));
      let fy = Math.max(0.05, (pixels[1] + dy) / Math.max(1, pixels[1]));
      // Letters and stars keep their proportions unless Shift is held: both sides take the
      // factor of the side the pointer changed more.
      if (state.widgetFacts(section).pieces && !moveEvent.shiftKey) {
        fx = fy = Math.abs(fx - 1) >= Math.abs(fy - 1) ? fx : fy;
      }
      state.setNumbers([[names[0], start[0] * fx], [names[1], start[1] * fy]], group);
    }
  };
  const stop = () => {
    dragging = false;
    state.endGroup();
    showGuides(null, null);
    drawBoxes();
    layer.removeEventListener('pointermove', move);
    layer.removeEventListener('pointerup', stop);
    layer.removeEventListener('pointercancel', stop);
  };
  layer.addEventListener('pointermove', move);
  layer.addEventListener('pointerup', stop);
  layer.addEventListener('pointercancel', stop);
}

function nudge(event, section) {
  const steps = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
  const step = steps[event.key];
  if (!step || !section) return;
  event.preventDefault();
  const size = event.shiftKey ? 10 : 1;
  const moved = [['fX', step[0]], ['fY', step[1]]].filter(([, delta]) => delta !== 0)
    .map(([key, delta]) => {
      const name = state.fullKey(section, key);
      return [name, state.number(name) + delta * size];
    });
  state.setNumbers(moved);
}

export function placeRadarOutline() {
  const outline = $('#radar-outline');
  const x = parseFloat(state.shownValue('Radar.fX'));
  const y = parseFloat(state.shownValue('Radar.fY'));
  outline.hidden = !Number.isFinite(x) || !Number.isFinite(y);
  if (outline.hidden) return;
  const s = scale();
  const [width, height] = state.screen();
  const [canvasWidth, canvasHeight] = state.facts().canvas;
  const kx = width / canvasWidth;
  const ky = height / canvasHeight;
  const [left, top] = onStage(x * kx, (canvasHeight - y) * ky);
  Object.assign(outline.style, {
    left: left + 'px',
    top: top + 'px',
    width: (RADAR_SIZE[0] * kx * s) + 'px',
    height: (RADAR_SIZE[1] * ky * s) + 'px',
  });
}

export function wireStage() {
  $('#boxes').addEventListener('pointerdown', onPointerDown);
  $('#boxes').addEventListener('keydown', (event) => nudge(event, state.selected()));
}
