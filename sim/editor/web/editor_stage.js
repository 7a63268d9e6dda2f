// The widgets on the layout editor's stage: their boxes, picking, dragging with snapping, the
// keys, and the game's radar outline.
'use strict';

// The stage's width in page pixels, kept by layoutStage (editor_view.js): reading it from the
// page in the middle of an edit would make the browser lay the page out twice.
let stageWidth = 0;

function scale() { return stageWidth / state.screen[0]; }

function widgetBox(name) { return state.widgets.find((w) => w.name === name); }

function select(name, focusIt) {
  state.selected = name;
  drawBoxes();
  drawWidgetList();
  if (focusIt) {
    const box = $('.box[data-widget="' + name + '"]');
    if (box) box.focus();
  }
}

function drawBoxes() {
  // The boxes stay as they are during a drag; they are redrawn when it ends.
  if (state.dragging) return;
  const layer = $('#boxes');
  const focused = document.activeElement && document.activeElement.dataset &&
                  document.activeElement.dataset.widget;
  layer.textContent = '';
  const s = scale();
  for (const widget of state.widgets) {
    const box = document.createElement('div');
    box.className = 'box';
    box.classList.toggle('selected', widget.name === state.selected);
    box.classList.toggle('flagged', state.flagged.includes(widget.name));
    box.tabIndex = 0;
    box.dataset.widget = widget.name;
    const title = (state.words.sections[widget.name] || {}).title || widget.name;
    box.title = title;
    box.setAttribute('aria-label', title + ': arrow keys move it');
    box.style.left = (widget.x0 * s) + 'px';
    box.style.top = (widget.y0 * s) + 'px';
    box.style.width = Math.max(4, (widget.x1 - widget.x0) * s) + 'px';
    box.style.height = Math.max(4, (widget.y1 - widget.y0) * s) + 'px';
    if (widget.name === state.selected && SIZE_KEYS[widget.name]) {
      const handle = document.createElement('div');
      handle.className = 'handle';
      handle.title = 'drag to size ' + title;
      box.append(handle);
    }
    box.addEventListener('focus', () => {
      if (state.selected !== widget.name) select(widget.name, true);
    });
    layer.append(box);
    if (focused === widget.name) box.focus();
  }
  drawWidgetList();
}

function drawWidgetList() {
  const list = $('#widget-list');
  if (list.children.length !== WIDGETS.length) {
    list.textContent = '';
    for (const name of WIDGETS) {
      const button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('role', 'option');
      button.dataset.widget = name;
      button.addEventListener('click', () => select(name, false));
      button.addEventListener('keydown', (event) => nudge(event, name));
      list.append(button);
    }
  }
  for (const button of list.children) {
    const name = button.dataset.widget;
    button.textContent = (state.words.sections[name] || {}).title || name;
    button.setAttribute('aria-selected', String(name === state.selected));
    button.classList.toggle('flagged', state.flagged.includes(name));
    const shown = Boolean(widgetBox(name));
    button.classList.toggle('absent', !shown);
    button.title = shown ? 'select; arrow keys move it' : 'not drawn in this game state';
  }
}

// The widgets under a point of the screen, the smallest first.
function widgetsAt(x, y) {
  return state.widgets.filter((w) => x >= w.x0 && x < w.x1 && y >= w.y0 && y < w.y1)
    .sort((a, b) => (a.x1 - a.x0) * (a.y1 - a.y0) - (b.x1 - b.x0) * (b.y1 - b.y0));
}

// A click picks the smallest widget under the pointer; a click again at the same place picks the
// next one beneath, round.
function pick(x, y) {
  const under = widgetsAt(x, y);
  if (under.length === 0) return null;
  const at = under.findIndex((w) => w.name === state.selected);
  const again = state.lastPick && Math.abs(state.lastPick[0] - x) < 4 / scale() &&
                Math.abs(state.lastPick[1] - y) < 4 / scale();
  state.lastPick = [x, y];
  if (at >= 0 && again) return under[(at + 1) % under.length];
  return under[Math.max(at, 0)];  // the selected one stays selected, to be dragged
}

function stagePoint(event) {
  const rect = $('#stage').getBoundingClientRect();
  const s = scale();
  return [(event.clientX - rect.left) / s, (event.clientY - rect.top) / s];
}

