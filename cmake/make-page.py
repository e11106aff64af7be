#!/usr/bin/env python3
"""Makes the program's page: the shell with the program's script, its icon and its fonts inside.

The program's WebAssembly goes into the page deflated, as base64 in place of @PROGRAM@: the page
inflates and compiles it as it reads on (see the shell), and it takes up two thirds of the room
base64 alone would.

The program's files (its pictures and icons) go into the page as data: URLs, in place of @FILES@:
the page shows them as they are, and the program reads them from there.

A page can show its first window before its program runs: the page is made once without it and
opened in headless Chromium, and the window the program shows there (--first-window) is put
into the page as it was drawn, without its names and its place, inert, in place of
@FIRST_WINDOW@, with its style sheet in place of @FIRST_WINDOW_STYLE@: as its definition draws
it, and in a column at the widths of the phones most used, in place of @FIRST_WINDOW_COLUMNS@. The program, once running, shows
its own window in its place.

The page keeps to itself: its Content-Security-Policy, in place of @POLICY@, lets it fetch, frame,
embed and submit nothing and take no base address; it runs only the scripts it carries, each
allowed by its hash, and compiles its program's WebAssembly; its pictures and fonts are its own
data: URLs, its styles its own style elements and attributes.

The fonts are the Liberation 2 faces that stand in for the ones the windows name, subset to the
characters of the program's texts (every character of the files given with --texts, and
printable ASCII), without hinting, as WOFF2: a few kilobytes each, where the whole faces would
take a hundred. Their name tables keep only the copyright and the licence: the licence reserves
the name Liberation to the fonts as they were made. Its text goes into the page.
"""

import argparse
import base64
import hashlib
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


# The program lays a window out in a column on a viewport narrower than this (UprightWidth in
# src/platform/Column.cpp), and no wider than this where it does not fit (PhoneWidth there).
UPRIGHT_WIDTH = 600

# The widths, in CSS pixels, of the phones most used, held upright: the page carries its first
# window drawn in a column at each. At any other width below UPRIGHT_WIDTH the page waits for
# its program to lay the column out.
PHONE_WIDTHS = [360, 375, 390, 393, 412, 414, 428, 430]

# Taller than any column of a first window: the column is drawn whole, and the page lets its
# client area scroll where the viewport is lower.
DRAWN_HEIGHT = 2000

# In a column the caption bar is as high as its close box (ColumnTapHeight); else 20 pixels.
CAPTION_HEIGHT = {False: 20, True: 44}

# The kinds of the files a page carries, by their endings.
KINDS = {".jpg": "image/jpeg", ".ico": "image/x-icon", ".png": "image/png"}

# What the window drawn in advance loses of the program's: the names its elements answer to,
# which are the program's window's alone.
NAMES = re.compile(r' (?:id|for|name|aria-labelledby|data-[a-z]+)="[^"]*"')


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


def dumped(chromium, window, pages):
    """The documents of the pages given, each with the size of its viewport, as headless
    Chromium has them once their program has shown its first window.

    Headless Chromium makes no window narrower than 500 pixels: each page is opened in a frame
    of its size, and each frame's document is copied into the one dumped once the window is
    shown in every frame."""
    frames = "".join(f'<iframe src="{page.resolve().as_uri()}" width="{width}" height="{height}" '
                     f'style="position: absolute; left: 0; top: 0; border: 0"></iframe>'
                     for page, width, height in pages)
    copy = (f'<!doctype html><body style="margin: 0">{frames}<script>'
            f'const frames = [...document.querySelectorAll("iframe")];'
            f'const copy = setInterval(() => {{'
            f'  const shown = frames.map((frame) =>'
            f'    frame.contentDocument?.getElementById("{window}"));'
            f'  if (shown.some((found) => !found || found.hidden)) return;'
            f'  clearInterval(copy);'
            f'  for (const frame of frames) {{'
            f'    const copied = document.createElement("template");'
            f'    copied.innerHTML = frame.contentDocument.documentElement.outerHTML;'
            f'    document.body.append(copied);'
            f'  }}'
            f'  frames.forEach((frame) => frame.remove());'
            f'}}, 50);</script>')
    with tempfile.TemporaryDirectory() as work:
        wrapper = pathlib.Path(work) / "frames.html"
        wrapper.write_text(copy, encoding="utf-8")
        # Virtual time runs the pages' timers at once; the host rules keep them off the network.
        dump = subprocess.run(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu",
             f"--user-data-dir={work}/profile", "--host-resolver-rules=MAP * ~NOTFOUND",
             "--allow-file-access-from-files",
             f"--window-size={max(w for _, w, _ in pages)},{max(h for _, _, h in pages)}",
             "--virtual-time-budget=20000", "--dump-dom", wrapper.as_uri()],
            check=True, capture_output=True, text=True, timeout=180).stdout
    copies = re.findall(r"<template>(.*?)</template>", dump, re.DOTALL)
    if len(copies) != len(pages):
        raise SystemExit(f"make-page: the page did not show {window} in {chromium}")
    return copies


