// How quickly the layout editor answers the player, measured in the system's headless Chromium:
// from an edit's input event to its new frame in the page (seen by a MutationObserver), for 30
// edits at each screen size, and from the page's navigation to its first preview, with the
// browser's copies of the page's files and with none (a page opened for the first time): the
// browser's cache cleared, so every file comes from the editor again. Prints the
// figures; it is a benchmark, not a test, so it has no pass mark (scripts/bench.sh runs it).
//
// Usage: node editor_speed.mjs --sim velomark-sim --assets DIR
import {median, option, percentile, settled, withBrowser, withEditorOnCopy} from './harness.mjs';

const EDITS = 30;
const LOADS = 7;
const SCREENS = [[1920, 1080], [3840, 2160]];

const sim = option('--sim');
const assets = option('--assets');

// Notes the time of every change to the frame's element: the page shows a new frame there. The
// first preview the editor serves with the page counts once the browser has painted all of its
// pieces (their element timing's render time), unless the page's own frame came first.
function watchFrames() {
  window.__frames = [];
  const served = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.identifier === 'first-preview') served.push(entry.renderTime || entry.loadTime);
    }
    const pieces = document.querySelectorAll('#first-frame [elementtiming]').length;
    if (pieces > 0 && served.length === pieces && window.__frames.length === 0) {
      window.__frames.push(Math.max(...served));
    }
  }).observe({type: 'element', buffered: true});
  // A new frame: new pictures in the frame's element, or its data-frame mark changed.
  const note = (mutations) => {
    const frame = document.querySelector('#frame');
    if (frame && mutations.some((m) => (m.target === frame && m.type === 'childList') ||
                                       (m.target === frame && m.attributeName === 'data-frame'))) {
      window.__frames.push(performance.now());
    }
  };
  new MutationObserver(note).observe(document, {subtree: true, childList: true, attributes: true});
}

// One edit of the radar bar's fX through its control, and the time until the next frame.
function timeOneEdit(value) {
  return new Promise((resolve) => {
    const input = document.querySelector('#setting-RadarBar-fX');
    const seen = window.__frames.length;
    const observer = new MutationObserver(() => {
      if (window.__frames.length > seen) {
        observer.disconnect();
        resolve(window.__frames[seen] - start);
      }
    });
    observer.observe(document.querySelector('#frame'),
                     {subtree: true, childList: true, attributes: true});
    input.value = value;
    const start = performance.now();
    input.dispatchEvent(new Event('input', {bubbles: true}));
  });
}

// The same preview asked for alone as the page asks (over the frames' stream), to its answer
// read: the server's and the transport's share of an edit, without the page's drawing.
function timeRequests(count) {
  return (async () => {
    const times = [];
    for (let i = 0; i < count; ++i) {
      const start = performance.now();
      await editorPage.askFrame();
      times.push(performance.now() - start);
    }
    return times;
  })();
}

async function editTimes(page, screen) {
  await page.selectOption('#screen-preset', screen.join('x'));
  await settled(page);
  const times = [];
  for (let i = 0; i < EDITS; ++i) {
    times.push(await page.evaluate(timeOneEdit, (40 + (i % 10)).toFixed(1)));
    await settled(page);
  }
  return times;
}

function figure(name, values) {
  console.log(name.padEnd(44) + ' median ' + median(values).toFixed(1).padStart(6) + ' ms   p90 ' +
              percentile(values, 0.9).toFixed(1).padStart(6) + ' ms   (' + values.length +
              ' samples)');
}

async function main() {
  await withEditorOnCopy(sim, assets, (address) =>
    withBrowser({width: 1920, height: 1080}, async (context) => {
      const page = context.pages()[0] || await context.newPage();
      await page.addInitScript(watchFrames);
      const cdp = await context.newCDPSession(page);
      const loads = [];
      const firstLoads = [];
      for (let i = 0; i < LOADS; ++i) {
        for (const [kept, times] of [[true, loads], [false, firstLoads]]) {
          if (!kept) {
            await page.goto('about:blank');
            await cdp.send('Network.clearBrowserCache');
          }
          await page.goto(address);
          await page.waitForFunction(() => window.__frames.length > 0);
          times.push(await page.evaluate(() => window.__frames[0]));
        }
      }
      await settled(page);
      for (const screen of SCREENS) {
        figure('edit to frame at ' + screen.join(' x '), await editTimes(page, screen));
        figure('  of which the frame asked for alone', await page.evaluate(timeRequests, EDITS));
      }
      figure('page load to first preview', loads);
      figure('  the same with nothing kept by the browser', firstLoads);
    }));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
