#!/usr/bin/env python3
"""Makes the program's page: the shell with the program's script, its icon and its fonts inside.

The program's WebAssembly goes into the page deflated, as base64 in place of @PROGRAM@: the page
inflates and compiles it as it reads on (see the shell), and it takes up two thirds of the room
base64 alone would.

The program's files (its pictures and icons) go into the page as data: URLs, in place of @FILES@:
the page shows them as they are, and the program reads them from there.

A page can show its first window before its program runs (--first-window): the page is made
once without it and opened in headless Chromium, where the program, once it has shown its first
window, gives it as a page carries it (smekhoskopDrawnInAdvance, in
src/platform/web/DrawnInAdvance.cpp): its markup without the names that only the program's own
window answers to and without its place, inert, each picture named by its file; the size of its
frame, whether it stands in a column, and the style sheet of the windows. It goes into the page
as its definition draws it in place of @FIRST_WINDOW@, in a column at the widths of the phones
most used and at the widest a column is, for a phone on its side, in place of
@FIRST_WINDOW_COLUMNS@, and the style sheet, with the rules that show each where the program
would show it so, in place of @FIRST_WINDOW_STYLE@. The program, once running, shows its own
window in its place.

What is drawn so depends on the program's definition of its first window, its layout of it as
drawn and in a column, and the style sheet of its windows, which the program gives; on the
fonts as this page embeds them, which the page it is drawn in carries the same; on the sizes of
the pictures; and on Chromium's layout of text at the time of the build: the program measures
its texts to size its labels and lay its column out, and the browser wraps and draws them. A
browser that lays text out otherwise shows the window drawn here until the program shows its
own; the page's tests hold the two to the pixel in Chromium.

The page keeps to itself: its Content-Security-Policy, in place of @POLICY@, lets it fetch, frame,
embed and submit nothing and take no base address; it runs only the scripts it carries, each
allowed by its hash, and compiles its program's WebAssembly; its pictures and fonts are its own
data: URLs, its styles its own style elements and attributes.

The fonts are the Liberation 2 faces that stand in for the ones the windows name, subset to the
characters the page can show (those of the string literals of the sources given with --texts,
and the texts of its shell and of any other shell given there), without hinting, as WOFF2: a
few kilobytes each, where the whole faces would take a hundred. Their name tables keep only the
copyright and the licence: the licence reserves the name Liberation to the fonts as they were
made. Its text goes into the page.
"""

import argparse
import base64
import hashlib
import html.parser
import json
import pathlib
import re
import subprocess
import tempfile
import zlib

# (the family the windows name, its weight, the Liberation 2 face that stands in for it): the
# faces the windows use; none of them sets Arial in its regular weight. The two families drawn
# with the same face follow each other, so that the page's compression finds the second copy of
# the face in the first.
FACES = [
    ("MS Sans Serif", "normal", "LiberationSans-Regular.ttf"),
    ("MS Sans Serif", "bold", "LiberationSans-Bold.ttf"),
    ("Arial", "bold", "LiberationSans-Bold.ttf"),
    ("Times New Roman", "normal", "LiberationSerif-Regular.ttf"),
    ("Times New Roman", "bold", "LiberationSerif-Bold.ttf"),
]


# The widths, in CSS pixels, of the phones most used, held upright: the page carries its first
# window drawn in a column at each. At any other width of a phone held upright the page waits for
# its program to lay the column out.
PHONE_WIDTHS = [360, 375, 390, 393, 412, 414, 428, 430]

# A desktop's screen, which the first window fits as its definition draws it.
DESKTOP = (1280, 800)

# Taller than any column of a first window: the column is drawn whole, and the page lets its
# client area scroll where the viewport is lower.
DRAWN_HEIGHT = 2000

# The kinds of the files a page carries, by their endings.
KINDS = {".jpg": "image/jpeg", ".ico": "image/x-icon", ".png": "image/png"}


# The scripts the page runs: each of its own, and the program's, which its loader runs from the
# text it is kept in. Their hashes are over their text as it stands between the tags.
SCRIPTS_RUN = re.compile(r'<script(?: type="text/plain" id="smekhoskop-script")?>(.*?)</script>',
                         re.DOTALL)


def hash_source(script):
    """The source of a policy that lets the script run."""
    return f"'sha256-{base64.b64encode(hashlib.sha256(script.encode()).digest()).decode()}'"


