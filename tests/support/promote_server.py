#!/usr/bin/env python3
"""A loopback HTTPS server for the promotion banner's tests, honest or hostile.

    promote_server.py DIR SCENARIO [--cert good|othername|expired]

Makes a test certificate authority and server certificates in DIR (once; tests trust DIR/ca.pem),
listens on 127.0.0.1 at a free port, prints the port on the first line of stdout and serves until
its stdin closes. SCENARIO chooses what the list address answers (see LISTS and the handler); the
pictures under /banners/, /notimage/, /bigpixels/ and /bigbody/ are always there. Every request's
path is appended to DIR/requests-PORT.log, so a test can tell what the game asked for."""
import argparse
import json
import os
import ssl
import struct
import subprocess
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LIST_PATH = "/AppPromote/Tarvino/AppConfig.json"
STORE = "https://store.example/apps/details?id=org.example.letters&hl=en"
APPLE_STORE = "https://apps.example/app/letters/id123"


def png(width, height, rgb):
    """A plain RGB picture of one colour."""
    row = b"\x00" + bytes(rgb) * width
    raw = zlib.compress(row * height)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")


def png_claiming(width, height):
    """A PNG signature and header claiming a huge picture, with almost nothing behind it."""
    good = png(1, 1, (0, 0, 0))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    ihdr = struct.pack(">I", 13) + b"IHDR" + header + struct.pack(">I", zlib.crc32(b"IHDR" + header))
    return good[:8] + ihdr + good[33:]


# The banner in two sizes, each of one colour so a test can tell which one is on screen.
PICTURES = {
    "/banners/2x/banner.png": png(200, 80, (230, 40, 40)),
    "/banners/4x/banner.png": png(400, 160, (40, 40, 230)),
    "/banners/2x/other.png": png(200, 80, (40, 200, 40)),
    "/notimage/2x/banner.png": b"<html><body>not a picture</body></html>",
    "/bigpixels/2x/banner.png": png_claiming(30000, 30000),
}
BIG_BODY_BYTES = 3 * 1024 * 1024  # past the picture's cap


def entry(base, name="banner.png", store=STORE, **extra):
    e = {"Text": "Letters", "ImgUrl": base, "ImgName": name, "GoogleStoreUrl": store,
         "AppleStoreUrl": APPLE_STORE}
    e.update(extra)
    return e


