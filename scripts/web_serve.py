#!/usr/bin/env python3
"""Serves the web page of build-web/ on 127.0.0.1, sending the copy the
build compressed ahead of time (NAME.br, NAME.gz) to a browser that
accepts it, with the file's own type: nothing is compressed per request.

    web_serve.py FOLDER PORT
"""
import functools
import http.server
import os
import sys

# The ones the build makes, best first; the browser's q-values are not weighed.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})

    def accepted(self):
        offered = self.headers.get("Accept-Encoding", "")
        return {part.split(";")[0].strip().lower() for part in offered.split(",")}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path) and not path.endswith((".br", ".gz")):
            accepted = self.accepted()
            for encoding, suffix in ENCODINGS:
                if encoding in accepted and os.path.isfile(path + suffix) and \
                        os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                    return self.send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def send_encoded(self, path, encoded, encoding):
        f = open(encoded, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
        self.end_headers()
        return f


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    handler = functools.partial(PageHandler, directory=argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", int(argv[2])), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
