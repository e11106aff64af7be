// The page's benchmark, in headless Chromium: its start-up, from navigation to its first window
// painted (and to the program's own taking input), against a page written by hand that shows
// the same window with the same fonts and picture and no script, interleaved, as a visitor sees
// it and without the wait for the display's frames, on a desktop and on a phone held upright,
// where both lay the window out in a column; one step, from a press of "Дальше" to the next
// window laid out and ready to be drawn; and the page's size.
// node bench.mjs PAGE BASELINE [RUNS]

import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

import { browsers } from "./browsers.mjs";

const [page, baseline] = process.argv.slice(2, 4).map((file) => pathToFileURL(file).href);
const runs = Number(process.argv[4] ?? 30);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const quartiles = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
  return [at(0.25), at(0.75)];
};

// When the first window is shown and a frame with it has been drawn, when the browser says it
// first drew something, and when the program's own first window is there: the milliseconds
// since navigation began. The page draws its first window before its program runs; the page
// written by hand has only that. On a phone held upright the page's window drawn in advance
// is not shown (the program lays it out in a column), so a window counts once it is visible.
function firstWindowPainted() {
  const shown = (frame) => frame?.checkVisibility({ visibilityProperty: true });
  const whenShown = (found) => new Promise((resolve) => {
    const seen = () => {
      if (!shown(found()))
        return false;
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
      return true;
    };
    if (!seen())
      new MutationObserver((changes, observer) => seen() && observer.disconnect())
        .observe(document, { subtree: true, childList: true, attributes: true });
  });
  window.painted = whenShown(() => [...document.querySelectorAll("section[role=dialog]")].find(shown));
  window.contentful = new Promise((resolve) => new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      if (entry.name === "first-contentful-paint")
        resolve(entry.startTime);
  }).observe({ type: "paint", buffered: true }));
  window.ready = whenShown(() => document.getElementById("smekhoskop-Form1"));
}

const desktop = { width: 1000, height: 700 };
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Start-ups of both pages, interleaved, in a Chromium launched with Flags, in Viewport.
async function startUps(flags, viewport) {
  const browser = await puppeteer.launch({ ...browsers.Chromium,
                                           args: [...browsers.Chromium.args, ...flags] });
  const tab = await browser.newPage();
  await tab.setViewport(viewport);
  await tab.evaluateOnNewDocument(firstWindowPainted);
  const times = { page: [], baseline: [], ready: [], contentful: { page: [], baseline: [] } };
  for (let run = 0; run < runs; ++run)
    for (const [name, address] of run % 2 ? [["baseline", baseline], ["page", page]]
                                          : [["page", page], ["baseline", baseline]]) {
      await tab.goto(address, { waitUntil: "load" });
      times[name].push(await tab.evaluate(() => window.painted));
      times.contentful[name].push(await tab.evaluate(() => window.contentful));
      if (name === "page")
        times.ready.push(await tab.evaluate(() => window.ready));
    }
  await browser.close();
  const ratios = (of) => of.page.map((time, run) => time / of.baseline[run]);
  return { ...times, ratios: ratios(times), contentfulRatios: ratios(times.contentful) };
}
// As a visitor sees it, each page drawn at the display's next frame, which rounds each time up
// to a frame; and with frames drawn as soon as there is something to draw, which does not,
// though the frames then take the processor from the pages' own work.
const unthrottledFlags = ["--disable-frame-rate-limit", "--disable-gpu-vsync"];
const startUp = await startUps([], desktop);
const unthrottled = await startUps(unthrottledFlags, desktop);
const phoneStartUp = await startUps([], phone);
const phoneUnthrottled = await startUps(unthrottledFlags, phone);

const browser = await puppeteer.launch(browsers.Chromium);
const tab = await browser.newPage();
await tab.evaluateOnNewDocument(firstWindowPainted);

// Each step of a walk through the quiz, an answer chosen before "Дальше" is pressed: on a
// desktop, and on a phone held upright, where each window is laid out in a column as it is
// shown.
const layouts = [
  { name: "as drawn, 1000 × 700", viewport: desktop },
  { name: "in a column, 390 × 844", viewport: phone },
];
for (const layout of layouts) {
  await tab.setViewport(layout.viewport);
  layout.steps = [];
  for (let walk = 0; walk < runs; ++walk) {
    await tab.goto(page, { waitUntil: "load" });
    await tab.waitForSelector("#smekhoskop-Form1:not([hidden])");
    // Each press once the page is idle and has made its windows, as a person's comes after
    // reading the question.
    await tab.waitForFunction(() => document.querySelectorAll("section[data-form]").length === 11,
                              { polling: 20 });
    layout.steps.push(...await tab.evaluate(async () => {
      const times = [];
      for (let question = 0; question < 9; ++question) {
        const front = [...document.querySelectorAll("section[data-form]:not([hidden])")]
          .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))[0];
        front.querySelector(".smekhoskop-answer input").click();
        const next = [...front.querySelectorAll("button")]
          .find((button) => button.getAttribute("aria-label") === "Дальше");
        await new Promise((idle) => setTimeout(idle, 20));
        // The program's work and the browser's layout of the next window, to the moment it
        // can be drawn; the drawing itself waits for the display's next frame, which the page
        // does not decide, so the frame after is timed apart.
        const start = performance.now();
        next.click();
        document.getElementById(`smekhoskop-Form${question === 8 ? 11 : [3, 4, 5, 6, 7, 8, 9, 10][question]}`)
          .getBoundingClientRect();
        times.push(performance.now() - start);
        await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)));
      }
      return times;
    }));
  }
}
await browser.close();

const bytes = readFileSync(new URL(page));
const format = (values) => `${median(values).toFixed(1)} ms (quartiles ${quartiles(values).map((v) => v.toFixed(1)).join("–")})`;
const ratio = (values) => `${median(values).toFixed(2)} × (quartiles ${quartiles(values).map((v) => v.toFixed(2)).join("–")})`;
const reportStartUps = (times) => {
  console.log(`  the page          ${format(times.page)}`);
  console.log(`  written by hand   ${format(times.baseline)}`);
  console.log(`  ratio             ${ratio(times.ratios)}; target ≤ 1.3 ×`);
  console.log(`  the browser's own first contentful paint, in its steps of 4 ms: the page ` +
              `${format(times.contentful.page)}, written by hand ${format(times.contentful.baseline)}, ` +
              `ratio ${ratio(times.contentfulRatios)}`);
  console.log(`  the program's own first window taking input: ${format(times.ready)}`);
};
console.log(`start-up at 1000 × 700, navigation to the first window painted, ${runs} runs each, interleaved:`);
reportStartUps(startUp);
console.log(`with frames drawn as soon as there is something to draw:`);
reportStartUps(unthrottled);
console.log(`start-up at 390 × 844 (ratio 3, touch), in a column, ${runs} runs each, interleaved:`);
reportStartUps(phoneStartUp);
console.log(`with frames drawn as soon as there is something to draw:`);
reportStartUps(phoneUnthrottled);
for (const { name, steps } of layouts)
  console.log(`one step ${name}, "Дальше" to the next window laid out, ready to be drawn, ${steps.length} steps: ${median(steps).toFixed(2)} ms (quartiles ${quartiles(steps).map((v) => v.toFixed(2)).join("–")}); target < 2 ms`);
console.log(`size: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip-compressed; target ≤ 250 KB`);