function onStagePointerDown(event) {
  if (event.button !== 0) return;
  const onHandle = event.target.classList.contains('handle');
  let widget;
  if (onHandle) {
    widget = widgetBox(state.selected);
  } else {
    const [x, y] = stagePoint(event);
    widget = pick(x, y);
  }
  if (!widget) {
    state.selected = null;
    drawBoxes();
    return;
  }
  event.preventDefault();
  if (widget.name !== state.selected) select(widget.name, true);
  else $('.box[data-widget="' + widget.name + '"]').focus();
  startDrag(event, widget, onHandle ? 'size' : 'move');
}

// The edges a dragged widget snaps to, in screen pixels: the screen's edges and middle, and the
// other widgets' edges.
function snapTargets(name) {
  const xs = [0, state.screen[0] / 2, state.screen[0]];
  const ys = [0, state.screen[1] / 2, state.screen[1]];
  for (const w of state.widgets) {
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
  const s = scale();
  for (const [at, kind] of [[vertical, 'vertical'], [horizontal, 'horizontal']]) {
    if (at === null) continue;
    const line = document.createElement('div');
    line.className = 'guide ' + kind;
    line.style[kind === 'vertical' ? 'left' : 'top'] = (at * s) + 'px';
    layer.append(line);
  }
}

// Moves (fX, fY) or sizes (the widget's size keys) by the pointer's travel in canvas units.
function startDrag(event, widget, mode) {
  const layer = $('#boxes');
  const box = $('.box[data-widget="' + widget.name + '"]');
  layer.setPointerCapture(event.pointerId);
  state.dragging = true;
  const section = widget.name;
  const keys = mode === 'move' ? ['fX', 'fY'] : SIZE_KEYS[section];
  const start = keys.map((key) => number(fullKey(section, key)));
  const origin = [event.clientX, event.clientY];
  const pixels = [widget.x1 - widget.x0, widget.y1 - widget.y0];
  const group = 'drag ' + event.timeStamp;
  const targets = snapTargets(section);
  const move = (moveEvent) => {
    const s = scale();
    let dx = (moveEvent.clientX - origin[0]) / s;
    let dy = (moveEvent.clientY - origin[1]) / s;
    if (dx === 0 && dy === 0) return;
    beginEdit(group);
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
      setNumber(fullKey(section, 'fX'), start[0] + dx * CANVAS_WIDTH / state.screen[0]);
      setNumber(fullKey(section, 'fY'), start[1] + dy * CANVAS_HEIGHT / state.screen[1]);
      box.style.transform = 'translate(' + (dx * s) + 'px, ' + (dy * s) + 'px)';
    } else {
      const fx = Math.max(0.05, (pixels[0] + dx) / Math.max(1, pixels[0]));
      const fy = Math.max(0.05, (pixels[1] + dy) / Math.max(1, pixels[1]));
      setNumber(fullKey(section, keys[0]), start[0] * fx);
      setNumber(fullKey(section, keys[1]), start[1] * fy);
    }
    for (const key of keys) state.typed.delete(fullKey(section, key));
    afterEdit();
  };
  const stop = () => {
    state.dragging = false;
    state.editGroup = null;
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
  beginEdit();
  for (const [key, delta] of [['fX', step[0]], ['fY', step[1]]]) {
    if (delta === 0) continue;
    const name = fullKey(section, key);
    setNumber(name, number(name) + delta * size);
    state.typed.delete(name);
  }
  afterEdit();
}

function placeRadarOutline() {
  const outline = $('#radar-outline');
  const x = parseFloat(state.values['Radar.fX']);
  const y = parseFloat(state.values['Radar.fY']);
  outline.hidden = !Number.isFinite(x) || !Number.isFinite(y);
  if (outline.hidden) return;
  const s = scale();
  const kx = state.screen[0] / CANVAS_WIDTH * s;
  const ky = state.screen[1] / CANVAS_HEIGHT * s;
  outline.style.left = (x * kx) + 'px';
  outline.style.top = ((CANVAS_HEIGHT - y) * ky) + 'px';
  outline.style.width = (RADAR_SIZE[0] * kx) + 'px';
  outline.style.height = (RADAR_SIZE[1] * ky) + 'px';
}

