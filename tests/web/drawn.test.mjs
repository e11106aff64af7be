// Every window a visitor sees, in Chromium, in Firefox ESR and in WebKit, held to its definition as the
// browser drew it: where each text stands in its box, the colour of its glyphs in a screenshot,
// the face, weight, size and underline it is drawn in, the lines it is drawn on, and that
// nothing of it is cut off. Then every way out of a window: the close boxes and the reminder's
// three answers. SMEKHOSKOP_DEFINITIONS names the windows' definitions as JSON.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { readPng } from "./png.mjs";
import {
  engines, everyView, front, frontWindow, launch, openPage, reach, startAfresh, views,
} from "./quiz-page.mjs";

const definitions = JSON.parse(readFileSync(process.env.SMEKHOSKOP_DEFINITIONS, "utf8"));
const viewport = { width: 1000, height: 700, deviceScaleFactor: 1 };
// Where the windows stand as their definitions draw them, and where each stands in a column, as
// on a phone, every text at least 16 pixels high and every button's caption 19, large text: the
// page high enough for a column to need no scrolling, so that all of it is in the screenshot.
// WebKitGTK's MiniBrowser makes its window no narrower than 447 pixels, for its tool bar: its
// column is held at 450.
const layouts = (name) => [
  { name: "as drawn", viewport, least: () => 0 },
  { name: "in a column", viewport: { width: name === "WebKit" ? 450 : 390, height: 1400, deviceScaleFactor: 1 },
    least: (control) => (control.kind === "button" ? 19 : 16) },
];

// What a browser draws otherwise than the definition, known and left: each fault that begins
// so, with its reason.
const known = {
  WebKit: [{
    fault: 'result-8: Label7 "Даже в хорошем настроении Вы слишком практичны, трезвы в суждениях, ' +
           'а это никого не развеселит, скорее утомит окружающих.": line 5 ',
    // WebKitGTK sets glyphs at whole-pixel advances and lines at whole-pixel heights: the
    // verdict takes five lines of 15 pixels where the other browsers take four, and its fifth
    // ends 2 pixels below the box the definition gives it, its descenders cut off.
    reason: "whole-pixel advances and line heights",
  }, {
    fault: 'question-2: RadioButton1 "Потому что хочет за свои деньги выпить чего-то получше": drawn on 2 line(s) ' +
           '"Потому что хочет за свои деньги выпить чего-" / "то получше"',
    // In a column 450 pixels wide the line ends just after the hyphen of "чего-то", and a
    // browser may break a line after a hyphen, where the desktops break only at spaces.
    reason: "a line broken after a hyphen",
  }],
};

// The captions of the windows and the reminder, as the desktop draws a tool window's caption
// and its message box: in its own font, black, on one line, which the page gives in its
// "MS Sans Serif". Their size is the desktop's, not the definitions'.
const systemFont = (bold) => ({
  name: "MS Sans Serif", height: null, bold, underline: false, color: [0, 0, 0],
});
const oneLine = (alignment, bold) => ({ font: systemFont(bold), alignment, wordWrap: false });
const reminderTexts = [
  { name: "caption", selector: ".smekhoskop-title", caption: "Information", ...oneLine("left", true) },
  { name: "text", selector: "#smekhoskop-box-text", caption: "Сделай выбор!", ...oneLine("left", false) },
  { name: "OK", selector: "button", caption: "OK", ...oneLine("center", false) },
];

// The texts of a window: its caption, and every control's that has one. A button centres its
// caption, as the desktop's buttons do; an answer's text is its label's.
function windowTexts(form, least) {
  const definition = definitions[form];
  const texts = [{ name: "caption", selector: ".smekhoskop-title", caption: definition.caption,
                   area: ".smekhoskop-caption", ...oneLine("left", true) }];
  for (const control of definition.controls) {
    if (!["label", "text", "answer", "button"].includes(control.kind) || !control.caption)
      continue;
    const selector = `[data-name="${control.name}"]`;
    texts.push({
      ...control,
      font: { ...control.font, height: Math.max(control.font.height, least(control)) },
      selector: control.kind === "answer" ? `${selector} label` : selector,
      box: selector,
      parent: control.parent ? `[data-name="${control.parent}"]` : null,
      area: ".smekhoskop-client",
      alignment: control.kind === "button" ? "center" : control.alignment,
    });
  }
  return texts;
}

