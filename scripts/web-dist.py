#!/usr/bin/env python3
"""Makes the deployable page: the page's files alone in one folder, each also compressed (.gz,
and .br when Debian's brotli is at hand) for a server that sends what the browser accepts, and
the favicon from the program's icon. PNGs are compressed already and are sent as they are.
   web-dist.py <dist folder> <favicon PNG> <file>..."""
import gzip
import os
import shutil
import subprocess
import sys

KEPT_AS_THEY_ARE = (".png",)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    partial = path + ".part"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, path)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    dist, favicon, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    if not os.path.isfile(favicon):
        sys.exit(f"{favicon} is missing: the native build makes the icon (make build)")
    os.makedirs(dist, exist_ok=True)
    brotli = shutil.which("brotli")
    wanted = set()
    for source, name in [(f, os.path.basename(f)) for f in files] + [(favicon, "favicon.png")]:
        with open(source, "rb") as f:
            data = f.read()
        target = os.path.join(dist, name)
        write_if_changed(target, data)
        wanted.add(name)
        if name.endswith(KEPT_AS_THEY_ARE):
            continue
        # mtime 0: the same input gives the same bytes.
        write_if_changed(target + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
        wanted.add(name + ".gz")
        if brotli:
            packed = subprocess.run([brotli, "-c", "-q", "11", source], check=True, capture_output=True).stdout
            write_if_changed(target + ".br", packed)
            wanted.add(name + ".br")
    # Only the page's files: what an earlier build left and is no longer part of it goes.
    for name in os.listdir(dist):
        if name not in wanted:
            os.remove(os.path.join(dist, name))


if __name__ == "__main__":
    main()
