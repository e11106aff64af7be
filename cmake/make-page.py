#!/usr/bin/env python3
"""Makes the program's page: the shell with the program's script, its icon and its fonts inside.

The program's WebAssembly goes into the page deflated, as base64 in place of @PROGRAM@: the page
inflates and compiles it as it reads on (see the shell), and it takes up two thirds of the room
base64 alone would.

The program's files (its pictures and icons) go into the page as data: URLs, in place of @FILES@:
the page shows them as they are, and the program reads them from there.

A page can show its first window before its program runs (--first-window): the page is made
once without it and opened in headless Chromium (cmake/draw-first-window.mjs), where the
program, once it has shown its first window, gives it as a page carries it
(smekhoskopDrawnInAdvance, in src/platform/web/DrawnInAdvance.cpp): its markup without the
names that only the program's own window answers to and without its place, inert, each picture
named by its file; the size of its frame, whether it stands in a column, and the style sheet of
the windows. It is drawn so as its definition draws it, and in a column at the widths of the
phones most used and at the widest a column is, for a phone on its side: the same elements
each time, at other boxes and sizes. The page carries it once, in place of @FIRST_WINDOW@, with
its pictures, and each layout's own boxes and sizes as rules of the style sheet that hold where
the program would lay it out so, in place of @FIRST_WINDOW_STYLE@; where none holds, the page
says it is loading. The program, once running, shows its own window in its place.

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
made. Its text goes into the page. A page that shows its first window before its program runs
carries in its head, in place of @FONT_FACES@, the faces that window's texts are drawn in, and
the others after it, in place of @LATER_FONT_FACES@, for its loader to make ready.

The page is ordered for its first window: its head, the window with its pictures, and then the
rest, the program last. Each placeholder of the shell is filled in one pass.
"""

import argparse
import base64
import hashlib
import html.parser
import json
import pathlib
import re
import subprocess
import urllib.parse
import zlib

# A row of the table of stand-in fonts (src/platform/StandInFonts.inc): the family the windows
# name, the family that stands in for it, the weights the windows draw it in.
STAND_IN = re.compile(r'^\{"([^"]+)", "([^"]+)", "([^"]+)"\},$')


def faces_drawn(table):
    """The faces the windows use, each as (the family the windows name, its weight, the
    Liberation 2 face that stands in for it), in the order of the table of stand-in fonts, where
    the two families drawn with the same face follow each other, so that the page's compression
    finds the second copy of the face in the first."""
    faces = []
    for row in table.read_text(encoding="utf-8").splitlines():
        if found := STAND_IN.match(row):
            family, stand_in, weights = found.groups()
            for weight in weights.split():
                style = "Bold" if weight == "bold" else "Regular"
                faces.append((family, weight, f"{stand_in.replace(' ', '')}-{style}.ttf"))
    assert faces, f"no stand-in fonts in {table}"
    return faces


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
KINDS = {".jpg": "image/jpeg", ".ico": "image/x-icon", ".png": "image/png", ".svg": "image/svg+xml"}


# The scripts the page runs: each of its own, and the program's, which its loader runs from the
# text it is kept in. Their hashes are over their text as it stands between the tags.
SCRIPTS_RUN = re.compile(r'<script(?: type="text/plain" id="smekhoskop-script")?>(.*?)</script>',
                         re.DOTALL)


def hash_source(script):
    """The source of a policy that lets the script run."""
    return f"'sha256-{base64.b64encode(hashlib.sha256(script.encode()).digest()).decode()}'"


def policy(scripts):
    """The page's Content-Security-Policy, for the scripts the page runs (their texts)."""
    sources = " ".join(hash_source(script) for script in scripts)
    # The directives that default-src does not stand for are given their own.
    return ("default-src 'none'; "
            f"script-src 'wasm-unsafe-eval' {sources}; "
            # The program adds its style sheet to the page and places its elements by style
            # attributes in their markup, which no hash can stand for.
            "style-src 'unsafe-inline'; "
            "img-src data:; font-src data:; base-uri 'none'; form-action 'none'")


# A placeholder of a shell: @NAME@, or @file name@ for a picture a hand-written page shows.
PLACEHOLDER = re.compile(r"@([A-Za-z0-9_.-]+)@")


def filled(shell, values):
    """The shell with every placeholder in it given its value, in one pass, and its policy,
    which allows the scripts it then runs, in place of @POLICY@."""
    fill = lambda text: PLACEHOLDER.sub(lambda found: values[found.group(1)], text)
    scripts = [fill(script) for script in SCRIPTS_RUN.findall(shell)]
    return PLACEHOLDER.sub(lambda found: policy(scripts) if found.group(1) == "POLICY"
                           else values[found.group(1)], shell)


