#!/usr/bin/env python3
"""Serves the deployable page (build-web/dist) on the local machine: a file is sent as its
precompressed .br or .gz beside it when the browser accepts that encoding, with the original's
type, and a reload asks only whether files changed (If-Modified-Since).
   web-serve.py <dist folder> [port]"""
import email.utils
import http.server
import os
import sys
import urllib.parse

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".js": "text/javascript", ".wasm": "application/wasm", ".exe": "application/wasm",
                             ".html": "text/html; charset=utf-8", ".webmanifest": "application/manifest+json"})

    def log_message(self, *args):
        if os.environ.get("ZV_SERVE_LOG"):
            super().log_message(*args)

    def send_head(self):
        path = self.translate_path(urllib.parse.urlsplit(self.path).path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = path, None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                sent, encoding = path + suffix, name
                break
        stat = os.stat(path)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        f = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


def server(directory, port=0, host="127.0.0.1"):
    """A server of `directory` (for those who start it from Python, as the browser test does)."""
    handler = lambda *a, **k: Handler(*a, directory=directory, **k)  # noqa: E731
    return http.server.ThreadingHTTPServer((host, port), handler)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    directory = sys.argv[1]
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit(f"{directory} holds no index.html: make web first")
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    httpd = server(directory, port)
    print(f"Serving the magazine at http://localhost:{httpd.server_address[1]}/")
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
