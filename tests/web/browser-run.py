#!/usr/bin/env python3
"""browser-run.py [--browser PATH] [--timeout SECONDS] SCRIPT [ARGUMENT...]

Runs a program of the browser build in headless Chromium, as CTest's emulator: SCRIPT is the
program linked into one file (-sSINGLE_FILE=1) that ends its runtime when main returns
(-sEXIT_RUNTIME=1). The program gets the ARGUMENTs as its command line and, as its environment,
the variables of ours whose names begin with GTEST_ or SMEKHOSKOP_. What it prints goes to our
standard output and error as it comes, and we exit with its status: 124 when it has not ended
within the time, 125 when the browser could not run it (a JavaScript error, an abort, a crash).

Chromium is driven through the DevTools protocol over the pipe it offers on its descriptors 3
(commands to it) and 4 (answers and events), one JSON message after another, each ended by a
NUL byte.
"""

import argparse
import fcntl
import json
import os
import pathlib
import select
import shutil
import subprocess
import sys
import tempfile
import time

PASSED_PREFIXES = ("GTEST_", "SMEKHOSKOP_")
BINDING = "smekhoskopReport"

# Set up before the program's script: everything it reports reaches us through the binding.
BOOTSTRAP = """<!doctype html>
<meta charset="utf-8">
<title>test</title>
<script>
const report = (message) => %(binding)s(JSON.stringify(message));
var Module = {
  arguments: %(arguments)s,
  // ENV exists only in a program that reads its environment.
  preRun: [() => typeof ENV === "object" && Object.assign(ENV, %(environment)s)],
  print: (text) => report({stream: "out", text}),
  printErr: (text) => report({stream: "err", text}),
  onExit: (status) => report({exit: status}),
  onAbort: (what) => report({abort: String(what)}),
};
window.addEventListener("error", (event) => report({abort: String(event.message)}));
window.addEventListener("unhandledrejection", (event) => report({abort: String(event.reason)}));
</script>
<body>
<script src="%(script)s"></script>
"""

TIMED_OUT = 124
NOT_RUN = 125


class Browser:
    """Chromium with its DevTools pipe: commands, and the events that come between answers."""

    def __init__(self, executable, profile):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        self.log = open(profile / "browser.log", "w+b")

        def onto_3_and_4():
            # Both ends are first put above 4, so that neither is overwritten by the other; the
            # descriptors not kept (pass_fds) are closed after this.
            read = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 5)
            write = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 5)
            os.dup2(read, 3)
            os.dup2(write, 4)

        self.process = subprocess.Popen(
            [executable, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--remote-debugging-pipe",
             "--host-resolver-rules=MAP * ~NOTFOUND", f"--user-data-dir={profile / 'profile'}",
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            preexec_fn=onto_3_and_4, pass_fds=(3, 4))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.received = b""
        self.next_id = 0
        self.events = []

    def send(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.next_id

    def receive(self, deadline):
        """The next message, or None once the deadline has passed."""
        while b"\0" not in self.received:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            ready, _, _ = select.select([self.from_browser], [], [], remaining)
            if not ready:
                continue
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser ended before the program")
            self.received += chunk
        message, self.received = self.received.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, deadline, session=None, **params):
        """The result of a command; the events that come before it are kept for later."""
        sent = self.send(method, session, **params)
        while (message := self.receive(deadline)) is not None:
            if message.get("id") == sent:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error'].get('message')}")
                return message["result"]
            self.events.append(message)
        raise TimeoutError(method)

    def event(self, deadline):
        return self.events.pop(0) if self.events else self.receive(deadline)

    def close(self):
        try:
            self.send("Browser.close")
            self.process.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")


def run(browser, page, deadline):
    """Loads the page and relays what the program reports; its exit status."""
    target = browser.call("Target.createTarget", deadline, url="about:blank")["targetId"]
    session = browser.call("Target.attachToTarget", deadline, targetId=target,
                           flatten=True)["sessionId"]
    browser.call("Inspector.enable", deadline, session)
    browser.call("Runtime.enable", deadline, session)
    browser.call("Runtime.addBinding", deadline, session, name=BINDING)
    browser.call("Page.enable", deadline, session)
    browser.call("Page.navigate", deadline, session, url=page.as_uri())
    while (message := browser.event(deadline)) is not None:
        method = message.get("method")
        if method == "Runtime.bindingCalled" and message["params"]["name"] == BINDING:
            report = json.loads(message["params"]["payload"])
            if "exit" in report:
                return int(report["exit"])
            if "abort" in report:
                print(f"browser-run: the program aborted: {report['abort']}", file=sys.stderr)
                return NOT_RUN
            stream = sys.stdout if report["stream"] == "out" else sys.stderr
            print(report["text"], file=stream, flush=True)
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            print(f"browser-run: uncaught JavaScript error: {text}", file=sys.stderr)
            return NOT_RUN
        elif method == "Inspector.targetCrashed":
            print("browser-run: the page crashed", file=sys.stderr)
            return NOT_RUN
    raise TimeoutError("the program")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--browser", default=os.environ.get("SMEKHOSKOP_CHROMIUM", "chromium"))
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("script", type=pathlib.Path)
    parser.add_argument("arguments", nargs=argparse.REMAINDER)
    options = parser.parse_args()

    executable = shutil.which(options.browser)
    if not executable:
        sys.exit(f"browser-run: no browser {options.browser}")
    # Emscripten copies the environment into the program one character to a byte: each value
    # goes as the characters of its UTF-8 bytes.
    environment = {name: os.fsencode(value).decode("latin-1") for name, value in os.environ.items()
                   if name.startswith(PASSED_PREFIXES)}
    deadline = time.monotonic() + options.timeout
    with tempfile.TemporaryDirectory(prefix="browser-run-") as folder:
        folder = pathlib.Path(folder)
        page = folder / "run.html"
        page.write_text(BOOTSTRAP % {
            "binding": BINDING,
            "arguments": json.dumps(options.arguments),
            "environment": json.dumps(environment),
            "script": options.script.resolve().as_uri(),
        }, encoding="utf-8")
        browser = Browser(executable, folder)
        try:
            status = run(browser, page, deadline)
        except (TimeoutError, RuntimeError) as error:
            print(f"browser-run: {options.script.name} did not end within {options.timeout:g} s"
                  if isinstance(error, TimeoutError) else f"browser-run: {error}",
                  file=sys.stderr)
            print(browser.output(), file=sys.stderr)
            status = TIMED_OUT if isinstance(error, TimeoutError) else NOT_RUN
        finally:
            browser.close()
    sys.exit(status)


if __name__ == "__main__":
    main()
