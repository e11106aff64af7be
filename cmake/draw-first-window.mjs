// draw-first-window.mjs PAGE PHONE MODULES CHROMIUM: the first window of PAGE (a page of the
// program made without it), and of PHONE (the same page, whose scroll bars take no room, as a
// phone's), as the program gives it to be drawn in advance, in headless Chromium, driven by the
// puppeteer-core installed in MODULES (the browser suite's folder). Prints JSON: a list
// of what the program gave (smekhoskopDrawnInAdvance, in src/platform/web/DrawnInAdvance.cpp),
// as its definition draws it on a desktop's screen, then in a column on a phone at each width
// of the list given on standard input, and at the program's widest column, for a phone on its
// side, which the first gives. Each window's style attributes are written out as the browser
// reads them, so that the layouts can be compared declaration by declaration, and each comes
// with the faces its texts are drawn in (faces: [family, weight]).

import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [pagePath, phonePath, modules, chromium] = process.argv.slice(2);
const { desktop, phones, height } = JSON.parse(readFileSync(0, "utf8"));
const puppeteer = createRequire(join(modules, "package.json"))("puppeteer-core");

// The host rules keep the page off the network.
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--host-resolver-rules=MAP * ~NOTFOUND"],
});
try {
  const drawn = async (path, width, viewportHeight) => {
    const page = await browser.newPage();
    await page.setViewport({ width, height: viewportHeight });
    await page.goto(pathToFileURL(path).href, { waitUntil: "load" });
    const handle = await page.waitForFunction(() => {
      const given = Module.smekhoskopDrawnInAdvance?.();
      if (!given)
        return null;
      const template = document.createElement("template");
      template.innerHTML = given.markup;
      for (const element of template.content.querySelectorAll("[style]"))
        element.setAttribute("style", element.style.cssText);
      given.markup = template.innerHTML;
      // The faces of its texts, as the page's own window draws them: [family, weight].
      const shown = document.querySelector("section[data-form]:not([hidden])");
      const texts = [shown, ...shown.querySelectorAll("*")].filter((element) => [...element.childNodes]
        .some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim()));
      given.faces = [...new Set(texts.map((element) => {
        const style = getComputedStyle(element);
        return JSON.stringify([style.fontFamily.split(",")[0].replaceAll('"', ""),
                               Number(style.fontWeight) >= 600 ? "bold" : "normal"]);
      }))].map((face) => JSON.parse(face));
      return given;
    }, { polling: 50, timeout: 60000 });
    const window = await handle.jsonValue();
    await page.close();
    return window;
  };
  const first = await drawn(pagePath, desktop.width, desktop.height);
  const columns = await Promise.all([...phones, first.uprightWidth]
    .map((width) => drawn(phonePath, width, height)));
  process.stdout.write(JSON.stringify([first, ...columns]));
} finally {
  await browser.close();
}
