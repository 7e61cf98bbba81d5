#!/usr/bin/env python3
"""Makes the page's program file: the WebAssembly module with the issue's container behind it,
carried as the module's last section (a custom section named "zv-container"), so the file
is still a valid module and the container ends where the file ends, as in the native program.
   web-program-file.py zv.wasm container.bin zedo#1.exe"""
import os
import sys


def leb128(n):
    out = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        if n:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    wasm_path, container_path, out_path = sys.argv[1:]
    with open(wasm_path, "rb") as f:
        wasm = f.read()
    if wasm[:4] != b"\0asm":
        sys.exit(f"{wasm_path} is not a WebAssembly module")
    with open(container_path, "rb") as f:
        container = f.read()
    name = b"zv-container"
    body = leb128(len(name)) + name + container
    partial = out_path + ".part"
    with open(partial, "wb") as f:
        f.write(wasm + b"\0" + leb128(len(body)) + body)
    os.replace(partial, out_path)


if __name__ == "__main__":
    main()