def policy(page):
    """The page's Content-Security-Policy, for the scripts the page runs."""
    scripts = " ".join(hash_source(script) for script in SCRIPTS_RUN.findall(page))
    # The directives that default-src does not stand for are given their own.
    return ("default-src 'none'; "
            f"script-src 'wasm-unsafe-eval' {scripts}; "
            # The program adds its style sheet to the page and places its elements by style
            # attributes in their markup, which no hash can stand for.
            "style-src 'unsafe-inline'; "
            "img-src data:; font-src data:; base-uri 'none'; form-action 'none'")


def data_url(kind, data):
    return f"data:{kind};base64,{base64.b64encode(data).decode('ascii')}"


class BodyText(html.parser.HTMLParser):
    """The text that stands in a document's body itself, outside any element in it."""

    def __init__(self):
        super().__init__()
        self.tag = None
        self.text = []

    def handle_starttag(self, tag, attrs):
        self.tag = tag

    def handle_endtag(self, tag):
        self.tag = None

    def handle_data(self, data):
        if self.tag == "body":
            self.text.append(data)


def drawn_in_advance(chromium, page, phone):
    """The first window as the program gives it to be drawn in advance (smekhoskopDrawnInAdvance)
    in headless Chromium: as its definition draws it on a desktop's screen, then in a column on
    the phone page at each of PHONE_WIDTHS, and at the program's widest column, for a phone on
    its side, which the first gives.

    Headless Chromium makes no window narrower than 500 pixels: each page is opened in a frame
    of its size, and once the program shows its first window in every frame the body of the page
    that holds them is replaced with what each program gave, as JSON, and the document dumped."""
    frames = (f"const open = (page, width, height) => {{"
              f'  const frame = document.createElement("iframe");'
              f"  Object.assign(frame, {{src: page, width, height}});"
              f'  frame.style = "position: absolute; left: 0; top: 0; border: 0";'
              f"  document.body.append(frame);"
              f"  return frame;"
              f"}};"
              f"const given = (frame) =>"
              f"  frame.contentWindow.Module?.smekhoskopDrawnInAdvance?.() ?? null;"
              f"const desktop = open({json.dumps(page.resolve().as_uri())}, {DESKTOP[0]}, "
              f"{DESKTOP[1]});"
              f"const phone = {json.dumps(phone.resolve().as_uri())};"
              f"const columns = {json.dumps(PHONE_WIDTHS)}.map((width) =>"
              f"  open(phone, width, {DRAWN_HEIGHT}));"
              f"let sideways = null;"
              f"const copy = setInterval(() => {{"
              f"  const first = given(desktop);"
              f"  if (!first) return;"
              f"  sideways ??= open(phone, first.uprightWidth, {DRAWN_HEIGHT});"
              f"  const drawn = [first, ...[...columns, sideways].map(given)];"
              f"  if (drawn.some((window) => !window)) return;"
              f"  clearInterval(copy);"
              f"  document.body.replaceChildren(JSON.stringify(drawn));"
              f"}}, 50);")
    with tempfile.TemporaryDirectory() as work:
        wrapper = pathlib.Path(work) / "frames.html"
        wrapper.write_text(f'<!doctype html><body style="margin: 0"><script>{frames}</script>',
                           encoding="utf-8")
        # Virtual time runs the pages' timers at once; the host rules keep them off the network.
        dump = subprocess.run(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu",
             f"--user-data-dir={work}/profile", "--host-resolver-rules=MAP * ~NOTFOUND",
             "--allow-file-access-from-files",
             f"--window-size={DESKTOP[0]},{max(DESKTOP[1], DRAWN_HEIGHT)}",
             "--virtual-time-budget=20000", "--dump-dom", wrapper.as_uri()],
            check=True, capture_output=True, encoding="utf-8", timeout=180).stdout
    body = BodyText()
    body.feed(dump)
    body.close()
    if not body.text:
        raise SystemExit(f"make-page: the page did not show its first window in {chromium}")
    return json.loads("".join(body.text))


def centred(layout, width, height):
    """The rule that centres a window Width pixels wide and Height high (a length) in the
    viewport, its left and top edges on whole pixels as the program puts them, and never above
    or left of the viewport."""
    return (f'[data-drawn="{layout}"] > section {{ '
            f"left: max(0px, calc((100% - {width}px) / 2)); "
            f"top: max(0px, calc((100% - {height}) / 2)); "
            f"left: max(0px, round(down, (100% - {width}px) / 2, 1px)); "
            f"top: max(0px, round(down, (100% - {height}) / 2, 1px)) }}")


