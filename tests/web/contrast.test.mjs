// The page in high contrast: Chromium with the system's colours forced on it, from its light and
// its dark palette (Firefox's driver emulates neither), as drawn and in a column on a phone.
// Every window of the table, and the reminder, is drawn in the palette's colours: every text
// legible on what lies behind it, every control that takes the focus plainly ringed by it, the
// answers' circles and every button's edges drawn, and the pictures in their own colours.

import assert from "node:assert/strict";
import { test } from "node:test";
import { readPng } from "./png.mjs";
import { everyView, forceColours, launch, openPage } from "./quiz-page.mjs";

const palettes = ["light", "dark"];
// At ratio 1, where a screenshot's pixels are the page's.
const layouts = [
  { name: "as drawn", viewport: { width: 1000, height: 700 } },
  { name: "in a column",
    viewport: { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true } },
];

// The contrast ratio of two colours, [red, green, blue] each, as WCAG measures it.
function contrast(one, other) {
  const luminance = (colour) => {
    const [r, g, b] = colour.map((channel) => {
      const c = channel / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// The colour of each text the window shows and the colour behind it, and whether both are the
// palette's; and the palette's Canvas, behind the windows.
function textColours(window) {
  const rgb = (value) => value.match(/[\d.]+/g).map(Number);
  const probe = document.createElement("div");
  document.body.append(probe);
  const palette = new Set(["Canvas", "CanvasText", "ButtonFace", "ButtonText", "ButtonBorder",
                           "Field", "FieldText", "Highlight", "HighlightText", "LinkText",
                           "VisitedText", "ActiveText", "GrayText", "Mark", "MarkText"]
    .map((name) => {
      probe.style.color = name;
      return rgb(getComputedStyle(probe).color).slice(0, 3).join();
    }));
  probe.style.color = "Canvas";
  const canvas = rgb(getComputedStyle(probe).color);
  probe.remove();
  const behind = (element) => {
    for (let at = element; at; at = at.parentElement) {
      const colour = rgb(getComputedStyle(at).backgroundColor);
      if (colour[3] !== 0)
        return colour.slice(0, 3);
    }
    return canvas;
  };
  const texts = [...window.querySelectorAll(
    ".smekhoskop-title, .smekhoskop-text, .smekhoskop-answer label, button, p")]
    .filter((text) => text.checkVisibility() && text.textContent.trim() !== "")
    .map((text) => {
      const colour = rgb(getComputedStyle(text).color);
      const under = behind(text);
      return { text: text.textContent.trim().slice(0, 40), colour: colour.slice(0, 3), under,
               inPalette: colour[3] !== 0 && palette.has(colour.slice(0, 3).join()) &&
                          palette.has(under.join()) };
    });
  return { texts, canvas };
}

// The pixels of a screenshot of the element's box, Margin pixels round it, clipped to the
// viewport, each at the page's coordinates; and where the box stands.
async function shot(page, element, margin) {
  await element.evaluate((e) => e.scrollIntoView({ block: "nearest" }));
  const box = await element.evaluate((e) => {
    const { x, y, width, height } = e.getBoundingClientRect();
    return { left: Math.round(x), top: Math.round(y), right: Math.round(x + width),
             bottom: Math.round(y + height) };
  });
  const viewport = page.viewport();
  const clip = { x: Math.max(0, box.left - margin), y: Math.max(0, box.top - margin) };
  clip.width = Math.min(viewport.width, box.right + margin) - clip.x;
  clip.height = Math.min(viewport.height, box.bottom + margin) - clip.y;
  const pixels = readPng(Buffer.from(await page.screenshot({ type: "png", clip })));
  return {
    at: (x, y) => pixels.at(x - clip.x, y - clip.y),
    inside: (x, y) => x >= clip.x && y >= clip.y && x < clip.x + clip.width &&
                      y < clip.y + clip.height,
    ...box,
  };
}

// The points along the middle half of each edge of a box: [inside, outside] pairs.
function edges({ left, top, right, bottom }) {
  const along = (from, to) => Array.from({ length: Math.max(1, Math.floor((to - from) / 2)) },
                                        (_, at) => Math.floor(from + (to - from) / 4) + at);
  return {
    top: along(left, right).map((x) => [[x, top], [x, top - 1]]),
    bottom: along(left, right).map((x) => [[x, bottom - 1], [x, bottom]]),
    left: along(top, bottom).map((y) => [[left, y], [left - 1, y]]),
    right: along(top, bottom).map((y) => [[right - 1, y], [right, y]]),
  };
}

const shown = (element) => element.evaluate((e) => e.checkVisibility({ visibilityProperty: true }));

// What the window in front, or the reminder, shows otherwise than high contrast needs.
async function highContrastFaults(page, window) {
  const faults = [];
  const nameOf = (control) => control.evaluate((e) =>
    e.getAttribute("aria-label") ?? e.closest("[data-name]")?.dataset.name ?? e.textContent);
  await page.mouse.move(0, 0);
  const { texts, canvas } = await window.evaluate(textColours);
  for (const text of texts)
    if (!text.inPalette || contrast(text.colour, text.under) < 4.5)
      faults.push(`"${text.text}" in rgb(${text.colour}) on rgb(${text.under})`);

  // With nothing focused, every button's edges stand out from what is round them, the close
  // boxes' too, and each answer's circle from the window's background on every side.
  await page.evaluate(() => document.activeElement?.blur());
  for (const button of await window.$$("button")) {
    if (!(await shown(button)))
      continue;
    const drawn = await shot(page, button, 1);
    const stands = ([inside, outside]) => contrast(drawn.at(...inside), drawn.at(...outside)) >= 3;
    for (const [side, points] of Object.entries(edges(drawn)))
      if (points.filter(stands).length < 0.9 * points.length)
        faults.push(`${await nameOf(button)}: its ${side} edge is not drawn`);
  }
  for (const answer of await window.$$("input[type=radio]")) {
    if (!(await shown(answer)))
      continue;
    const drawn = await shot(page, answer, 1);
    const [x, y] = [(drawn.left + drawn.right) >> 1, (drawn.top + drawn.bottom) >> 1];
    for (const [side, at] of [["top", [x, drawn.top]], ["bottom", [x, drawn.bottom - 1]],
                              ["left", [drawn.left, y]], ["right", [drawn.right - 1, y]]]) {
      const near = [-1, 0, 1].flatMap((dx) => [-1, 0, 1].map((dy) =>
        drawn.at(at[0] + dx, at[1] + dy)));
      if (!near.some((colour) => contrast(colour, canvas) >= 3))
        faults.push(`${await nameOf(answer)}: its circle is not drawn at its ${side}`);
    }
  }

  // The focus, once a key has been pressed, rings each control that takes it: the pixels it
  // changes, at 3 : 1 to what they were, cover as much as a line 2 pixels wide round the
  // control, an answer's circle or a button's box.
  await page.keyboard.press("Shift");
  for (const control of await window.$$("button:not([tabindex='-1']), input")) {
    if (!(await shown(control)))
      continue;
    await control.focus();
    if (!(await control.evaluate((e) => e.matches(":focus-visible"))))
      faults.push(`${await nameOf(control)}: no focus shown where a key put it`);
    const focused = await shot(page, control, 6);
    await control.evaluate((e) => e.blur());
    const unfocused = await shot(page, control, 6);
    let changed = 0;
    for (let y = focused.top - 6; y < focused.bottom + 6; ++y)
      for (let x = focused.left - 6; x < focused.right + 6; ++x)
        if (focused.inside(x, y) && contrast(focused.at(x, y), unfocused.at(x, y)) >= 3)
          ++changed;
    const [width, height] = [focused.right - focused.left, focused.bottom - focused.top];
    const round = await control.evaluate((e) => e.matches("input[type=radio]"));
    const ring = Math.floor(2 * (round ? Math.PI * width : 2 * (width + height)));
    if (changed < ring)
      faults.push(`${await nameOf(control)}: its focus changes ${changed} pixels, not ${ring}`);
  }

  // Each picture shown in its own colours, more than the palette's few.
  for (const control of await window.$$(".smekhoskop-picture")) {
    if (!(await shown(control)))
      continue;
    const picture = await control.$("img");
    const name = await picture.evaluate((e) => e.alt);
    if (!(await shown(picture)) ||
        !(await picture.evaluate((e) => e.complete && e.naturalWidth > 0))) {
      faults.push(`the picture "${name}" is not shown`);
      continue;
    }
    const drawn = await shot(page, picture, 0);
    const colours = new Set();
    for (let y = drawn.top; y < drawn.bottom; ++y)
      for (let x = drawn.left; x < drawn.right; ++x)
        if (drawn.inside(x, y))
          colours.add(drawn.at(x, y).join());
    if (colours.size < 8)
      faults.push(`the picture "${name}" is drawn in ${colours.size} colours`);
  }
  return faults;
}

test("Chromium draws every window legibly in high contrast, its focus, circles, edges and " +
     "pictures shown", async (t) => {
  const browser = await launch("Chromium", t);
  const faults = [];
  for (const palette of palettes) {
    for (const layout of layouts) {
      const { page, errors } = await openPage(browser, { viewport: layout.viewport });
      await forceColours(page, palette);
      await everyView(page, async (view, seen) => {
        for (const fault of await highContrastFaults(page, seen))
          faults.push(`${view.name} ${layout.name}, ${palette}: ${fault}`);
      });
      faults.push(...errors);
      await page.close();
    }
  }
  assert.deepEqual(faults, [], faults.join("\n"));
});
