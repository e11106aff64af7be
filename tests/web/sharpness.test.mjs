// The page's pictures on screens denser than 96 dpi, in both browsers: at ratios 2 and 3, as
// drawn at 1000 × 700 and in a column at 390 × 844, every picture of the first question, of the
// result window and of the about window is drawn as sharp as the screen allows. Held to its
// vector drawing (SMEKHOSKOP_DRAWINGS, the folder of the pictures' SVG sources) rendered at the
// size it is drawn at by rsvg-convert (SMEKHOSKOP_RSVG), it differs by at most half as much as
// the picture's own file scaled up to that size does, as the same browser draws it. At ratio 1
// the page draws the files themselves: the screenshots at that ratio hold them.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { test } from "node:test";

import { readPng } from "./png.mjs";
import { browsers, launch, openPage, reach, views } from "./quiz-page.mjs";

const drawings = process.env.SMEKHOSKOP_DRAWINGS;
const rsvg = process.env.SMEKHOSKOP_RSVG ?? "rsvg-convert";
const chosen = views.filter((view) => ["question-1", "result-27", "about"].includes(view.name));
const layouts = [
  { name: "as drawn", viewport: { width: 1000, height: 700 } },
  { name: "in a column", viewport: { width: 390, height: 844, isMobile: true, hasTouch: true } },
];

// The mean difference of two pictures of the same size, each colour from 0 to 1; Over gives the
// colour that a pixel of A lets through where A is not opaque.
function difference(a, b, over) {
  let sum = 0;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x) {
      const alpha = a.alpha(x, y);
      const behind = over.at(x, y);
      const shown = a.at(x, y).map((value, channel) =>
        (value * alpha + behind[channel] * (255 - alpha)) / 255);
      const drawn = b.at(x, y);
      sum += shown.reduce((total, value, channel) => total + Math.abs(value - drawn[channel]), 0);
    }
  return sum / (a.width * a.height * 3 * 255);
}

// The vector drawing of a picture, rendered at Width × Height pixels.
function rendered(file, width, height) {
  const stem = path.basename(file, path.extname(file));
  return readPng(execFileSync(rsvg, ["-w", String(width), "-h", String(height),
                                     path.join(drawings, `${stem}.svg`)]));
}

// Every picture the window shows, as the page draws it, the picture's own file drawn in its
// place, and what lies behind it; each by the name of its file among the page's.
async function pictures(page, window) {
  const found = [];
  for (const picture of await window.$$("img")) {
    const file = await picture.evaluate((image) => image.checkVisibility({ visibilityProperty: true }) &&
      Object.entries(Module.files).find(([, address]) => address === image.getAttribute("src"))?.[0]);
    if (!file)
      continue;
    const box = await picture.boundingBox();
    const shot = async () => readPng(Buffer.from(await page.screenshot({ type: "png", clip: box })));
    const drawn = await shot();
    // The file itself: the picture without its other sources.
    await picture.evaluate(async (image) => {
      image.parentElement.querySelectorAll("source").forEach((source) => source.remove());
      await new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown)));
      await image.decode();
    });
    const own = await shot();
    await picture.evaluate((image) => { image.style.visibility = "hidden"; });
    found.push({ file, drawn, own, behind: await shot() });
  }
  return found;
}

for (const name of Object.keys(browsers)) {
  test(`every picture drawn sharp above 96 dpi, in ${name}`, async (t) => {
    const browser = await launch(name, t);
    const faults = [];
    const measured = [];
    for (const deviceScaleFactor of [2, 3])
      for (const layout of layouts) {
        const viewport = { ...layout.viewport, deviceScaleFactor };
        for (const view of chosen) {
          const { page } = await openPage(browser, { viewport });
          const window = await reach(page, view);
          await page.evaluate(() => Promise.all([...document.images].map((image) => image.decode())));
          const seen = await pictures(page, window);
          if (!seen.length)
            faults.push(`${view.name} ${layout.name} at ${deviceScaleFactor}: no picture`);
          for (const { file, drawn, own, behind } of seen) {
            const vector = rendered(file, drawn.width, drawn.height);
            const sharp = difference(vector, drawn, behind);
            const soft = difference(vector, own, behind);
            const where = `${file} in ${view.name} ${layout.name} at ${deviceScaleFactor} ` +
                          `(${drawn.width} × ${drawn.height})`;
            measured.push(`${where}: ${sharp.toFixed(4)} against ${soft.toFixed(4)}`);
            if (!(sharp <= soft / 2))
              faults.push(`${where} differs from its vector drawing by ${sharp.toFixed(4)}, ` +
                          `its file scaled up by ${soft.toFixed(4)}`);
          }
          await page.close();
        }
      }
    t.diagnostic(measured.join("\n"));
    assert.deepEqual(faults, []);
  });
}

// Which source each picture of every window is drawn from, by the screen's density: its file at
// 1, where the page decodes no other, and its vector drawing above, where the rule of a
// picture's sources gives it for any density a file of scale 1 does not serve.
for (const name of Object.keys(browsers)) {
  test(`each picture's file at 96 dpi and its vector drawing above, in ${name}`, async (t) => {
    const browser = await launch(name, t);
    for (const deviceScaleFactor of [1, 1.25, 1.5]) {
      const { page } = await openPage(browser, { viewport: { width: 1000, height: 700, deviceScaleFactor } });
      await page.waitForFunction(() => document.querySelectorAll("section[data-form]").length === 11,
                                 { polling: 50, timeout: 5000 });
      const drawn = await page.$$eval("section[data-form] img", (images) => [...new Set(images
        .map((image) => image.currentSrc.slice(0, image.currentSrc.indexOf(",")).replace(";base64", "")))]);
      assert.deepEqual(drawn.sort(), deviceScaleFactor === 1 ? ["data:image/jpeg", "data:image/x-icon"]
                                                             : ["data:image/svg+xml"], `at ${deviceScaleFactor}`);
      await page.close();
    }
  });
}