def data_url(kind, data):
    return f"data:{kind};base64,{base64.b64encode(data).decode('ascii')}"


def file_url(file):
    """A file as the page carries it: base64, or a vector drawing as its text, without its
    comments and the white space between its elements, which compresses with the page where
    base64 would not. Its spaces, and what would end an attribute, a reference or a percent
    sign, are escaped: the address stands in a srcset, which spaces divide. A drawing fills the
    box it is drawn in, as the picture's file does where the page shrinks the picture to a
    column's size."""
    if file.suffix != ".svg":
        return data_url(KINDS[file.suffix], file.read_bytes())
    text = re.sub(r"<!--.*?-->|<\?xml.*?\?>", "", file.read_text(encoding="utf-8"), flags=re.DOTALL)
    text = text.replace("<svg ", '<svg preserveAspectRatio="none" ', 1)
    text = re.sub(r"\s+", " ", re.sub(r">\s+<", "><", text.strip()))
    return f"data:{KINDS['.svg']}," + urllib.parse.quote(text, safe="/:=;,'.()-_!*~+?@[]")


# An element's start tag in the markup the browser writes out, and an attribute of it.
START_TAG = re.compile(r'<([a-z][a-z0-9]*)((?: [^\s=>]+="[^"]*")*)>')
ATTRIBUTE = re.compile(r' ([^\s=>]+)="([^"]*)"')


def drawn_in_advance(node, modules, chromium, page):
    """The first window as the program gives it to be drawn in advance in headless Chromium
    (cmake/draw-first-window.mjs): as its definition draws it on a desktop's screen, then in a
    column on the phone page at each of PHONE_WIDTHS, and at the program's widest column, for a
    phone on its side, which the first gives."""
    drawer = pathlib.Path(__file__).with_name("draw-first-window.mjs")
    # A phone's scroll bars lie over what they scroll and take no room; headless Chromium's take
    # room unless a page says otherwise.
    phone = page.with_name(f"{page.stem}-phone.html")
    phone.write_text(page.read_text(encoding="utf-8").replace(
        "</head>", "<style>* { scrollbar-width: none }</style>\n</head>", 1), encoding="utf-8")
    asked = {"desktop": {"width": DESKTOP[0], "height": DESKTOP[1]}, "phones": PHONE_WIDTHS,
             "height": DRAWN_HEIGHT}
    drawn = subprocess.run([node, str(drawer), str(page), str(phone), str(modules), chromium],
                           input=json.dumps(asked), check=True, capture_output=True,
                           encoding="utf-8", timeout=180).stdout
    return json.loads(drawn)


def centred(where, width, height):
    """The rule that centres the window drawn in advance, Width pixels wide and Height high (a
    length), in the viewport where the media query Where holds, its left and top edges on whole
    pixels as the program puts them, and never above or left of the viewport."""
    return (f"@media {where} {{ .smekhoskop-drawn section {{ "
            f"left: max(0px, calc((100% - {width}px) / 2)); "
            f"top: max(0px, calc((100% - {height}) / 2)); "
            f"left: max(0px, round(down, (100% - {width}px) / 2, 1px)); "
            f"top: max(0px, round(down, (100% - {height}) / 2, 1px)) }} }}")


def css_blocks(css):
    """The top-level rules of a style sheet without comments, each as its prelude and body."""
    css = re.sub(r"/\*.*?\*/", "", css, flags=re.DOTALL)
    blocks, depth, start = [], 0, 0
    for at, char in enumerate(css):
        if char == "{":
            if depth == 0:
                prelude, opened = css[start:at].strip(), at
            depth += 1
        elif char == "}":
            depth -= 1
            if depth == 0:
                blocks.append((prelude, css[opened + 1:at].strip()))
                start = at + 1
    return blocks


def column_rules(css):
    """The rules of the windows' style sheet that apply to a window in a column, for the window
    drawn in advance: the style sheet knows a column by a class of its window, which the one
    window drawn for every layout cannot carry only where it stands in a column."""
    rules = []
    for prelude, body in css_blocks(css):
        if prelude.startswith("@media"):
            inner = column_rules(body)
            if inner:
                rules.append(f"{prelude} {{ {' '.join(inner)} }}")
        elif ".smekhoskop-column" in prelude:
            rules.append(f"{prelude.replace('.smekhoskop-column', '.smekhoskop-drawn')} "
                         f"{{ {body} }}")
    return rules


