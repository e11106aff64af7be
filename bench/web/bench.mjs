// The page's benchmark, in headless Chromium: its start-up, from navigation to its first window
// painted (and to the program's own taking input), against a page written by hand that shows
// the same window with the same fonts and picture and no script, interleaved, as a visitor sees
// it and without the wait for the display's frames, on a desktop and on a phone held upright,
// where both lay the window out in a column; one step, from a press of "Дальше" to the next
// window laid out and ready to be drawn; the page's size. Then both pages over a slow phone
// connection, gzip-served from this machine, to the first window whole; and Lighthouse's
// reports of the page, mobile and desktop, written beside this script.
// node bench.mjs PAGE BASELINE [RUNS] [SLOW_RUNS]

import { readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import lighthouse from "lighthouse";
import desktopConfig from "lighthouse/core/config/desktop-config.js";
import puppeteer from "puppeteer-core";

import { browsers } from "./browsers.mjs";

const [pageFile, baselineFile] = process.argv.slice(2, 4);
const [page, baseline] = [pageFile, baselineFile].map((file) => pathToFileURL(file).href);
const runs = Number(process.argv[4] ?? 30);
const slowRuns = Number(process.argv[5] ?? 10);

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

// Both pages as a server sends them, compressed alike, from this machine; robots.txt too, which
// Lighthouse asks for (the page's own policy refuses a script that would fetch it).
const served = { "/page.html": pageFile, "/baseline.html": baselineFile };
const compressed = Object.fromEntries(Object.entries(served)
  .map(([path, file]) => [path, gzipSync(readFileSync(file), { level: 9 })]));
const server = createServer((request, response) => {
  const body = compressed[request.url];
  if (!body) {
    response.writeHead(request.url === "/robots.txt" ? 200 : 404, { "Content-Type": "text/plain" });
    response.end(request.url === "/robots.txt" ? "User-agent: *\nAllow: /\n" : "");
    return;
  }
  response.writeHead(200, { "Content-Type": "text/html; charset=utf-8", "Content-Encoding": "gzip",
                            "Content-Length": body.length, "Cache-Control": "no-store" });
  response.end(body);
});
await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
const origin = `http://127.0.0.1:${server.address().port}`;

// When the first window is whole: shown, its question drawn in its own face and every picture
// in it loaded (not the stand-in a picture to come shows), decoded and then drawn in a frame;
// and when the whole file had arrived. Milliseconds since navigation began.
function firstWindowWhole() {
  const question = "Если кто-то идет в лес за грибами";
  const decoded = new WeakSet();
  window.whole = new Promise((resolve) => {
    const look = () => {
      const frame = [...document.querySelectorAll("section[role=dialog]")]
        .find((candidate) => candidate.checkVisibility({ visibilityProperty: true }));
      const text = frame && [...frame.querySelectorAll("*")].find((element) =>
        [...element.childNodes].some((node) => node.nodeType === 3 && node.data.includes(question)));
      const pictures = frame ? [...frame.querySelectorAll("img")].filter((img) => img.checkVisibility()) : [];
      if (text && pictures.length) {
        const style = getComputedStyle(text);
        const faceReady = document.fonts.check(`${style.fontWeight} ${style.fontSize} ${style.fontFamily}`,
                                               text.textContent);
        const loaded = pictures.filter((img) => img.complete && img.naturalWidth > 1);
        for (const img of loaded)
          if (!decoded.has(img))
            img.decode().then(() => decoded.add(img), () => {});
        if (faceReady && loaded.length === pictures.length && pictures.every((img) => decoded.has(img))) {
          requestAnimationFrame(() => resolve(performance.now()));
          return;
        }
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  window.contentful = new Promise((resolve) => new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      if (entry.name === "first-contentful-paint")
        resolve(entry.startTime);
  }).observe({ type: "paint", buffered: true }));
}

// A phone's connection and processor: 1.6 Mbit/s down, 750 kbit/s up, 150 ms of latency and a
// processor four times slower, as Lighthouse's mobile runs assume.
const slowConnection = { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 };
async function slowStartUps(viewport) {
  const browser = await puppeteer.launch(browsers.Chromium);
  const tab = await browser.newPage();
  await tab.setViewport(viewport);
  await tab.setCacheEnabled(false);
  await tab.emulateNetworkConditions(slowConnection);
  await tab.emulateCPUThrottling(4);
  await tab.evaluateOnNewDocument(firstWindowWhole);
  const times = { page: [], baseline: [] };
  for (let run = 0; run < slowRuns; ++run)
    for (const name of run % 2 ? ["baseline", "page"] : ["page", "baseline"]) {
      await tab.goto(`${origin}/${name}.html`, { waitUntil: "load", timeout: 60000 });
      // A moment that does not come within half a minute counts as none.
      times[name].push(await tab.evaluate(async () => {
        const inTime = (moment) => Promise.race([moment, new Promise((late) => setTimeout(late, 30000, NaN))]);
        return {
          whole: await inTime(window.whole),
          contentful: await inTime(window.contentful),
          loaded: performance.getEntriesByType("navigation")[0].responseEnd,
        };
      }));
    }
  await browser.close();
  return times;
}
const slow = [];
for (const [name, viewport] of [["1000 × 700", desktop], ["390 × 844 (ratio 3, touch)", phone]])
  slow.push({ name, times: await slowStartUps(viewport) });

console.log(`over a slow phone connection (1.6 Mbit/s down, 150 ms, 750 kbit/s up, the processor ` +
            `4 × slower), gzip-served from 127.0.0.1, navigation to the first window whole ` +
            `(its question drawn, its picture decoded and drawn), ${slowRuns} runs each, interleaved:`);
for (const { name, times } of slow) {
  const of = (which, what) => times[which].map((time) => time[what]);
  const ratios = times.page.map((time, run) => time.whole / times.baseline[run].whole);
  console.log(` at ${name}:`);
  for (const [which, label] of [["page", "the page"], ["baseline", "written by hand"]]) {
    const againstLoaded = times[which].map((time) => time.whole / time.loaded);
    console.log(`  ${label.padEnd(17)} whole ${format(of(which, "whole"))}; the file loaded ` +
                `${format(of(which, "loaded"))}; whole / loaded ${ratio(againstLoaded)}; ` +
                `first contentful paint ${format(of(which, "contentful"))}`);
  }
  console.log(`  ratio             ${ratio(ratios)}; target ≤ 1.15 ×`);
}

// Lighthouse's own runs of the page as served, in its mobile (the same phone's connection and
// processor) and desktop settings; each report is kept beside this script. Its mobile run
// simulates the connection from a trace taken without one, and so counts a document as painted
// only once all of it has come: a page ordered to show its first window from its first
// kilobytes is also run with the same connection and processor applied, as a phone has them.
const lighthouseBrowser = await puppeteer.launch(browsers.Chromium);
const port = Number(new URL(lighthouseBrowser.wsEndpoint()).port);
for (const [name, config, throttlingMethod] of [["mobile", undefined, "simulate"],
                                                ["mobile, applied", undefined, "devtools"],
                                                ["desktop", desktopConfig, undefined]]) {
  const flags = { port, output: "json", logLevel: "error", ...(throttlingMethod && { throttlingMethod }) };
  const { lhr } = await lighthouse(`${origin}/page.html`, flags, config);
  writeFileSync(new URL(`lighthouse-${name.replace(", ", "-")}.json`, import.meta.url),
                JSON.stringify(lhr, null, 1));
  const scores = Object.values(lhr.categories)
    .map((category) => `${category.title} ${Math.round(category.score * 100)}`).join(", ");
  const metric = (id) => lhr.audits[id].displayValue;
  console.log(`Lighthouse ${lhr.lighthouseVersion}, ${name}: ${scores}`);
  console.log(`  first contentful paint ${metric("first-contentful-paint")}, largest ` +
              `${metric("largest-contentful-paint")}, speed index ${metric("speed-index")}, total ` +
              `blocking time ${metric("total-blocking-time")}, layout shift ${metric("cumulative-layout-shift")}`);
  const refs = Object.values(lhr.categories).flatMap((category) => category.auditRefs);
  const failed = [...new Set(refs.map((ref) => ref.id))].map((id) => lhr.audits[id])
    .filter((audit) => audit.score !== null && audit.score < 1 &&
                       !["notApplicable", "informative", "manual"].includes(audit.scoreDisplayMode));
  for (const audit of failed)
    console.log(`  not passed: ${audit.id} (${audit.title})${audit.displayValue ? `: ${audit.displayValue}` : ""}`);
}
await lighthouseBrowser.close();
server.close();