// What the browser drew of each text in Root: its lines' boxes, the boxes that hold it, the
// lines its definition gives it at its box's width, each as wide as it is in the font named,
// and whether the page's own face for that font is loaded. Each text's element is marked
// with its number, for the browser's own report of its fonts.
function measureTexts(root, texts) {
  const box = (element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { left, top, right, bottom };
  };
  const canvas = document.createElement("canvas").getContext("2d");
  return texts.map((wanted, index) => {
    const element = root.querySelector(wanted.selector);
    if (!element || !element.checkVisibility())
      return { shown: false };
    element.dataset.drawnCheck = index;
    const style = getComputedStyle(element);
    const content = box(element);
    content.left += element.clientLeft + parseFloat(style.paddingLeft);
    content.right = content.left + element.clientWidth - parseFloat(style.paddingLeft) -
                    parseFloat(style.paddingRight);
    // Each character where it was drawn, in lines: a line's extent with the spaces that end
    // it, which hang at a line's end where the text wraps, and without them.
    const lines = [];
    const range = document.createRange();
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode())
      for (let at = 0; at < node.length; ++at) {
        range.setStart(node, at);
        range.setEnd(node, at + 1);
        // WebKit gives a character that begins a wrapped line the end of the line before it
        // too, as a box of no width.
        const rect = [...range.getClientRects()].filter((part) => part.width > 0).at(-1);
        if (!rect)
          continue;
        let line = lines.find((seen) => Math.abs(seen.top - rect.top) < 1);
        if (!line) {
          line = { text: "", left: rect.left, top: rect.top, right: rect.right,
                   inkRight: rect.left, bottom: rect.bottom };
          lines.push(line);
        }
        const character = node.data[at];
        line.text += character;
        line.left = Math.min(line.left, rect.left);
        line.right = Math.max(line.right, rect.right);
        if (character !== " ")
          line.inkRight = Math.max(line.inkRight, rect.right);
        line.bottom = Math.max(line.bottom, rect.bottom);
      }
    lines.sort((a, b) => a.top - b.top);
    // The baseline of the last line, where an empty box set in the text stands, and so of each.
    const mark = document.createElement("span");
    mark.style.cssText = "display:inline-block;width:0;height:0";
    element.append(mark);
    const baseline = mark.getBoundingClientRect().bottom - (lines.at(-1)?.top ?? 0);
    mark.remove();
    for (const line of lines)
      line.baseline = line.top + baseline;
    const holders = [["its box", wanted.box && root.querySelector(wanted.box)],
                     ["its panel", wanted.parent && root.querySelector(wanted.parent)],
                     ["the window", root.querySelector(wanted.area) ?? root]]
      .filter(([, holder]) => holder).map(([name, holder]) => ({ name, ...box(holder) }));
    const size = wanted.font.height ?? parseFloat(style.fontSize);
    const font = `${wanted.font.bold ? "bold" : "normal"} ${size}px "${wanted.font.name}"`;
    canvas.font = font;
    const width = (text) => canvas.measureText(text).width;
    // Broken at the spaces where the next word would not fit, spaces kept, as the desktops wrap.
    const expected = [];
    if (wanted.wordWrap) {
      let line = "";
      for (const word of wanted.caption.split(/(?<= )/)) {
        if (line && width((line + word).trimEnd()) > content.right - content.left + 1 / 64) {
          expected.push(line);
          line = word;
        } else {
          line += word;
        }
      }
      expected.push(line);
    } else {
      expected.push(wanted.caption);
    }
    const weight = (face) => (["bold", "700"].includes(face.weight) ? "bold" : "normal");
    const ownFace = [...document.fonts].some((face) =>
      face.family.replace(/"/g, "") === wanted.font.name && face.status === "loaded" &&
      weight(face) === (wanted.font.bold ? "bold" : "normal"));
    for (const line of lines)
      line.widths = [width(line.text), width(line.text.trimEnd())];
    return { shown: true, text: element.textContent, font, ownFace, content, lines, holders, expected };
  });
}

// How the glyphs of a line are drawn: the ink is where the screenshot differs from a second
// one with the texts made transparent, each ink pixel its background blended with some colour.
// Colour is right where the most covered pixel, and nine in ten of the others, lie on the way
// from the background to it. An underline is a row of ink across the line, below its baseline,
// where no letter but a descender goes, and which the underline may leave open around them.
function inkOf(shot, background, line, colour) {
  const [x0, x1] = [Math.ceil(line.left), Math.min(shot.width, Math.floor(line.right))];
  const [y0, y1] = [Math.ceil(line.top), Math.min(shot.height, Math.floor(line.bottom))];
  const ink = [];
  let widestRow = 0;
  for (let y = y0; y < y1; ++y) {
    let row = 0;
    for (let x = x0; x < x1; ++x) {
      const pixel = shot.at(x, y);
      const behind = background.at(x, y);
      if (Math.max(...pixel.map((channel, at) => Math.abs(channel - behind[at]))) <= 32)
        continue;
      if (y >= line.baseline)
        widestRow = Math.max(widestRow, ++row);
      const towards = colour.map((channel, at) => channel - behind[at]);
      const length = towards.reduce((sum, channel) => sum + channel * channel, 0);
      const share = Math.min(1, Math.max(0, pixel.reduce(
        (sum, channel, at) => sum + (channel - behind[at]) * towards[at], 0) / length));
      const off = Math.max(...pixel.map((channel, at) =>
        Math.abs(channel - (behind[at] + share * towards[at]))));
      ink.push({ pixel, behind, share, off });
    }
  }
  return { ink, underlined: widestRow >= 0.8 * (x1 - x0) };
}

