#!/usr/bin/env python3
"""HTTPS server for download tests: serves package files from a folder in several ways.

Binds 127.0.0.1 on an ephemeral port and prints the port on the first line of stdout.
Every request is appended to the log file as one JSON line: {"path": ..., "headers": [[k, v]]}.

  /files/NAME                 the file, with its exact Content-Length
  /status/CODE                an answer with that status (204 and 304 without body)
  /cut/NAME                   Content-Length of the whole file, half of it, then the connection closes
  /length/NAME?value=V        the file in chunked framing, with the raw header "Content-Length: V"
  /redirect/N/NAME            302 to /redirect/N-1/NAME, and /redirect/0/NAME to /files/NAME
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import urllib.parse

PIECE = 1 << 20


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        with self.server.log_lock, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "headers": list(self.headers.items())}) + "\n")
        parts = url.path.strip("/").split("/")
        route = {"files": self.send_file, "status": self.send_status, "cut": self.send_cut,
                 "length": self.send_with_length, "redirect": self.send_redirect}.get(parts[0])
        if route is None:
            self.send_status(["status", "404"])
            return
        route(parts, urllib.parse.parse_qs(url.query, keep_blank_values=True))

    def file_bytes(self, name):
        with open(os.path.join(self.server.root, os.path.basename(name)), "rb") as f:
            return f.read()

    def send_file(self, parts, query=None):
        path = os.path.join(self.server.root, os.path.basename(parts[1]))
        size = os.path.getsize(path)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        with open(path, "rb") as f:
            while piece := f.read(PIECE):
                self.wfile.write(piece)

    def send_status(self, parts, query=None):
        code = int(parts[1])
        body = b"" if code in (204, 304) else b"no package here\n"
        self.send_response(code)
        if code not in (204, 304):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_cut(self, parts, query=None):
        data = self.file_bytes(parts[1])
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data[: len(data) // 2])
        self.close_connection = True

    def send_with_length(self, parts, query):
        data = self.file_bytes(parts[1])
        self.send_response(200)
        self.send_header("Content-Length", query.get("value", [""])[0])
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for start in range(0, len(data), 1000):
            piece = data[start : start + 1000]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        self.wfile.write(b"0\r\n\r\n")

    def send_redirect(self, parts, query=None):
        hops, name = int(parts[1]), parts[2]
        target = f"/files/{name}" if hops == 0 else f"/redirect/{hops - 1}/{name}"
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.root = args.root
    server.log_path = args.log
    server.log_lock = threading.Lock()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
