#!/usr/bin/env python3
"""The quiz played by keys alone, read aloud by the Orca screen reader, as a blind user hears it.

orca-quiz.py --definitions FILE (--page PAGE | PROGRAM [ARGUMENT...])

Starts a virtual X server, a session bus with the accessibility bus, a window manager, a speech
server whose voice goes nowhere and Orca, each in a folder of its own, then the program, or
Firefox ESR on the page, and answers every question with its first answer by the keys a user
presses (Space, Tab, Tab, Tab, Space), each only once Orca has spoken what the last one brought.
What Orca says comes from its log. It prints what Orca said at question 1, at question 2 and at
the result, and fails unless it said question 2 as its window appeared, no verdict on the way,
and the verdict of the total, 27, once, and no other, as the result window appeared. The texts
are the windows' definitions, from FILE (tests/web/definitions.cpp writes them). Everything
started is stopped again, by its process id. The exit status is 77 (a test skipped) where Orca
is not installed or another Orca of this user keeps running: Orca starts only where none does.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77

SPEECH_CONFIG = """\
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
"""

# Orca's log is written in blocks unless told otherwise; its speech is read as it comes.
ORCA_CUSTOMIZATIONS = """\
from orca import debug
debug.debugFile.reconfigure(line_buffering=True)
"""


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           stdout=subprocess.PIPE, text=True, check=False)
    return found.stdout.split()


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} did not come within {seconds} s")
        time.sleep(0.1)


class Desktop:
    """A desktop of its own, read aloud: the processes started there, stopped in the reverse
    order, and their logs."""

    def __init__(self, root):
        self.root = root
        self.processes = []
        self.logs = []
        home = os.path.join(root, "home")
        runtime = os.path.join(root, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        # The voice goes to no sound device, which this machine may not have.
        with open(os.path.join(home, ".asoundrc"), "w", encoding="utf-8") as file:
            file.write("pcm.!default { type null }\n")
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(home, ".config"), LANG="C.UTF-8",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", GNOME_ACCESSIBILITY="1")
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)

    def start(self, name, command, **options):
        log = open(os.path.join(self.root, name + ".log"), "w", encoding="utf-8")
        self.logs.append(log)
        process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=options.pop("stdout", log), stderr=log,
                                   start_new_session=True, **options)
        self.processes.append(process)
        return process

    # Each in a session of its own, stopped with the processes it started.
    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        for log in self.logs:
            log.close()

    def open(self):
        display_read, display_write = os.pipe()
        self.start("xvfb", ["Xvfb", "-displayfd", str(display_write), "-screen", "0",
                            "1280x1024x24", "-nolisten", "tcp"], pass_fds=(display_write,))
        os.close(display_write)
        with os.fdopen(display_read) as display:
            self.env["DISPLAY"] = ":" + display.readline().strip()

        bus = self.start("dbus", ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.start("at-spi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.start("openbox", ["openbox"])

        speech = os.path.join(self.root, "speech")
        os.makedirs(os.path.join(speech, "modules"))
        with open(os.path.join(speech, "speechd.conf"), "w", encoding="utf-8") as file:
            file.write(SPEECH_CONFIG)
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf",
                    os.path.join(speech, "modules"))
        socket = os.path.join(self.root, "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self.start("speech-dispatcher",
                   ["speech-dispatcher", "-s", "-l", "1", "-t", "0", "-C", speech, "-S", socket])
        wait_for("The speech server", lambda: os.path.exists(socket), 10)

        preferences = os.path.join(self.root, "orca")
        os.makedirs(preferences)
        with open(os.path.join(preferences, "orca-customizations.py"), "w",
                  encoding="utf-8") as file:
            file.write(ORCA_CUSTOMIZATIONS)
        spoken = os.path.join(self.root, "orca-debug.log")
        self.start("orca", ["orca", "-u", preferences, "--debug-file", spoken])
        # Orca greets its user once it listens.
        wait_for("Orca's greeting", lambda: os.path.exists(spoken) and
                 "SPEECH OUTPUT:" in open(spoken, encoding="utf-8", errors="replace").read(), 30)
        self.spoken = spoken


FIREFOX_PREFERENCES = """\
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.homepage_welcome_url", "");
user_pref("browser.startup.homepage_welcome_url.additional", "");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.newtab.preload", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
"""

# What Orca says, and what it reads of a page in one go as the page loads.
SPOKEN = re.compile(r"(?:SPEECH OUTPUT: '(.*)' ?\{'established|WEB SAY ALL: .*?'(.*)')")


def plain(text):
    return " ".join(text.split())


class Speech:
    """What Orca says, a line each, as its log gets it."""

    def __init__(self, log):
        self.log = log
        self.read = 0
        self.lines = []  # since the last take

    def poll(self):
        with open(self.log, "rb") as file:
            file.seek(self.read)
            chunk = file.read()
        # A line still being written waits for the next look.
        complete = chunk[:chunk.rfind(b"\n") + 1]
        self.read += len(complete)
        added = [plain(match.group(1) or match.group(2) or "")
                 for match in SPOKEN.finditer(complete.decode("utf-8", errors="replace"))]
        self.lines += added
        return bool(added)

    def wait_for(self, what, condition, seconds):
        def heard():
            self.poll()
            return condition(self.lines)

        wait_for(what, heard, seconds)

    # Until Orca has been silent for Quiet seconds.
    def settle(self, quiet):
        last = time.monotonic()
        while time.monotonic() - last < quiet:
            if self.poll():
                last = time.monotonic()
            time.sleep(0.05)

    def take(self):
        taken, self.lines = self.lines, []
        return taken


def windows_texts(definitions):
    with open(definitions, encoding="utf-8") as file:
        forms = json.load(file)

    def caption(form, control):
        return plain(next(each["caption"] for each in forms[form]["controls"]
                          if each["name"] == control))

    questions = ["Form1"] + [f"Form{number}" for number in range(3, 11)]
    return ([caption(form, "Label1") for form in questions], caption("Form1", "RadioButton1"),
            {label: caption("Form11", label) for label in ("Label5", "Label6", "Label7", "Label8")})


def play(desktop, program, texts):
    questions, first_answer, verdicts = texts
    speech = Speech(desktop.spoken)
    speech.poll()
    speech.take()
    desktop.start("program", program)
    started = time.monotonic()
    # The first window is in front once the focus is on its first answer.
    speech.wait_for("The first answer, spoken", lambda lines: any(
        first_answer in line for line in lines), 30)
    speech.settle(2.0)
    heard = [speech.take()]
    for number in range(1, 10):
        following = questions[number] if number < 9 else verdicts["Label5"]
        for key in ("space", "Tab", "Tab", "Tab", "space"):
            subprocess.run(["xdotool", "key", key], env=desktop.env, check=True)
            speech.settle(0.3)
        awaited = ("The verdict, spoken as the result appeared," if number == 9 else
                   f"The question after question {number}, spoken as its window appeared,")
        speech.wait_for(awaited, lambda lines: any(following in line for line in lines), 10)
        speech.settle(1.5 if number == 9 else 0.3)
        heard.append(speech.take())
    return heard, time.monotonic() - started


def faults(heard, texts):
    questions, _, verdicts = texts
    found = []
    result = heard[-1]
    for name, verdict in verdicts.items():
        told = sum(verdict in line for line in result)
        wanted = 1 if name == "Label5" else 0
        if told != wanted:
            found.append(f"the verdict {name} was said {told} times at the result, not {wanted}")
    for number, lines in enumerate(heard[:-1], 1):
        if any(verdict in line for verdict in verdicts.values() for line in lines):
            found.append(f"a verdict was said at question {number}")
    if not any(questions[1] in line for line in heard[1]):
        found.append("question 2 was not said as its window appeared")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--definitions", required=True)
    parser.add_argument("--page")
    parser.add_argument("--firefox", default="/usr/lib/firefox-esr/firefox-esr")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    arguments = parser.parse_args()
    if bool(arguments.page) == bool(arguments.program):
        parser.error("give a page or a program")
    texts = windows_texts(arguments.definitions)
    if not shutil.which("orca"):
        print("Orca is not installed: nothing to read the program aloud", flush=True)
        return SKIPPED
    try:
        wait_for("The end of the other Orca", lambda: not other_orcas(), 60)
    except RuntimeError:
        print("Another Orca of this user keeps running, and Orca starts only where none does",
              flush=True)
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="smekhoskop-orca-") as root:
        desktop = Desktop(root)
        program = arguments.program
        if arguments.page:
            profile = os.path.join(root, "firefox")
            os.makedirs(profile)
            with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as file:
                file.write(FIREFOX_PREFERENCES)
            program = [arguments.firefox, "--no-remote", "--profile", profile,
                       "file://" + os.path.abspath(arguments.page)]
        try:
            desktop.open()
            heard, seconds = play(desktop, program, texts)
        except (RuntimeError, subprocess.CalledProcessError) as error:
            print(error, file=sys.stderr)
            with open(desktop.spoken, encoding="utf-8", errors="replace") as file:
                print("Orca said:", *(plain(match.group(1) or match.group(2) or "")
                                      for match in SPOKEN.finditer(file.read())),
                      sep="\n  ", file=sys.stderr)
            for name in sorted(os.listdir(root)):
                if name.endswith(".log"):
                    print(f"--- {name}", file=sys.stderr)
                    with open(os.path.join(root, name), encoding="utf-8",
                              errors="replace") as file:
                        sys.stderr.write(file.read()[-1500:])
            return 1
        finally:
            desktop.stop()
    for title, lines in (("question 1", heard[0]), ("question 2", heard[1]),
                         ("the result", heard[-1])):
        print(f"Orca at {title}:")
        for line in lines:
            print(f"  {line}")
    print(f"The quiz, played through, took {seconds:.1f} s")
    found = faults(heard, texts)
    for fault in found:
        print(f"FAULT: {fault}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