const rgb = (colour) => `rgb(${colour.join(" ")})`;
const px = (value) => Math.round(value * 10) / 10;

// Everything that the window or reminder in front draws otherwise than its definition says,
// as lines naming the view, the text, what was expected and what was measured.
async function drawingFaults(page, view, name, seen, texts) {
  await page.evaluate(() => Promise.all([document.fonts.ready,
                                         ...[...document.images].map((image) => image.decode())]));
  // A focus ring is not a text's ink.
  await page.evaluate(() => document.activeElement?.blur());
  const measured = await page.evaluate(measureTexts, seen, texts);
  const shot = readPng(Buffer.from(await page.screenshot({ type: "png" })));
  await page.evaluate(() => {
    for (const text of document.querySelectorAll("[data-drawn-check]"))
      text.style.setProperty("color", "transparent", "important");
  });
  const background = readPng(Buffer.from(await page.screenshot({ type: "png" })));
  const platformFonts = [];
  if (name === "Chromium") {
    const session = await page.createCDPSession();
    await session.send("DOM.enable");
    await session.send("CSS.enable");
    const { root } = await session.send("DOM.getDocument", { depth: 0 });
    for (let index = 0; index < texts.length; ++index) {
      if (!measured[index].shown)
        continue;
      const { nodeId } = await session.send("DOM.querySelector",
        { nodeId: root.nodeId, selector: `[data-drawn-check="${index}"]` });
      platformFonts[index] = (await session.send("CSS.getPlatformFontsForNode", { nodeId })).fonts;
    }
    await session.detach();
  }

  const faults = [];
  texts.forEach((wanted, index) => {
    const drawn = measured[index];
    const fault = (what) => faults.push(`${view}: ${wanted.name} "${wanted.caption}": ${what}`);
    if (!drawn.shown)
      return;
    if (drawn.text !== wanted.caption)
      return fault(`reads "${drawn.text}"`);
    const { lines, content } = drawn;
    const quoted = (texts) => texts.map((text) => `"${text}"`).join(" / ");
    if (lines.map((line) => line.text).join("\n") !== drawn.expected.join("\n"))
      fault(`drawn on ${lines.length} line(s) ${quoted(lines.map((line) => line.text))}, ` +
            `expected ${quoted(drawn.expected)}`);
    lines.forEach((line, at) => {
      const where = lines.length > 1 ? `line ${at + 1}` : "its line";
      // The spaces that end a line may hang past it, or be set with it.
      const ends = [line.right, line.inkRight];
      const middle = (content.left + content.right) / 2;
      if (wanted.alignment === "center") {
        const offs = ends.map((right) => (line.left + right) / 2 - middle);
        if (offs.every((off) => Math.abs(off) > 1))
          fault(`${where} centred ${px(offs[1])} px off the middle of its box`);
      } else if (Math.abs(line.left - content.left) > 1) {
        fault(`${where} starts ${px(line.left - content.left)} px from its box's left edge`);
      }
      for (const holder of drawn.holders)
        if (line.left < holder.left - 1 || line.inkRight > holder.right + 1 ||
            line.top < holder.top - 1 || line.bottom > holder.bottom + 1)
          fault(`${where} (${px(line.left)}–${px(line.inkRight)} × ${px(line.top)}–` +
                `${px(line.bottom)}) is cut off by ${holder.name} (${px(holder.left)}–` +
                `${px(holder.right)} × ${px(holder.top)}–${px(holder.bottom)})`);
      if (ends.every((right, end) => Math.abs(right - line.left - line.widths[end]) > 1))
        fault(`${where} is ${px(line.inkRight - line.left)} px wide, in ${drawn.font} it is ` +
              `${px(line.widths[1])}`);

      const { ink, underlined } =
        inkOf(shot, background, { ...line, right: line.inkRight }, wanted.font.color);
      if (ink.length === 0)
        return fault(`${where} shows no glyphs`);
      const strongest = ink.reduce((best, pixel) => (pixel.share > best.share ? pixel : best));
      const offs = ink.map((pixel) => pixel.off).sort((a, b) => a - b);
      if (strongest.share < 0.6 || strongest.off > 40 || offs[Math.floor(offs.length * 0.9)] > 48)
        fault(`${where} drawn in ${rgb(strongest.pixel)} on ${rgb(strongest.behind)}, ` +
              `its colour is ${rgb(wanted.font.color)}`);
      if (underlined !== wanted.font.underline)
        fault(`${where} is ${underlined ? "" : "not "}underlined`);
    });
    if (!drawn.ownFace)
      fault(`the page's own ${drawn.font} face is not loaded`);
    // Chromium names the faces it drew a text in; the page's own come without their names.
    const fonts = platformFonts[index];
    if (fonts && (fonts.length !== 1 || !fonts[0].isCustomFont))
      fault(`drawn in ${fonts.map((font) => `${font.familyName}${font.isCustomFont ? "" : " (the system's)"}`).join(", ")}, not in the page's own face alone`);
  });
  return faults;
}

