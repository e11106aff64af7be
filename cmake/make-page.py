#!/usr/bin/env python3
"""Makes the program's page: the shell with the program's script, its icon and its fonts inside.

The program's WebAssembly goes into the page deflated, as base64 in place of @PROGRAM@: the page
inflates and compiles it as it reads on (see the shell), and it takes up two thirds of the room
base64 alone would.

The fonts are the Liberation 2 faces that stand in for the ones the windows name, subset to the
characters of the program's texts (every character of the files given with --texts, and
printable ASCII), without hinting, as WOFF2: a few kilobytes each, where the whole faces would
take a hundred. Their name tables keep only the copyright and the licence: the licence reserves
the name Liberation to the fonts as they were made. Its text goes into the page.
"""

import argparse
import base64
import pathlib
import re
import subprocess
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


def data_url(kind, data):
    return f"data:{kind};base64,{base64.b64encode(data).decode('ascii')}"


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
    values += [(picture.name, data_url("image/jpeg", picture.read_bytes()))
               for picture in options.picture]
    for name, value in values:
        page = page.replace(f"@{name}@", value)
    options.output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
