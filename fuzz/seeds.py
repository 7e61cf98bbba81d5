#!/usr/bin/env python3
"""Seed inputs for the fuzz targets, from issue #1 and the files a build makes, and a few
made by hand: python3 fuzz/seeds.py BUILD OUT writes OUT/<target>/*. The committed corpus is
what libFuzzer keeps of them: BUILD-FUZZ/fuzz/T -merge=1 fuzz/corpus/T OUT/T."""

import pathlib
import re
import struct
import sys

root = pathlib.Path(__file__).resolve().parent.parent
build, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])


def put(target, name, data):
    d = out / target
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data)


# The container's entries by the manifest's slots: the catalogue and the store are 2 and 3.
slots = [int(line.split()[2]) for line in (root / "issue/manifest").read_text().splitlines()
         if line and not line.startswith("#")]
container = (build / "issue-pack/container.bin").read_bytes()
catalogue = container[slots[0]:slots[0] + slots[1]]
store = container[slots[0] + slots[1]:slots[0] + slots[1] + slots[2]]

put("catalogue_fuzz", "issue1", catalogue)
records = catalogue.split(b"\r\n")
put("catalogue_fuzz", "hex-and-sign", b"\r\n".join(
    r[:-6] + b'"C$-1"' if i % 3 == 0 else r[:-6] + b'"R +7"' if i % 3 == 1 else r for i, r in enumerate(records)))
put("catalogue_fuzz", "bad-number", records[0][:-3] + b'x1"\r\n')
put("catalogue_fuzz", "no-quote", records[0][:44] + b" " * 12 + b'P 1"\r\n')

# Articles: the first items of the issue, each with the kinds and lengths of those before it.
kinds = [r[56:57] for r in records if len(r) > 57]
numbers = [int(r[57:].strip(b' "')) for r in records if len(r) > 57]
offset = 0
for item in range(1, 9):
    pictures = sum(1 << (n - 1) for n in range(1, item) if kinds[n - 1] == b"P")
    lengths = b"".join(struct.pack("<h", numbers[n - 1]) for n in range(1, item))
    end = store.index(b"$Cikkeleje", offset) + 12 if kinds[item - 1] != b"P" else offset + 16
    if end - offset < 8000:
        put("article_fuzz", f"item{item}", bytes([item - 1, pictures]) + lengths + store[:end])
    if kinds[item - 1] != b"P":
        offset += numbers[item - 1]
put("article_fuzz", "short-lines", b"\x00\x00" + b"a\rb\n" + b"x" * 80 + b"\n\n$Cikkeleje\r\n")

# Marked-up text: the store's lines with markers, and numbers at the edges of 32 bits.
marked = [l for l in store.split(b"\r\n") if re.search(rb"[\xae\xaf\xf4\xf5]", l)]
put("markup_fuzz", "issue1-lines", b"\n".join(marked[:40]))
put("markup_fuzz", "markers", b"\xf4Fej\xf5 \xae14.sz\xedn\xae$F.x \xaf.le.gif. \xafballra.gif.\n\xae.\xae")
for name, text in [("max", b"2147483647"), ("min", b"-2147483648"), ("over", b"2147483648"),
                   ("hex", b"$FFFFFFFF"), ("neghex", b"-$7fffffff"), ("sign", b"+-1")]:
    put("markup_fuzz", "number-" + name, text)

put("text_input_fuzz", "hungarian", "árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP".encode())
put("text_input_fuzz", "symbols", "╔═╗ ░▒▓ €✓ 😀 ß ñ".encode())
put("text_input_fuzz", "malformed", b"ab\xc3\x28cd\xe2\x82\xf0\x9f\x98")

# ZV_SET.INI as the program writes it, and edited by hand.
header = "A Zendavor egyedi beállításai: \r\n\r\n".encode("cp437")
labels = ["Normál szöveg szine   {0-255} = ", "Kiemelt szöveg szine  {0-255} = ",
          "Inverz keret & háttér {0-255} = ", "Hangerô               {0-64}  = "]


def ini(values):
    return header + b"".join(l.encode("cp437") + v + b".\r\n" for l, v in zip(labels, values))


put("preferences_fuzz", "written", ini([b"254", b"246", b"109", b"64"]))
put("preferences_fuzz", "edited", ini([b" $FF", b"-1", b"1234567", b"300"]))
put("preferences_fuzz", "short", ini([b"1", b"2", b"", b""])[:-40])

for f in (root / "issue/sfx").iterdir():
    put("effects_fuzz", f.name, f.read_bytes())
put("effects_fuzz", "one-byte", b"\x80")

for f in sorted((root / "issue/art").glob("*.gif")):
    if f.stat().st_size < 16000:
        put("gif_fuzz", f.name, f.read_bytes())
for f in sorted((root / "issue/music").glob("*.[ms][o3][dm]")):
    put("module_header_fuzz", f.name, f.read_bytes())
for f in (build / "fonts").glob("*.chr"):
    put("stroke_font_fuzz", f.name, f.read_bytes())
put("bgi_driver_fuzz", "svga256.bgi", (build / "resources/svga256.bgi").read_bytes())

# ZV.CFG: No Sound, a Sound Blaster at 44100 Hz 16-bit stereo, a GUS, a bad device.
for name, cfg in [("nosound", "04 00 01 00 FF FF FF FF FF FF 44 AC 00 00"),
                  ("sb16", "03 00 FF FF FF FF FF FF FF FF 44 AC 0A 00"),
                  ("gus", "01 00 FF FF FF FF FF FF FF FF 22 56 02 00"),
                  ("device9", "09 00 FF FF FF FF FF FF FF FF 11 2B 01 00")]:
    put("sound_config_fuzz", name, bytes.fromhex(cfg))

# The program file with a small container: sizes and file states as resources_fuzz reads them.
program = bytes(range(256)) * 3
put("resources_fuzz", "all-missing", bytes([5, 64, 0, 100, 0, 1, 0, 200, 0, 63, 0, 0, 0]) + program)
put("resources_fuzz", "mixed", bytes([5, 64, 6, 100, 1, 1, 2, 200, 3, 63, 5, 10, 0]) + program)
put("resources_fuzz", "read-only", bytes([2, 70, 4, 70, 0]) + program[:200])
put("resources_fuzz", "too-short", bytes([1, 200, 0]) + program[:100])
