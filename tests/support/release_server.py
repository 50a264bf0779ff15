#!/usr/bin/env python3
"""A small configurable HTTP(S) server for tests and benchmarks of the updater: release manifests,
packages, status codes, redirect chains, slow, chunked and cut-off answers, and a log of every
request.

Usage:
  release_server.py [--host 127.0.0.1] [--port 0] [--cert server.pem --key server.key]
                    [--routes routes.json] [--route PATH=STATUS[:BODY_FILE]]... [--log FILE]
  release_server.py --proxy [--log FILE]

The first line on standard output is the port the server listens on.

Routes file: a JSON list (or {"routes": [...]}) of objects, read again for every request so a
test can change it while the server runs:
  path      request target to answer: "/latest.json" or with its query "/m?v=1.2.1"; a route
            whose path has no query also answers that path with any query
  status    status code (200; 302 when "redirect" is given)
  headers   extra header fields, {"Name": "value"}
  body      body text            | json  any JSON value, sent serialised
  body_file file whose bytes are the body, sent in pieces as it is read
  redirect  Location of a redirect answer
  delay     seconds to wait before answering
  cut_off   send only this many body bytes, keep the full Content-Length, then close
  chunked   true: the body in chunked framing, without a Content-Length of its own (the route's
            headers may still name one)
  endless   true: the body repeated without end in chunked framing, until the client goes
  drop      true: close the connection without answering
  raw       text sent as the whole reply in place of an HTTP answer, one byte per character
            (U+0000 to U+00FF), then the connection is closed
Built in: /redirect/N/REST answers with N redirects in a row, the last one to /REST.
Unknown targets get 404. Every request is appended to the log file as one JSON line:
{"method": ..., "target": ..., "headers": {...}, "fields": [[name, value], ...]}, where "fields"
holds every header field in order, repeated names included.

With --proxy the program is an HTTP proxy that tunnels CONNECT requests (and logs them).
"""

import argparse
import http.server
import json
import os
import re
import select
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

REDIRECT_CHAIN = re.compile(r"^/redirect/(\d+)/(.*)$")
TUNNEL_BUFFER = 65536
BODY_PIECE = 1 << 20


class RequestLog:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()

    def write(self, method, target, headers):
        if not self.path:
            return
        entry = {"method": method, "target": target, "headers": dict(headers.items()),
                 "fields": list(headers.items())}
        with self.lock, open(self.path, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")


def load_routes(routes_file, command_line_routes):
    routes = list(command_line_routes)
    if routes_file:
        with open(routes_file, encoding="utf-8") as source:
            loaded = json.load(source)
        routes.extend(loaded["routes"] if isinstance(loaded, dict) else loaded)
    return routes


def parse_route_argument(text):
    path, _, answer = text.partition("=")
    status, _, body_file = answer.partition(":")
    route = {"path": path, "status": int(status or "200")}
    if body_file:
        route["body_file"] = body_file
    return route


def find_route(routes, target):
    path = urllib.parse.urlsplit(target).path
    for route in routes:
        if route.get("path") == target:
            return route
    for route in routes:
        if "?" not in route.get("path", "") and route.get("path") == path:
            return route
    return None


def file_pieces(path):
    with open(path, "rb") as source:
        while piece := source.read(BODY_PIECE):
            yield piece


def route_body(route):
    """The length of the route's body and the body in pieces."""
    if "body_file" in route:
        return os.path.getsize(route["body_file"]), file_pieces(route["body_file"])
    if "json" in route:
        data = json.dumps(route["json"]).encode("utf-8")
    else:
        data = route.get("body", "").encode("utf-8")
    return len(data), [data]


def first_bytes(pieces, count):
    for piece in pieces:
        if count <= 0:
            return
        yield piece[:count]
        count -= len(piece)


def repeated_without_end(data):
    data = data or b" "
    piece = data * max(1, BODY_PIECE // max(1, len(data)))
    while True:
        yield piece


class ReleaseHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def answer(self, send_body):
        self.server.request_log.write(self.command, self.path, self.headers)
        chain = REDIRECT_CHAIN.match(urllib.parse.urlsplit(self.path).path)
        if chain:
            remaining = int(chain.group(1))
            rest = chain.group(2)
            location = f"/redirect/{remaining - 1}/{rest}" if remaining > 1 else f"/{rest}"
            self.send(302, {"Location": location}, {}, send_body)
            return
        route = find_route(load_routes(self.server.routes_file, self.server.command_line_routes),
                           self.path)
        if route is None:
            self.send(404, {}, {}, send_body)
            return
        time.sleep(float(route.get("delay", 0)))
        if route.get("drop"):
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if "raw" in route:
            self.wfile.write(route["raw"].encode("latin-1"))
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        headers = dict(route.get("headers", {}))
        status = int(route.get("status", 302 if "redirect" in route else 200))
        if "redirect" in route:
            headers["Location"] = route["redirect"]
        self.send(status, headers, route, send_body)

    def send(self, status, headers, route, send_body):
        length, pieces = route_body(route)
        cut_off = route.get("cut_off")
        endless = route.get("endless", False)
        chunked = route.get("chunked", False) or endless
        has_body = status != 204 and status != 304
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        if has_body and chunked:
            self.send_header("Transfer-Encoding", "chunked")
        elif has_body:
            self.send_header("Content-Length", str(length))
        if cut_off is not None:
            self.send_header("Connection", "close")
        self.end_headers()
        if not send_body or not has_body:
            return
        if endless:
            pieces = repeated_without_end(b"".join(pieces))
        if cut_off is not None:
            pieces = first_bytes(pieces, int(cut_off))
        for piece in filter(None, pieces):
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece) if chunked else piece)
        if chunked and cut_off is None:
            self.wfile.write(b"0\r\n\r\n")
        if cut_off is None:
            return
        self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(socket.SHUT_RDWR)


class TunnelHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_CONNECT(self):
        self.server.request_log.write(self.command, self.path, self.headers)
        host, _, port = self.path.rpartition(":")
        try:
            upstream = socket.create_connection((host.strip("[]"), int(port)))
        except OSError:
            self.send_response(502)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200, "Connection Established")
        self.end_headers()
        self.close_connection = True
        relay(self.connection, upstream)

    def do_GET(self):
        self.server.request_log.write(self.command, self.path, self.headers)
        self.send_response(405)
        self.send_header("Content-Length", "0")
        self.end_headers()


def relay(client, upstream):
    sockets = [client, upstream]
    with upstream:
        while True:
            readable, _, _ = select.select(sockets, [], [])
            for source in readable:
                data = source.recv(TUNNEL_BUFFER)
                if not data:
                    return
                (upstream if source is client else client).sendall(data)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, handler, tls_context):
        super().__init__(address, handler)
        self.tls_context = tls_context

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the connection's own thread, so a stuck client blocks no one.
        if self.tls_context is not None:
            request = self.tls_context.wrap_socket(request, server_side=True)
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        # Clients that refuse the certificate or break off are part of the tests.
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--routes")
    parser.add_argument("--route", action="append", default=[], type=parse_route_argument)
    parser.add_argument("--log")
    parser.add_argument("--proxy", action="store_true")
    options = parser.parse_args()

    tls_context = None
    if options.cert:
        tls_context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls_context.load_cert_chain(options.cert, options.key)

    handler = TunnelHandler if options.proxy else ReleaseHandler
    server = Server((options.host, options.port), handler, tls_context)
    server.request_log = RequestLog(options.log)
    server.routes_file = options.routes
    server.command_line_routes = options.route
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
