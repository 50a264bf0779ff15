"""The local page server on the test build's start address (127.0.0.1:27810), for the end-to-end
cases and the start-up benchmark.

It serves pages by path (the query is ignored): bytes are an HTML page; a function is called in
the request's own thread with the query (each name with its first value) and its bytes are a
plain-text answer; a Reply, given or returned by a function, is answered as it says. What a page
posts to /results is read as JSON and put on the results queue. Other targets get 404; no answer
may be cached.
"""
import http.server
import json
import queue
import threading
import urllib.parse

PAGE_PORT = 27810
RESULTS_PATH = "/results"


class Reply:
    """An answer with a status, headers and a body of its own."""

    def __init__(self, body=b"", content_type="text/html; charset=utf-8", status=200, headers=None):
        self.body = body
        self.content_type = content_type
        self.status = status
        self.headers = headers or {}


class PageServer(http.server.ThreadingHTTPServer):
    def __init__(self, pages):
        super().__init__(("127.0.0.1", PAGE_PORT), PageHandler)
        self.pages = pages
        self.results = queue.Queue()

    def start(self):
        threading.Thread(target=self.serve_forever, daemon=True).start()
        return self

    def stop(self):
        self.shutdown()
        self.server_close()


class PageHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        target = urllib.parse.urlsplit(self.path)
        page = self.server.pages.get(target.path)
        if page is None:
            self.send_error(404)
            return
        if callable(page):
            query = urllib.parse.parse_qs(target.query)
            page = page({name: values[0] for name, values in query.items()})
            if not isinstance(page, Reply):
                page = Reply(page, "text/plain")
        elif not isinstance(page, Reply):
            page = Reply(page)
        self.answer(page.body, page.content_type, page.status, page.headers)

    def do_POST(self):
        if self.path != RESULTS_PATH:
            self.send_error(404)
            return
        length = int(self.headers.get("Content-Length", "0"))
        self.server.results.put(json.loads(self.rfile.read(length)))
        self.send_response(204)
        self.end_headers()

    def answer(self, body, content_type, status=200, headers=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass
