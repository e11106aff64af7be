// WebKit, the engine of Safari and of every iPhone browser, as WebKitGTK's MiniBrowser under
// its own W3C WebDriver (WebKitWebDriver), on an X server of its own (Xvfb): a browser and its
// tabs as far as the page's suites drive them through puppeteer, spoken over plain HTTP.
// WebKitGTK emulates neither a touch screen nor a device's pixel ratio, and classic WebDriver
// runs no script before the page's own: a script to run in each new document runs before the
// first command that follows its loading, and the page's errors and console are recorded from
// then on.

import { spawn } from "node:child_process";
import { once } from "node:events";
import { createServer } from "node:net";

const element = "element-6066-11e4-a52e-4f735466cecf";

// WebDriver's codes for the keys the suites press, by puppeteer's names.
const keys = { Tab: "\uE004", Enter: "\uE007", Escape: "\uE00C", ArrowUp: "\uE013", ArrowDown: "\uE015" };

// A port no one listens on.
async function freePort() {
  const server = createServer().listen(0, "127.0.0.1");
  await once(server, "listening");
  const { port } = server.address();
  server.close();
  return port;
}

// Run before each command's own script in the document: the first time in a document, the
// recorder of the page's errors and console, and the scripts asked for in each new document.
function prelude(documentScripts) {
  return `if (!window.smekhoskopDriven) {
  const log = window.smekhoskopDriven = [];
  addEventListener("error", (event) => log.push({ kind: "pageerror", text: String(event.message) }));
  addEventListener("unhandledrejection", (event) =>
    log.push({ kind: "pageerror", text: String(event.reason?.message ?? event.reason) }));
  for (const type of ["log", "info", "debug", "warn", "error", "assert"]) {
    const original = console[type];
    console[type] = (...values) => {
      if (type !== "assert" || !values[0])
        log.push({ kind: "console", type, text: values.slice(type === "assert" ? 1 : 0).join(" ") });
      return original.apply(console, values);
    };
  }
  ${documentScripts.join(";\n")}
}`;
}

class ElementHandle {
  constructor(page, id) {
    this.page = page;
    this.id = id;
  }

  toJSON() {
    return { [element]: this.id };
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, this, ...args);
  }

  $(selector) {
    return this.page.evaluateHandle((root, wanted) => root.querySelector(wanted), this, selector);
  }

  async boundingBox() {
    return this.evaluate((target) => {
      const { x, y, width, height } = target.getBoundingClientRect();
      return { x, y, width, height };
    });
  }

  // Clicked at its middle, scrolled into view first, as puppeteer clicks.
  async click() {
    await this.evaluate((target) => target.scrollIntoView({ block: "nearest", inline: "nearest" }));
    const box = await this.boundingBox();
    await this.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  }
}

class Page {
  #listeners = { console: [], pageerror: [] };
  #documentScripts = [];
  // The driver takes one command at a time, in the order given.
  #queue = Promise.resolve();

