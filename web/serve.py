#!/usr/bin/env python3
"""Serves the built page as static files, on the loopback address only.

A file that has a brotli or a gzip copy beside it (toyswap.wasm.br, toyswap.wasm.gz) is
sent compressed to a browser that accepts it, brotli first, so the page's transfer is what a web server with precompressed files
would send. Every answer asks the browser to check back before reusing its copy (a
reload after a rebuild gets the new game), and answers 304 when nothing changed.

  web/serve.py SITE_DIR [--port 8080] [--host 127.0.0.1] [--until-stdin-closes]
                        [--cert CERT.pem --key KEY.pem]

With --cert and --key it serves HTTPS (scripts/web --lan makes a certificate of its own and
listens on every address, so that a phone on the same network can play).

With --until-stdin-closes the server stops when its standard input ends, so a test that
starts it cannot leave it running, however the test ends.
"""

import argparse
import email.utils
import functools
import http.server
import os
import ssl
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    # HTTP/1.1: a browser keeps one connection for the page's files (every answer says its
    # length).
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)

    def send_head(self):
        # translate_path keeps every request inside the site folder.
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to "name/"
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".gz", ".br")):
            self.send_error(404, "not found")
            return None
        accepted = [e.split(";", 1)[0].strip()
                    for e in self.headers.get("Accept-Encoding", "").split(",")]
        body_path, encoding = path, None
        for suffix, name in ((".br", "br"), (".gz", "gzip")):
            if name in accepted and os.path.isfile(path + suffix):
                body_path, encoding = path + suffix, name
                break
        stat = os.stat(body_path)
        last_modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Last-Modified", last_modified)
                    self.send_header("Cache-Control", "no-cache")
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        body = open(body_path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", last_modified)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        return body


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--until-stdin-closes", action="store_true")
    parser.add_argument("--cert", help="serve HTTPS with this certificate (PEM)")
    parser.add_argument("--key", help="the certificate's private key (PEM)")
    args = parser.parse_args()
    if bool(args.cert) != bool(args.key):
        sys.exit("serve: --cert and --key go together")
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve: {args.site} holds no index.html (build the page with scripts/web --build)")
    handler = functools.partial(Handler, directory=args.site)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    server.verbose = args.verbose
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    print(f"serve: the game is at {scheme}://{args.host}:{server.server_address[1]}/", flush=True)
    if args.until_stdin_closes:
        def watch():
            sys.stdin.buffer.read()
            server.shutdown()
        threading.Thread(target=watch, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
