// The page by the book: the page as shipped, and its document as Chromium has it once each
// window of the table is shown and once the program has ended, pass the Nu HTML Checker
// (vnu-jar, pinned in package-lock.json, run by SMEKHOSKOP_JAVA) without an error.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { test } from "node:test";
import { button, everyView, launch, openPage, startAfresh } from "./quiz-page.mjs";

const checker = createRequire(import.meta.url).resolve("vnu-jar/build/dist/vnu.jar");

// The checker's errors in the files given, each naming its file, line and what it found.
function errorsIn(files) {
  const run = spawnSync(
    process.env.SMEKHOSKOP_JAVA ?? "java",
    ["-jar", checker, "--errors-only", "--format", "json", "--stdout", ...files],
    { encoding: "utf8", maxBuffer: 1 << 26 });
  assert.equal(run.error, undefined, `the checker did not run: ${run.error}`);
  const { messages } = JSON.parse(run.stdout);
  assert.equal(messages.length > 0, run.status !== 0,
               `the checker's status ${run.status}: ${run.stderr}`);
  return messages.map((message) =>
    `${basename(decodeURI(message.url ?? ""))}:${message.lastLine}: ${message.message} ` +
    `(${message.extract?.trim()})`);
}

test("the page as shipped passes the checker", () => {
  const errors = errorsIn([process.env.SMEKHOSKOP_PAGE]);
  assert.deepEqual(errors, [], errors.join("\n"));
});

test("the page's document passes the checker with every window shown, and once ended",
     async (t) => {
  const folder = mkdtempSync(join(tmpdir(), "smekhoskop-markup-"));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const browser = await launch("Chromium", t);
  const { page, errors } = await openPage(browser, { viewport: { width: 1000, height: 700 } });
  const files = [];
  const keep = async (name) => {
    const file = join(folder, `${name}.html`);
    writeFileSync(file, `<!DOCTYPE html>\n${await page.evaluate(
      () => document.documentElement.outerHTML)}`);
    files.push(file);
  };
  await everyView(page, (view) => keep(view.name));
  await startAfresh(page);
  await (await button(page, "Выход")).click();
  await page.waitForSelector("xpath/.//button[contains(., 'Начать снова')]");
  await keep("ended");
  const faults = [...errorsIn(files), ...errors];
  assert.deepEqual(faults, [], faults.join("\n"));
});
