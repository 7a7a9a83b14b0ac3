#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 with the types a web build needs (WebAssembly, the manifest),
no caching (a new build shows at the next reload; the service worker keeps the offline copy),
the build's pre-compressed files (X.br or X.gz beside X, made by scripts/web/precompress.py) to
a browser that accepts their encoding, and with --isolated the headers that make the page
cross-origin isolated."""
import argparse
import email.utils
import functools
import http.server
import os


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }
    isolated = False
    # The encodings a file may have beside it, the better first.
    precompressed = (("br", ".br"), ("gzip", ".gz"))

    def accepted_encodings(self):
        """The encodings the request's Accept-Encoding allows (a q of 0 refuses one)."""
        accepted = set()
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.strip().partition(";")
            q = params.strip()
            try:
                refused = q.startswith("q=") and float(q[2:]) == 0
            except ValueError:  # a malformed weight: as if the encoding were not named
                refused = True
            if name and not refused:
                accepted.add(name.strip().lower())
        return accepted

    def send_head(self):
        path = self.translate_path(self.path)
        self.varies = False
        if os.path.isfile(path):
            variants = [(e, path + s) for e, s in self.precompressed if os.path.isfile(path + s)]
            self.varies = bool(variants)
            accepted = self.accepted_encodings()
            for encoding, variant in variants:
                if encoding in accepted or "*" in accepted:
                    return self.send_variant(path, variant, encoding)
        return super().send_head()

    def send_variant(self, path, variant, encoding):
        """The pre-compressed file, under the type of the file it stands for."""
        f = open(variant, "rb")
        stat = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        return f

    def end_headers(self):
        if getattr(self, "varies", False):
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):  # one quiet line per failed request only
        if len(args) > 1 and str(args[1]).startswith(("4", "5")):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--isolated", action="store_true")
    options = parser.parse_args()
    Handler.isolated = options.isolated
    handler = functools.partial(Handler, directory=options.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