def one_window(layouts):
    """The window drawn in advance for every layout, each a (media query, markup, height of the
    client area's rule or None) of the same elements, as one window: what every layout gives
    alike stays in the markup, and each of the elements' declarations that differ goes into a
    rule that holds where the layouts that give it hold. Markup, and the rules."""
    parts = [START_TAG.split(markup) for _, markup, _ in layouts]
    assert all(len(split) == len(parts[0]) for split in parts), "the layouts differ in elements"
    merged = []
    # The declarations that differ, by the layouts they hold in, then by element.
    differing = {}
    for at in range(0, len(parts[0]), 3):
        texts = {split[at] for split in parts}
        assert len(texts) == 1, f"the layouts differ in the text {texts}"
        merged.append(parts[0][at])
        if at + 1 == len(parts[0]):
            break
        names = {split[at + 1] for split in parts}
        assert len(names) == 1, f"the layouts differ in elements: {names}"
        element = at // 3
        attributes = [dict(ATTRIBUTE.findall(split[at + 2])) for split in parts]
        for given in attributes:
            if "class" in given:
                given["class"] = " ".join(name for name in given["class"].split()
                                          if name != "smekhoskop-column")
        styles = [given.pop("style", "") for given in attributes]
        assert all(given == attributes[0] for given in attributes), \
            f"the layouts differ in the attributes of {attributes}"
        declarations = [dict(part.split(": ", 1) for part in style.rstrip(";").split("; ")
                             if part) for style in styles]
        assert all(given.keys() == declarations[0].keys() for given in declarations), \
            f"the layouts style an element with other properties: {styles}"
        if "smekhoskop-client" in attributes[0].get("class", ""):
            for given, (_, _, height) in zip(declarations, layouts):
                if height:
                    given["height"] = height
        inline = []
        for name in declarations[0]:
            values = [given.get(name) for given in declarations]
            if len(set(values)) == 1:
                inline.append(f"{name}: {values[0]}")
                continue
            for value in dict.fromkeys(values):
                holding = tuple(index for index, other in enumerate(values) if other == value)
                differing.setdefault(holding, {}).setdefault(element, []).append(
                    f"{name}: {html.unescape(value)}")
        given = attributes[0]
        if any(element in by_element for by_element in differing.values()):
            given["data-drawn"] = str(element)
        if inline:
            given["style"] = "; ".join(inline)
        merged.append(f"<{names.pop()}" + "".join(f' {name}="{value}"'
                                                  for name, value in given.items()) + ">")
    rules = []
    for holding, by_element in differing.items():
        where = ", ".join(layouts[index][0] for index in holding)
        rules.append(f"@media {where} {{ " + " ".join(
            f'[data-drawn="{element}"] {{ {"; ".join(given)} }}'
            for element, given in by_element.items()) + " }")
    return "".join(merged), rules


