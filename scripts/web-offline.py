#!/usr/bin/python3
"""The service worker of the page: web/sw.js with the build's version (a hash of the page's
files as built) and the list of those files written in.
   web-offline.py <sw.js template> <web build directory> <page file>..."""
import hashlib
import json
import os
import sys
import urllib.parse


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    template, build, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(build, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    # As the page asks for them: "zedo#1.exe" is fetched as zedo%231.exe; "./" is the page too.
    urls = ["./"] + [urllib.parse.quote(name) for name in files]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@ZV_BUILD_VERSION@", digest.hexdigest()[:16]).replace("@ZV_PAGE_FILES@", json.dumps(urls))
    out = os.path.join(build, "sw.js")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