def drawn_first_windows(chromium, page):
    """The window the page shows first, as the program gives it in headless Chromium: as its
    definition draws it, and in a column at each of PHONE_WIDTHS and at the widest a column is,
    for a phone on its side. Markup for the page's body, as drawn and in columns apart, and for
    its head: each is shown where the program would show it so, and the page's style sheet of
    its windows comes with them."""
    # A phone's scroll bars lie over what they scroll and take no room; headless Chromium's take
    # room unless a page says otherwise.
    phone = page.with_name(f"{page.stem}-phone.html")
    phone.write_text(page.read_text(encoding="utf-8").replace(
        "</head>", "<style>* { scrollbar-width: none }</style>\n</head>", 1), encoding="utf-8")
    first, *columns = drawn_in_advance(chromium, page, phone)
    assert not first["column"], f"the window does not fit {DESKTOP[0]} × {DESKTOP[1]}"
    upright = first["uprightWidth"]
    width, height = first["frame"]["width"], first["frame"]["height"]
    # As its definition draws it where it fits, and on no phone held upright.
    fits = f"(min-width: {max(width, upright)}px) and (min-height: {height}px)"
    too_small = [f"(min-width: {upright}px) and (max-width: {width - 0.02}px)",
                 f"(min-width: {upright}px) and (max-height: {height - 0.02}px)"]
    layouts = [("as-defined", first["markup"], fits)]
    rules = [centred("as-defined", width, f"{height}px")]
    # In a column, only on a phone: a screen whose scroll bars take room, a desktop's, lays the
    # column out beside them. Where the column is higher than the viewport, its client area
    # scrolls, as the program's does.
    for drawn, asked in zip(columns, PHONE_WIDTHS + [upright]):
        width, height = drawn["frame"]["width"], drawn["frame"]["height"]
        assert drawn["column"] and width == asked, f"the window is not in a column {asked} wide"
        assert height < DRAWN_HEIGHT, f"the column {width} pixels wide is not drawn whole"
        layout = str(width)
        where = [f"(width: {width}px)"] if width < upright else too_small
        layouts.append((layout, drawn["markup"], ", ".join(f"{query} and (pointer: coarse)"
                                                           for query in where)))
        # Under the caption bar, within the border.
        client = drawn["clientHeight"]
        rules.append(centred(layout, width, f"min({height}px, 100%)"))
        rules.append(f'[data-drawn="{layout}"] .smekhoskop-client {{ '
                     f"height: min({client}px, 100vh - {height - client}px) !important }}")
    # The layouts not shown are not laid out either, which would hold the first one up.
    rules.append(".smekhoskop-drawn > div { display: none }")
    for layout, _, where in layouts:
        rules.append(f'@media {where} {{ .smekhoskop-drawn > [data-drawn="{layout}"] {{ '
                     f"display: block }} #loading {{ display: none }} }}")
    drawn = [f'<div class="smekhoskop-drawn" aria-hidden="true"><div class="smekhoskop" '
             f'data-drawn="{layout}">{markup}</div></div>' for layout, markup, _ in layouts]
    # The columns come as text, which the page does not parse until it shows one of them.
    assert all("</script" not in column for column in drawn), "a column would end its script"
    columns = "".join(f'<script type="text/html" data-drawn-where="{where}">{column}</script>'
                      for column, (_, _, where) in zip(drawn[1:], layouts[1:]))
    return drawn[0], columns, f"{first['style']}\n<style>\n" + "\n".join(rules) + "\n</style>"