def drawn_first_window(node, modules, chromium, page, files):
    """The window the page shows first, as the program gives it in headless Chromium: as its
    definition draws it, and in a column at each of PHONE_WIDTHS and at the widest a column is,
    for a phone on its side, each where the program would show it so. One window for the page's
    body, with its pictures, the page's files it shows (Files, by name), and for its head the
    style sheet of the program's windows with the rules that lay it out for each; and the faces
    its texts are drawn in, as (family, weight)."""
    first, *columns = drawn_in_advance(node, modules, chromium, page)
    assert not first["column"], f"the window does not fit {DESKTOP[0]} × {DESKTOP[1]}"
    upright = first["uprightWidth"]
    width, height = first["frame"]["width"], first["frame"]["height"]
    # As its definition draws it where it fits, and on no phone held upright.
    fits = f"(min-width: {max(width, upright)}px) and (min-height: {height}px)"
    too_small = [f"(min-width: {upright}px) and (max-width: {width - 0.02}px)",
                 f"(min-width: {upright}px) and (max-height: {height - 0.02}px)"]
    layouts = [(fits, first["markup"], None)]
    rules = [centred(fits, width, f"{height}px")]
    # In a column, only on a phone: a screen whose scroll bars take room, a desktop's, lays the
    # column out beside them. Where the column is higher than the viewport, its client area
    # scrolls, as the program's does: under the caption bar, within the border.
    for drawn, asked in zip(columns, PHONE_WIDTHS + [upright]):
        width, height = drawn["frame"]["width"], drawn["frame"]["height"]
        assert drawn["column"] and width == asked, f"the window is not in a column {asked} wide"
        assert height < DRAWN_HEIGHT, f"the column {width} pixels wide is not drawn whole"
        where = [f"(width: {width}px)"] if width < upright else too_small
        where = ", ".join(f"{query} and (pointer: coarse)" for query in where)
        client = drawn["clientHeight"]
        layouts.append((where, drawn["markup"], f"min({client}px, 100vh - {height - client}px)"))
        rules.append(centred(where, width, f"min({height}px, 100%)"))
    markup, differing = one_window(layouts)
    rules += differing
    in_column = ", ".join(where for where, _, _ in layouts[1:])
    rules.append(f"@media {in_column} {{ {' '.join(column_rules(first['style']))} }}")
    # Shown where one of the layouts holds; elsewhere the page says it is loading.
    rules.append(".smekhoskop-drawn { display: none }")
    rules.append(f"@media {', '.join(where for where, _, _ in layouts)} {{ "
                 ".smekhoskop-drawn { display: block } #loading { display: none } }")
    # Its pictures are the page's files, in place from the start.
    shown = {}

    def picture(match):
        attribute, name = match.groups()
        shown[name] = files[name]
        return f'{attribute}="{files[name]}" data-file="{name}"'

    markup = re.sub(r'(src|srcset)="[^"]*" data-file="([^"]+)"', picture, markup)
    window = (f'<div class="smekhoskop-drawn" aria-hidden="true"><div class="smekhoskop">'
              f"{markup}</div></div>")
    used = {tuple(face) for layout in [first, *columns] for face in layout["faces"]}
    return (window, shown, f"{first['style']}\n<style>\n" + "\n".join(rules) + "\n</style>",
            used)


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
    parser.add_argument("--script", type=pathlib.Path, help="the program's script")
    parser.add_argument("--program", type=pathlib.Path, help="the script's WebAssembly")
    parser.add_argument("--output", type=pathlib.Path, required=True)
    parser.add_argument("--icon", type=pathlib.Path, required=True)
    parser.add_argument("--fonts", type=pathlib.Path, required=True)
    parser.add_argument("--stand-ins", type=pathlib.Path, required=True,
                        help="the table of the fonts the windows name and their stand-ins")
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
    # The node that runs cmake/draw-first-window.mjs, and the folder of the puppeteer-core it
    # drives Chromium with.
    parser.add_argument("--node", default="node")
    parser.add_argument("--modules", type=pathlib.Path)
    options = parser.parse_args()

    options.work.mkdir(parents=True, exist_ok=True)
    text_file = options.work / "characters.txt"
    text_file.write_text(characters([options.shell, *options.texts]), encoding="utf-8")
    drawn = faces_drawn(options.stand_ins)
    faces = {}
    for _, _, face in drawn:
        if face not in faces:
            output = options.work / pathlib.Path(face).with_suffix(".woff2").name
            faces[face] = data_url("font/woff2", subset(options.pyftsubset, options.fonts / face,
                                                        text_file, output))

    def font_faces(early):
        """The rules of the faces in the page's style sheet (Early tells which), and the rest
        as (family, weight, data: URL) for its loader to make ready after the first window."""
        rules = [f'@font-face {{ font-family: "{family}"; font-weight: {weight}; '
                 f'src: url({faces[face]}) format("woff2") }}'
                 for family, weight, face in drawn if early(family, weight)]
        later = [[family, weight, faces[face]] for family, weight, face in drawn
                 if not early(family, weight)]
        return {"FONT_FACES": "\n".join(rules), "LATER_FONT_FACES": json.dumps(later)}

    values = {"ICON": file_url(options.icon), "LICENCE": licence(options.licence),
              "FIRST_WINDOW": "", "FIRST_WINDOW_STYLE": "", **font_faces(lambda *_: True)}
    if options.script:
        # A script ends at the first "</script" in it, whatever stands around it.
        values["SCRIPT"] = re.sub("</(script)", r"<\\/\1",
                                  options.script.read_text(encoding="utf-8"), flags=re.IGNORECASE)
    if options.program:
        values["PROGRAM"] = base64.b64encode(deflated(options.program.read_bytes())).decode("ascii")
    if options.base64:
        values["BASE64"] = options.base64.read_text(encoding="utf-8")
    values.update((picture.name, file_url(picture)) for picture in options.picture)
    files = {file.name: file_url(file) for file in options.files}
    values["FILES"] = json.dumps(files)
    shell = options.shell.read_text(encoding="utf-8")
    if options.first_window:
        without = options.work / "without-first-window.html"
        without.write_text(filled(shell, values), encoding="utf-8")
        window, shown, style, used = drawn_first_window(options.node, options.modules,
                                                        options.chromium, without, files)
        # The files the window drawn in advance shows are carried there, once; the faces it does
        # not use come after it.
        values.update(FIRST_WINDOW=window, FIRST_WINDOW_STYLE=style,
                      FILES=json.dumps({name: address for name, address in files.items()
                                        if name not in shown}),
                      **font_faces(lambda family, weight: (family, weight) in used))
    options.output.write_text(filled(shell, values), encoding="utf-8")


if __name__ == "__main__":
    main()