def drawn_window(dump, window, files, chromium):
    """The window as the program drew it in the dump, without its names and its place, inert;
    whether it stands in a column, and the size of its frame."""
    found = re.search(rf'<section [^>]*id="{window}"[^>]*>.*?</section>', dump, re.DOTALL)
    if not found or ' hidden=""' in found.group(0).split(">", 1)[0]:
        raise SystemExit(f"make-page: the page did not show {window} in {chromium}")
    markup = found.group(0)
    column = "smekhoskop-column" in markup.split(">", 1)[0]
    # The size of the window: its client area, within its border and under its caption bar.
    client = re.search(r'smekhoskop-client" style="width: ?(\d+)px; ?height: ?(\d+)px', markup)
    width, height = int(client.group(1)) + 2, int(client.group(2)) + CAPTION_HEIGHT[column] + 2
    markup = NAMES.sub("", markup)
    # Its pictures come from the page's files, which are in the page once.
    for name, address in files.items():
        markup = markup.replace(f' src="{address}"', f' data-file="{name}"')
    markup = re.sub(r'^<section ([^>]*)style="[^"]*"', r'<section inert \1style="z-index: 1"',
                    markup)
    return markup, column, width, height


def centred(layout, width, height):
    """The rule that centres a window Width pixels wide and Height high (a length) in the
    viewport, its left and top edges on whole pixels as the program puts them, and never above
    or left of the viewport."""
    return (f'[data-drawn="{layout}"] > section {{ '
            f"left: max(0px, calc((100% - {width}px) / 2)); "
            f"top: max(0px, calc((100% - {height}) / 2)); "
            f"left: max(0px, round(down, (100% - {width}px) / 2, 1px)); "
            f"top: max(0px, round(down, (100% - {height}) / 2, 1px)) }}")


def drawn_first_windows(chromium, page, window, files):
    """The window the page shows first, as headless Chromium draws it: as its definition draws
    it, and in a column at each of PHONE_WIDTHS and at UPRIGHT_WIDTH, for a phone on its side.
    Markup for the page's body, as drawn and in columns apart, and for its head: each is shown
    where the program would show it so, and the page's style sheet of its windows comes with
    them."""
    # A phone's scroll bars lie over what they scroll and take no room; headless Chromium's take
    # room unless a page says otherwise.
    phone = page.with_name(f"{page.stem}-phone.html")
    phone.write_text(page.read_text(encoding="utf-8").replace(
        "</head>", "<style>* { scrollbar-width: none }</style>\n</head>", 1), encoding="utf-8")
    dumps = dumped(chromium, window, [(page, 1280, 800)] +
                   [(phone, width, DRAWN_HEIGHT) for width in PHONE_WIDTHS + [UPRIGHT_WIDTH]])
    style = re.search(r'<style id="smekhoskop-style">.*?</style>', dumps[0], re.DOTALL)
    if not style:
        raise SystemExit(f"make-page: the page has no style sheet in {chromium}")
    markup, column, width, height = drawn_window(dumps[0], window, files, chromium)
    assert not column, "the window does not fit 1280 × 800"
    # As its definition draws it where it fits, and on no phone held upright.
    fits = f"(min-width: {max(width, UPRIGHT_WIDTH)}px) and (min-height: {height}px)"
    too_small = [f"(min-width: {UPRIGHT_WIDTH}px) and (max-width: {width - 0.02}px)",
                 f"(min-width: {UPRIGHT_WIDTH}px) and (max-height: {height - 0.02}px)"]
    layouts = [("as-defined", markup, fits)]
    rules = [centred("as-defined", width, f"{height}px")]
    # In a column, only on a phone: a screen whose scroll bars take room, a desktop's, lays the
    # column out beside them. Where the column is higher than the viewport, its client area
    # scrolls, as the program's does.
    for dump in dumps[1:]:
        markup, column, width, height = drawn_window(dump, window, files, chromium)
        assert column, f"the window is not in a column {width} pixels wide"
        layout = str(width)
        where = [f"(width: {width}px)"] if width < UPRIGHT_WIDTH else too_small
        layouts.append((layout, markup, ", ".join(f"{query} and (pointer: coarse)"
                                                  for query in where)))
        caption = CAPTION_HEIGHT[True] + 2
        rules.append(centred(layout, width, f"min({height}px, 100%)"))
        rules.append(f'[data-drawn="{layout}"] .smekhoskop-client {{ '
                     f"height: min({height - caption}px, 100vh - {caption}px) !important }}")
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
    return (drawn[0], columns,
            f"{style.group(0)}\n<style>\n" + "\n".join(rules) + "\n</style>")


def deflated(data):
    """Data deflated without a header, as a page's DecompressionStream("deflate-raw") reads it."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return compressor.compress(data) + compressor.flush()


def characters(texts):
    found = {chr(code) for code in range(0x20, 0x7F)}
    for text in texts:
        found.update(char for char in text.read_text(encoding="utf-8") if ord(char) > 0x7F)
    return "".join(sorted(found))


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
    # The window the page shows before its program runs, drawn by this Chromium.
    parser.add_argument("--first-window")
    parser.add_argument("--chromium", default="chromium")
    options = parser.parse_args()

    options.work.mkdir(parents=True, exist_ok=True)
    text_file = options.work / "characters.txt"
    text_file.write_text(characters(options.texts), encoding="utf-8")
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
        drawn = dict(zip(drawn, drawn_first_windows(options.chromium, without,
                                                     options.first_window, files)))
    for name, value in drawn.items():
        page = page.replace(f"@{name}@", value)
    options.output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