def deflated(data):
    """Data deflated without a header, as a page's DecompressionStream("deflate-raw") reads it."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return compressor.compress(data) + compressor.flush()


# A string literal of C++ or of a script.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


class ShellTexts(html.parser.HTMLParser):
    """The texts of a page's markup, its scripts' string literals among them."""

    def __init__(self):
        super().__init__()
        self.found = set()
        self.script = False

    def handle_starttag(self, tag, attributes):
        self.script = tag in ("script", "style")

    def handle_endtag(self, tag):
        self.script = False

    def handle_data(self, data):
        if self.script:
            for literal in LITERAL.finditer(data):
                self.found.update(literal.group(1))
        else:
            self.found.update(data)


def characters(sources):
    """Every character the page can show: whatever the program shows is one of its string
    literals, and whatever the page says before the program runs is in a shell's texts (a
    source whose name ends in .html.in)."""
    found = set()
    for source in sources:
        text = source.read_text(encoding="utf-8")
        if source.name.endswith(".html.in"):
            shell = ShellTexts()
            shell.feed(text)
            found.update(shell.found)
        else:
            for literal in LITERAL.finditer(text):
                found.update(literal.group(1))
    return "".join(sorted(char for char in found if char.isprintable()))


def subset(pyftsubset, font, text_file, output):
    subprocess.run([pyftsubset, str(font), f"--text-file={text_file}", "--flavor=woff2",
                    "--no-hinting", "--desubroutinize", "--name-IDs=0,13,14",
                    "--layout-features=kern,liga", f"--output-file={output}"],
                   check=True, stderr=subprocess.DEVNULL)
    return output.read_bytes()


def licence(copyright_file):
    """The licence paragraph of a Debian copyright file, as plain text."""
    lines = copyright_file.read_text(encoding="utf-8").splitlines()
    start = next(at for at, line in enumerate(lines) if line.startswith("License: SIL-OFL"))
    text = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        text.append("" if line.strip() == "." else line[1:])
    copyright_lines = [line.strip() for line in lines if "copyright (c)" in line.lower()]
    text = "\n".join(copyright_lines + [""] + text)
    assert "-->" not in text, "the licence would end the comment that holds it"
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shell", type=pathlib.Path, required=True)
    parser.add_argument("--script", type=pathlib.Path, required=True)
    parser.add_argument("--program", type=pathlib.Path, help="the script's WebAssembly")
    parser.add_argument("--output", type=pathlib.Path, required=True)
    parser.add_argument("--icon", type=pathlib.Path, required=True)
    parser.add_argument("--fonts", type=pathlib.Path, required=True)
    parser.add_argument("--pyftsubset", default="pyftsubset")
    parser.add_argument("--work", type=pathlib.Path, required=True)
    parser.add_argument("--licence", type=pathlib.Path, required=True)
    parser.add_argument("--texts", type=pathlib.Path, nargs="+", required=True)
    # A picture a hand-written page shows, in place of @its file name@.
    parser.add_argument("--picture", type=pathlib.Path, action="append", default=[])
    # The program's files, which it reads from the page.
    parser.add_argument("--files", type=pathlib.Path, nargs="*", default=[])
    # The page's base64, which its loader reads the program with, in place of @BASE64@.
    parser.add_argument("--base64", type=pathlib.Path)
    # The page shows its program's first window before the program runs, drawn by this Chromium.
    parser.add_argument("--first-window", action="store_true")
    parser.add_argument("--chromium", default="chromium")
    options = parser.parse_args()

    options.work.mkdir(parents=True, exist_ok=True)
    text_file = options.work / "characters.txt"
    text_file.write_text(characters([options.shell, *options.texts]), encoding="utf-8")
    faces = {}
    rules = []
    for family, weight, face in FACES:
        if face not in faces:
            output = options.work / pathlib.Path(face).with_suffix(".woff2").name
            faces[face] = subset(options.pyftsubset, options.fonts / face, text_file, output)
        rules.append(f'@font-face {{ font-family: "{family}"; font-weight: {weight}; '
                     f'src: url({data_url("font/woff2", faces[face])}) format("woff2") }}')

    # A script ends at the first "</script" in it, whatever stands around it.
    script = re.sub("</(script)", r"<\\/\1", options.script.read_text(encoding="utf-8"),
                    flags=re.IGNORECASE)
    page = options.shell.read_text(encoding="utf-8")
    values = [("ICON", data_url("image/png", options.icon.read_bytes())),
              ("LICENCE", licence(options.licence)),
              ("FONT_FACES", "\n".join(rules)),
              ("SCRIPT", script)]
    if options.program:
        values.append(("PROGRAM", base64.b64encode(deflated(options.program.read_bytes()))
                       .decode("ascii")))
    files = {file.name: data_url(KINDS[file.suffix], file.read_bytes()) for file in options.files}
    values.append(("FILES", json.dumps(files)))
    if options.base64:
        values.append(("BASE64", options.base64.read_text(encoding="utf-8")))
    values += [(picture.name, data_url("image/jpeg", picture.read_bytes()))
               for picture in options.picture]
    for name, value in values:
        page = page.replace(f"@{name}@", value)
    page = page.replace("@POLICY@", policy(page))
    drawn = {"FIRST_WINDOW": "", "FIRST_WINDOW_COLUMNS": "", "FIRST_WINDOW_STYLE": ""}
    if options.first_window:
        without = options.work / "without-first-window.html"
        text = page
        for name in drawn:
            text = text.replace(f"@{name}@", "")
        without.write_text(text, encoding="utf-8")
        drawn = dict(zip(drawn, drawn_first_windows(options.chromium, without)))
    for name, value in drawn.items():
        page = page.replace(f"@{name}@", value)
    options.output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
