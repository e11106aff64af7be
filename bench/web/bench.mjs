// The page's benchmark, in headless Chromium: its start-up, from navigation to its first window
// painted, against a page written by hand that shows the same window with the same fonts and
// picture and no script, interleaved, as a visitor sees it and without the wait for the display's
// frames; one step, from a press of "Дальше" to the next window laid out and ready to be drawn;
// and the page's size.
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

// When the first window is there and a frame with it has been drawn: the milliseconds since
// navigation began.
function firstWindowPainted() {
  window.painted = new Promise((resolve) => {
    const seen = () => {
      const frame = document.getElementById("smekhoskop-Form1");
      if (!frame || frame.hidden)
        return false;
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
      return true;
    };
    if (!seen())
      new MutationObserver((changes, observer) => seen() && observer.disconnect())
        .observe(document, { subtree: true, childList: true, attributes: true });
  });
}

// Start-ups of both pages, interleaved, in a Chromium launched with Flags.
async function startUps(flags) {
  const browser = await puppeteer.launch({ ...browsers.Chromium,
                                           args: [...browsers.Chromium.args, ...flags] });
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1000, height: 700 });
  await tab.evaluateOnNewDocument(firstWindowPainted);
  const times = { page: [], baseline: [] };
  for (let run = 0; run < runs; ++run)
    for (const [name, address] of run % 2 ? [["baseline", baseline], ["page", page]]
                                          : [["page", page], ["baseline", baseline]]) {
      await tab.goto(address, { waitUntil: "load" });
      times[name].push(await tab.evaluate(() => window.painted));
    }
  await browser.close();
  return { ...times, ratios: times.page.map((time, run) => time / times.baseline[run]) };
}
// As a visitor sees it, each page drawn at the display's next frame, which rounds each time up
// to a frame; and with frames drawn as soon as there is something to draw, which does not,
// though the frames then take the processor from the pages' own work.
const startUp = await startUps([]);
const unthrottled = await startUps(["--disable-frame-rate-limit", "--disable-gpu-vsync"]);

const browser = await puppeteer.launch(browsers.Chromium);
const tab = await browser.newPage();
await tab.setViewport({ width: 1000, height: 700 });
await tab.evaluateOnNewDocument(firstWindowPainted);

// Each step of a walk through the quiz, an answer chosen before "Дальше" is pressed.
const steps = [];
for (let walk = 0; walk < runs; ++walk) {
  await tab.goto(page, { waitUntil: "load" });
  await tab.evaluate(() => window.painted);
  // Each press once the page is idle and has made its windows, as a person's comes after
  // reading the question.
  await tab.waitForFunction(() => document.querySelectorAll("section[data-form]").length === 11,
                            { polling: 20 });
  steps.push(...await tab.evaluate(async () => {
    const times = [];
    for (let question = 0; question < 9; ++question) {
      const front = [...document.querySelectorAll("section.smekhoskop-window:not([hidden])")]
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
await browser.close();

const bytes = readFileSync(new URL(page));
const format = (values) => `${median(values).toFixed(1)} ms (quartiles ${quartiles(values).map((v) => v.toFixed(1)).join("–")})`;
const ratio = (values) => `${median(values).toFixed(2)} × (quartiles ${quartiles(values).map((v) => v.toFixed(2)).join("–")})`;
console.log(`start-up, navigation to the first window painted, ${runs} runs each, interleaved:`);
console.log(`  the page          ${format(startUp.page)}`);
console.log(`  written by hand   ${format(startUp.baseline)}`);
console.log(`  ratio             ${ratio(startUp.ratios)}; target ≤ 1.3 ×`);
console.log(`  with frames drawn as soon as there is something to draw:`);
console.log(`  the page          ${format(unthrottled.page)}`);
console.log(`  written by hand   ${format(unthrottled.baseline)}`);
console.log(`  ratio             ${ratio(unthrottled.ratios)}`);
console.log(`one step, "Дальше" to the next window laid out, ready to be drawn, ${steps.length} steps: ${median(steps).toFixed(2)} ms (quartiles ${quartiles(steps).map((v) => v.toFixed(2)).join("–")}); target < 2 ms`);
console.log(`size: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip-compressed; target ≤ 250 KB`);