  constructor(driver, url) {
    this.driver = driver;
    this.url = url;
    const pointer = (actions) =>
      this.#actions([{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }]);
    this.mouse = {
      click: (x, y) => pointer([this.#pointerAt(x, y), { type: "pointerDown", button: 0 },
                                { type: "pointerUp", button: 0 }]),
      move: (x, y, { steps = 1 } = {}) => {
        const [fromX, fromY] = this.pointer ?? [x, y];
        return pointer(Array.from({ length: steps }, (_, step) => this.#pointerAt(
          fromX + ((x - fromX) * (step + 1)) / steps, fromY + ((y - fromY) * (step + 1)) / steps)));
      },
      down: () => pointer([{ type: "pointerDown", button: 0 }]),
      up: () => pointer([{ type: "pointerUp", button: 0 }]),
    };
    const code = (name) => keys[name] ?? name;
    this.keyboard = {
      press: (name) => this.#actions([{ type: "key", id: "keyboard", actions: [
        { type: "keyDown", value: code(name) }, { type: "keyUp", value: code(name) },
      ] }]),
    };
  }

  #pointerAt(x, y) {
    this.pointer = [x, y];
    return { type: "pointerMove", origin: "viewport", x: Math.round(x), y: Math.round(y), duration: 0 };
  }

  #command(method, path, body) {
    const sent = this.#queue.then(async () => {
      const response = await fetch(`${this.url}${path}`, {
        method, headers: { "Content-Type": "application/json" },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const { value } = await response.json();
      if (!response.ok)
        throw new Error(`WebKit's driver: ${method} ${path}: ${value.error}: ${value.message}`);
      return value;
    });
    this.#queue = sent.catch(() => {});
    return sent;
  }

  #actions(actions) {
    return this.#command("POST", "/actions", { actions });
  }

  // The elements in a command's answer as handles.
  #handles(value) {
    if (Array.isArray(value))
      return value.map((item) => this.#handles(item));
    if (value && typeof value === "object") {
      if (element in value)
        return new ElementHandle(this, value[element]);
      return Object.fromEntries(Object.entries(value).map(([name, item]) => [name, this.#handles(item)]));
    }
    return value;
  }

  // Source, a function's text, called in the page with Args; what it gives, awaited.
  async #run(source, args) {
    const script = `const done = arguments[arguments.length - 1];
${prelude(this.#documentScripts)}
const log = () => window.smekhoskopDriven.splice(0);
Promise.resolve().then(() => (${source}).apply(null, [...arguments].slice(0, -1))).then(
  (value) => done({ value, log: log() }),
  (error) => done({ error: String(error?.stack ?? error), log: log() }));`;
    const answer = await this.#command("POST", "/execute/async", { script, args });
    for (const entry of answer?.log ?? [])
      for (const listener of this.#listeners[entry.kind])
        listener(entry.kind === "console" ? { type: () => entry.type, text: () => entry.text }
                                          : new Error(entry.text));
    if (answer?.error)
      throw new Error(`in WebKit: ${answer.error}`);
    return this.#handles(answer?.value ?? null);
  }

  on(event, listener) {
    // What the page asks for over the network, WebDriver does not tell.
    this.#listeners[event]?.push(listener);
  }

  evaluateOnNewDocument(fn, ...args) {
    this.#documentScripts.push(`(${fn})(...${JSON.stringify(args)})`);
  }

  evaluate(fn, ...args) {
    return this.#run(fn.toString(), args);
  }

  evaluateHandle(fn, ...args) {
    return this.evaluate(fn, ...args);
  }

  $(selector) {
    if (selector.startsWith("xpath/"))
      return this.evaluate((path) => document.evaluate(path, document, null,
        XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue, selector.slice(6));
    return this.evaluate((wanted) => document.querySelector(wanted), selector);
  }

  async click(selector) {
    await (await this.$(selector)).click();
  }

  $eval(selector, fn, ...args) {
    return this.#run(`(selector, ...args) => {
      const found = document.querySelector(selector);
      if (!found)
        throw new Error("no element matches " + selector);
      return (${fn})(found, ...args);
    }`, [selector, ...args]);
  }

  $$eval(selector, fn, ...args) {
    return this.#run(`(selector, ...args) => (${fn})([...document.querySelectorAll(selector)], ...args)`,
                     [selector, ...args]);
  }

  async waitForFunction(fn, { polling = 50, timeout = 30000 } = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluateHandle(fn, ...args).catch((error) => {
        // A document going away answers nothing; the next one is asked again.
        if (Date.now() > until)
          throw error;
        return null;
      });
      if (value)
        return value;
      if (Date.now() > until)
        throw new Error(`in WebKit: waited ${timeout} ms for ${fn}`);
      await new Promise((wait) => setTimeout(wait, polling));
    }
  }

  waitForSelector(selector, { hidden = false, timeout } = {}) {
    return this.waitForFunction((wanted, gone) => {
      const found = document.querySelector(wanted);
      if (gone)
        return !found || !found.checkVisibility();
      return found;
    }, { timeout }, selector, hidden);
  }

  // The next document loaded: one with another origin in time than the one in the tab now.
  async waitForNavigation() {
    const before = await this.evaluate(() => performance.timeOrigin);
    await this.waitForFunction((old) => performance.timeOrigin !== old &&
                                        document.readyState === "complete", {}, before);
  }

  goto(address) {
    return this.#command("POST", "/url", { url: address });
  }

  async reload() {
    await this.#command("POST", "/refresh", {});
  }

  // The viewport at that size; the browser's window is as much larger as its own bars take,
  // and takes its size a moment after it is asked.
  async setViewport({ width, height }) {
    let asked = null;
    for (const until = Date.now() + 5000; Date.now() < until;) {
      const [innerWidth, innerHeight, outerWidth, outerHeight] =
        await this.evaluate(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
      if (innerWidth === width && innerHeight === height)
        return;
      const outer = [width + outerWidth - innerWidth, height + outerHeight - innerHeight];
      if (asked?.join() !== outer.join()) {
        asked = outer;
        await this.#command("POST", "/window/rect", { width: outer[0], height: outer[1] });
      }
      await new Promise((wait) => setTimeout(wait, 50));
    }
    throw new Error(`in WebKit: the viewport cannot be made ${width} × ${height}`);
  }

  // The viewport as drawn, a PNG, once the page's last changes have been drawn: WebKit's
  // driver takes what was last drawn.
  async screenshot() {
    await this.evaluate(() => new Promise((drawn) =>
      requestAnimationFrame(() => requestAnimationFrame(drawn))));
    return Buffer.from(await this.#command("GET", "/screenshot"), "base64");
  }

  async close() {
    if (this.closed)
      return;
    this.closed = true;
    await this.#command("DELETE", "").catch(() => {});
    const exited = once(this.driver, "exit");
    this.driver.kill();
    await exited;
  }
}

// The browser: an X server, and for each tab a driver and a session of its own.
export async function launchWebKit({ xvfb, driver, binary }) {
  const display = spawn(xvfb, ["-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "2000x2000x24"],
                        { stdio: ["ignore", "pipe", "ignore"] });
  const [number] = await once(display.stdout, "data");
  const pages = [];
  return {
    async newPage() {
      const port = await freePort();
      const child = spawn(driver, [`--port=${port}`], {
        stdio: "ignore", env: { ...process.env, DISPLAY: `:${String(number).trim()}` },
      });
      const url = `http://127.0.0.1:${port}`;
      for (let ready = false; !ready;) {
        await new Promise((wait) => setTimeout(wait, 50));
        ready = await fetch(`${url}/status`).then((response) => response.ok, () => false);
      }
      const answer = await fetch(`${url}/session`, {
        method: "POST", headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ capabilities: { alwaysMatch: {
          browserName: "MiniBrowser",
          timeouts: { script: 120000 },
          "webkitgtk:browserOptions": { binary, args: ["--automation"] },
        } } }),
      }).then((response) => response.json());
      if (!answer.value?.sessionId) {
        child.kill();
        throw new Error(`WebKit's driver made no session: ${JSON.stringify(answer.value)}`);
      }
      const page = new Page(child, `${url}/session/${answer.value.sessionId}`);
      pages.push(page);
      return page;
    },
    async close() {
      for (const page of pages.splice(0))
        await page.close();
      const exited = once(display, "exit");
      display.kill();
      await exited;
    },
  };
}