def lists(origin):
    """The list body of each scenario that answers with a list."""
    banners = origin + "/banners/"
    return {
        "good": {"ListApp": [entry(banners)]},
        "noslash": {"ListApp": [entry(origin + "/banners")]},
        "notimage": {"ListApp": [entry(origin + "/notimage/")]},
        "bigpixels": {"ListApp": [entry(origin + "/bigpixels/")]},
        "bigbody": {"ListApp": [entry(origin + "/bigbody/")]},
        "missingpicture": {"ListApp": [entry(origin + "/nothing/")]},
        "listapp-object": {"ListApp": entry(banners)},
        "listapp-missing": {"Apps": [entry(banners)]},
        "listapp-empty": {"ListApp": []},
        "lacking-keys": {"ListApp": [
            {"Text": "no picture", "GoogleStoreUrl": STORE},
            {"ImgUrl": banners, "ImgName": "banner.png"},
            {"ImgUrl": banners, "GoogleStoreUrl": STORE, "ImgName": 7},
            "not an entry", None, 3,
        ]},
        "store-javascript": {"ListApp": [entry(banners, store="javascript:alert(document.cookie)")]},
        "store-file": {"ListApp": [entry(banners, store="file:///etc/passwd")]},
        "store-http": {"ListApp": [entry(banners, store="http://store.example/apps/letters")]},
        "store-shell": {"ListApp": [entry(banners, store="https://store.example/a;touch${IFS}/tmp/x")]},
        "store-subshell": {"ListApp": [entry(banners, store="https://store.example/$(reboot)")]},
        "store-quote": {"ListApp": [entry(banners, store="https://store.example/a' -e 'x")]},
        "picture-http": {"ListApp": [entry("http://127.0.0.1:1/banners/")]},
        "picture-file": {"ListApp": [entry("file:///etc/")]},
        "picture-name-escapes": {"ListApp": [entry(banners, name="../../AppPromote/Tarvino/AppConfig.json")]},
    }


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, kind="application/octet-stream", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        server = self.server
        with open(server.request_log, "a") as log:
            log.write(self.path + "\n")
        scenario = server.scenario
        try:
            if self.path == LIST_PATH:
                self.answer_list(scenario)
            elif self.path == "/redirected" + LIST_PATH:
                self.send(200, json.dumps(server.lists["good"]).encode(), "application/json")
            elif self.path in PICTURES:
                self.send(200, PICTURES[self.path], "image/png")
            elif self.path == "/bigbody/2x/banner.png":
                self.stream(BIG_BODY_BYTES, declare=False)
            else:
                self.send(404, b"not here", "text/plain")
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass  # the client hung up, as it should on a hostile answer

    def answer_list(self, scenario):
        origin = self.server.origin
        if scenario in self.server.lists:
            self.send(200, json.dumps(self.server.lists[scenario]).encode(), "application/json")
        elif scenario == "notjson":
            self.send(200, b"<html>this is not { json", "application/json")
        elif scenario == "empty":
            self.send(200, b"", "application/json")
        elif scenario == "notfound":
            self.send(404, json.dumps(self.server.lists["good"]).encode(), "application/json")
        elif scenario == "redirect-https":
            self.send(302, b"", headers=[("Location", origin + "/redirected" + LIST_PATH)])
        elif scenario == "redirect-http":
            self.send(302, b"", headers=[("Location", origin.replace("https:", "http:") + "/redirected"
                                           + LIST_PATH)])
        elif scenario == "redirect-file":
            self.send(302, b"", headers=[("Location", "file:///etc/passwd")])
        elif scenario == "huge-declared":
            self.stream(100 * 1024 * 1024, declare=True)
        elif scenario == "huge":
            self.stream(100 * 1024 * 1024, declare=False)
        elif scenario == "trickle":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Connection", "close")
            self.end_headers()
            good = json.dumps(self.server.lists["good"]).encode()
            for i in range(len(good)):
                self.wfile.write(good[i:i + 1])
                self.wfile.flush()
                time.sleep(1.0)
        else:
            self.send(500, b"unknown scenario", "text/plain")

    def stream(self, total, declare):
        """`total` bytes of JSON-looking filler, with or without a Content-Length saying so."""
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if declare:
            self.send_header("Content-Length", str(total))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        block = b" " * (1024 * 1024)
        sent = 0
        while sent < total:
            self.wfile.write(block)
            sent += len(block)


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """A test CA and three server certificates it signed: the right name, another name, expired."""
    if os.path.exists(os.path.join(folder, "ready")):
        return
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    p = lambda name: os.path.join(folder, name)  # noqa: E731
    run(["openssl", "req", "-x509", *ec, "-keyout", p("ca.key"), "-out", p("ca.pem"), "-days", "2",
         "-subj", "/CN=Quibo test CA"])
    names = {"good": "IP:127.0.0.1,DNS:localhost", "othername": "DNS:other.example",
             "expired": "IP:127.0.0.1,DNS:localhost"}
    for kind, alt in names.items():
        with open(p(kind + ".ext"), "w") as f:
            f.write("subjectAltName=" + alt + "\n")
        run(["openssl", "req", *ec, "-keyout", p(kind + ".key"), "-out", p(kind + ".csr"),
             "-subj", "/CN=" + kind])
        # A negative lifetime ends before it begins: already expired when made.
        days = "-1" if kind == "expired" else "2"
        run(["openssl", "x509", "-req", "-in", p(kind + ".csr"), "-CA", p("ca.pem"), "-CAkey",
             p("ca.key"), "-CAcreateserial", "-out", p(kind + ".pem"), "-days", days, "-extfile",
             p(kind + ".ext")])
    with open(p("ready"), "w"):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("scenario")
    parser.add_argument("--cert", default="good", choices=["good", "othername", "expired"])
    args = parser.parse_args()
    make_certificates(args.folder)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(args.folder, args.cert + ".pem"),
                            os.path.join(args.folder, args.cert + ".key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    server.scenario = args.scenario
    server.origin = "https://127.0.0.1:%d" % port
    server.lists = lists(server.origin)
    server.request_log = os.path.join(args.folder, "requests-%d.log" % port)
    open(server.request_log, "w").close()

    # The test that started us holds our stdin: when it ends, so do we.
    def watch():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    print(port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