// Every window of the table, held to its definition.
async function everyWindow(browser, name, layout) {
  assert.deepEqual(views.map((view) => view.name), definitions.views, "the table of windows");
  const { page, errors } = await openPage(browser, { viewport: layout.viewport });
  const faults = [];
  await everyView(page, async (view, seen) => {
    const form = await seen.evaluate((element) => element.id.replace("smekhoskop-", ""));
    faults.push(...await drawingFaults(page, view.name, name, seen,
                                       form ? windowTexts(form, layout.least) : reminderTexts));
  });
  faults.push(...errors);
  const left = faults.filter((fault) => !(known[name] ?? []).some((exception) => fault.startsWith(exception.fault)));
  assert.deepEqual(left, [], left.join("\n"));
  await page.close();
}

// Every way out of a window: the reminder's three answers and the close boxes.
async function everyWayOut(browser) {
  const { page, errors } = await openPage(browser, { viewport });
  const view = (wanted) => views.find((candidate) => candidate.name === wanted);
  const shown = () => page.$$eval("section[data-form]:not([hidden])",
    (windows) => windows.map((window) => window.id.replace("smekhoskop-", "")).sort());
  const clickAt = async (element) => {
    const box = await element.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  };
  const pressCloseBox = async () => clickAt(await (await frontWindow(page)).$("[data-closebox]"));
  const faults = [];

  // Escape, Enter and OK each answer the reminder, and the focus is back on "Дальше".
  for (const answer of ["Escape", "Enter", "OK"]) {
    await reach(page, view("reminder"));
    if (answer === "OK")
      await clickAt(await page.$("dialog[open] button"));
    else
      await page.keyboard.press(answer);
    const after = await page.evaluate(() => ({
      open: document.querySelector("dialog[open]") !== null,
      focus: document.activeElement?.getAttribute("aria-label") ?? document.activeElement?.tagName,
    }));
    const { caption } = (await front(page)) ?? {};
    if (after.open || after.focus !== "Дальше" || caption !== "Смехоскоп")
      faults.push(`reminder: after ${answer} it is ${after.open ? "still open" : "closed"}, ` +
                  `${caption ?? "no window"} in front, the focus on ${after.focus}`);
  }

  // The about window's close box only hides it.
  await reach(page, view("about"));
  await pressCloseBox();
  if ((await shown()).join() !== "Form1")
    faults.push(`about: its close box leaves ${(await shown()).join(", ") || "no window"}, not Form1`);

  // The close box of a quiz window ends the program, which offers to start afresh.
  for (const quizWindow of [...views.filter((candidate) => candidate.name.startsWith("question-")),
                            view("result-27")]) {
    await startAfresh(page);
    await reach(page, quizWindow);
    await pressCloseBox();
    const left = await shown();
    const again = await page.evaluate(() => [...document.querySelectorAll("button")]
      .some((button) => button.textContent === "Начать снова" && button.checkVisibility()));
    if (left.length || !again)
      faults.push(`${quizWindow.name}: its close box leaves ${left.join(", ") || "no window"} ` +
                  `${again ? "and" : "without"} "Начать снова"`);
  }
  faults.push(...errors);
  assert.deepEqual(faults, [], faults.join("\n"));
  await page.close();
}

for (const name of engines) {
  test(`the page in ${name}`, async (t) => {
    const browser = await launch(name, t);
    for (const layout of layouts(name))
      await t.test(`every window ${layout.name} is drawn as its definition says`,
                   () => everyWindow(browser, name, layout));
    await t.test("every way out", () => everyWayOut(browser));
  });
}
