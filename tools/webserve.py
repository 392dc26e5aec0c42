#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the built page on 127.0.0.1: each file with its type, gzip-compressed when the browser
accepts it (compressed once per file version and kept). The port is reused at once after a
restart; a port that another program holds moves the server to the next free one.

Usage: tools/webserve.py DIR [PORT]   (PORT 8000 by default; -h, --help: this usage)
"""
import argparse
import gzip
import io
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    """Static files with their types, and gzip for those a browser accepts it for."""

    packed = {}  # path -> (mtime, size, gzipped bytes)

    def log_message(self, fmt, *args):
        pass

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().send_head()
        st = os.stat(path)
        got = self.packed.get(path)
        if not got or got[:2] != (st.st_mtime, st.st_size):
            with open(path, "rb") as f:
                got = (st.st_mtime, st.st_size, gzip.compress(f.read(), 9, mtime=0))
            self.packed[path] = got
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(got[2])))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        # What send_head returns GET copies out and HEAD leaves unsent.
        return io.BytesIO(got[2])


def arguments():
    """The folder and the first port from the command line; the usage and exit status 2 for a
    folder that holds no page (no index.html), a port that is no number or a missing folder."""
    parser = argparse.ArgumentParser(
        prog="tools/webserve.py", description="Serves the built page (./web.sh builds it into "
        "build-web/) on 127.0.0.1, gzip-compressed.")
    parser.add_argument("dir", metavar="DIR", help="the folder of the page, with its index.html")
    parser.add_argument("port", metavar="PORT", type=int, nargs="?", default=8000,
                        help="the first port tried (8000 by default); the next free one when "
                        "another program holds it")
    args = parser.parse_args()
    if not os.path.isdir(args.dir):
        parser.error(f"no folder {args.dir}")
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        parser.error(f"no page in {args.dir}: it holds no index.html")
    return args.dir, args.port


def main():
    folder, port = arguments()

    def handler(*args, **kw):
        return Handler(*args, directory=folder, **kw)

    # NOTE: ThreadingHTTPServer sets SO_REUSEADDR, so a port in TIME_WAIT after a restart is
    # taken again; only a port that a running program holds fails to bind.
    for p in range(port, port + 100):
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", p), handler)
            break
        except OSError:
            continue
    else:
        sys.exit(f"webserve: no free port from {port} on")
    print(f"zarn: serving the page at http://127.0.0.1:{p}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
