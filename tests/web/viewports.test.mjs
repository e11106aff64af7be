// The page on phones and zoomed: a window larger than the viewport scaled down whole with its
// layout kept and centred, a smaller one at its own size; zoom left to the visitor; pictures
// smoothed; and the quiz played to its end by taps on a phone.

import assert from "node:assert/strict";
import { test } from "node:test";
import {
  answersFor, answerAndGoOn, launch, openPage, shownWindow, tap, verdict, verdictFor,
} from "./quiz-page.mjs";

const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const viewports = [
  { name: "an upright phone", viewport: phone },
  { name: "a phone at ratio 2", viewport: { ...phone, deviceScaleFactor: 2 } },
  // A 1280 × 800 screen zoomed to 200 %: half the CSS pixels, twice the device pixels each.
  { name: "a page zoomed to 200 %", viewport: { width: 640, height: 400, deviceScaleFactor: 2 } },
  { name: "a desktop", viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
];

// Where the front window stands on the screen, its own size and its pictures' smoothing.
function placement(page) {
  return page.$eval(shownWindow, (frame) => {
    const box = frame.getBoundingClientRect();
    return {
      left: box.left, top: box.top, right: innerWidth - box.right, bottom: innerHeight - box.bottom,
      scale: box.width / frame.offsetWidth, ownWidth: frame.offsetWidth,
      ownHeight: frame.offsetHeight,
      rendering: [...frame.querySelectorAll("img")].map((img) => getComputedStyle(img).imageRendering),
    };
  });
}

test("Chromium fits the window to each viewport, centred, with its layout kept", async (t) => {
  const browser = await launch("Chromium", t);
  const { page, errors } = await openPage(browser);
  const zoom = await page.$eval("meta[name=viewport]", (meta) => meta.content);
  assert.doesNotMatch(zoom, /user-scalable\s*=\s*(no|0)|maximum-scale/,
                      "the visitor may zoom and pinch");
  for (const { name, viewport } of viewports) {
    await page.setViewport(viewport);
    // The resize is handled before the next frame is drawn.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    const at = await placement(page);
    const fit = Math.min(1, viewport.width / at.ownWidth, viewport.height / at.ownHeight);
    assert.ok(Math.abs(at.scale - fit) < 0.01, `${name}: scaled ${at.scale}, not ${fit}`);
    assert.deepEqual([at.ownWidth, at.ownHeight], [638, 487], `${name}: its layout kept`);
    for (const side of ["left", "top", "right", "bottom"])
      assert.ok(at[side] >= -0.5, `${name}: cut off at the ${side} by ${-at[side]} px`);
    assert.ok(Math.abs(at.left - at.right) <= 1 && Math.abs(at.top - at.bottom) <= 1,
              `${name}: not centred: ${JSON.stringify(at)}`);
    assert.deepEqual([...new Set(at.rendering)], ["auto"], `${name}: pictures not smoothed`);
  }
  assert.deepEqual(errors, []);
});

// The quiz by taps on a phone at ratio 3, to a result of each band.
for (const name of ["Chromium", "Firefox ESR"]) {
  test(`${name} plays the quiz to its end by taps on a phone`, async (t) => {
    const browser = await launch(name, t);
    const { page, errors } = await openPage(browser, { viewport: phone });
    for (const total of [27, 8]) {
      for (const points of answersFor(total))
        await answerAndGoOn(page, points, (element) => tap(page, element));
      assert.ok((await verdict(page))?.startsWith(verdictFor(total)), `total ${total}`);
      const at = await placement(page);
      assert.ok(at.scale < 0.62 && at.left >= 0 && at.right >= 0, "the result window fits");
      await page.reload({ waitUntil: "load" });
      await page.waitForSelector(shownWindow);
    }
    assert.deepEqual(errors, []);
  });
}
