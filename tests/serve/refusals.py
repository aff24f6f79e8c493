#!/usr/bin/env python3
"""Requests that serve must refuse, sent as raw bytes to the real server on loopback, each checked
against the status it must answer; then the limits: a stalled request and an idle connection are
closed by the timeouts, and connections past the limit wait until one ends.
Usage: refusals.py PORT LISTED_SHA256 FILE_OF_IT"""
import socket
import sys
import threading
import time

port, listed, listed_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = []


def connect():
    return socket.create_connection(("127.0.0.1", port), timeout=30)


def exchange(data):
    """The server's whole answer to the bytes, until it closes or goes quiet."""
    with connect() as s:
        s.sendall(data)
        s.settimeout(2)
        answer = b""
        try:
            while True:
                piece = s.recv(65536)
                if not piece:
                    break
                answer += piece
        except (socket.timeout, ConnectionResetError):
            pass
        return answer


def status_of(answer):
    line = answer.split(b"\r\n", 1)[0].split(b" ")
    return int(line[1]) if len(line) > 1 and line[1].isdigit() else None


def request(method, target, headers=b"", body=b""):
    return (method + b" " + target + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers +
            b"\r\n" + body)


def check(name, ok, said):
    print(("ok    " if ok else "FAIL  ") + name + ": " + said)
    if not ok:
        failures.append(name)


sha = listed.encode()
other = b"0" * 64
cases = [
    ("root", request(b"GET", b"/"), 404),
    ("files folder", request(b"GET", b"/files/"), 404),
    ("dot-dot before the index", request(b"GET", b"/files/../index.json"), 404),
    ("dot-dot out of the root", request(b"GET", b"/../../etc/passwd"), 404),
    ("encoded dot-dot", request(b"GET", b"/files/%2e%2e%2findex.json"), 404),
    ("encoded slash", request(b"GET", b"/files%2F" + sha), 404),
    ("backslash", request(b"GET", b"/files\\" + sha), 404),
    ("a hash in upper case", request(b"GET", b"/files/" + sha.upper()), 404),
    ("a hash not listed", request(b"GET", b"/files/" + other), 404),
    ("a hash cut short", request(b"GET", b"/files/" + sha[:63]), 404),
    ("a hash and more", request(b"GET", b"/files/" + sha + b"/x"), 404),
    ("a hash with a query", request(b"GET", b"/files/" + sha + b"?name=x"), 404),
    ("the index with a query", request(b"GET", b"/index.json?x=1"), 404),
    ("the index as a folder", request(b"GET", b"/index.json/"), 404),
    ("an absolute URL", request(b"GET", b"http://127.0.0.1/index.json"), 400),
    ("a target that is no path", request(b"GET", b"index.json"), 400),
    ("a NUL in the target", request(b"GET", b"/files/%00" + sha), 404),
    ("POST", request(b"POST", b"/index.json", b"Content-Length: 0\r\n"), 405),
    ("DELETE", request(b"DELETE", b"/files/" + sha), 405),
    ("OPTIONS", request(b"OPTIONS", b"*"), 405),
    ("a body on PUT", request(b"PUT", b"/files/" + sha, b"Content-Length: 5\r\n", b"hello"), 413),
    ("a body on GET", request(b"GET", b"/index.json", b"Content-Length: 3\r\n", b"abc"), 413),
    ("a chunked body", request(b"GET", b"/index.json", b"Transfer-Encoding: chunked\r\n", b"3\r\nabc\r\n0\r\n\r\n"), 413),
    ("a header of 9000 bytes", request(b"GET", b"/index.json", b"X-Long: " + b"a" * 9000 + b"\r\n"), 431),
    ("a target of 9000 bytes", request(b"GET", b"/files/" + b"a" * 9000), 431),
    ("not HTTP", b"HELLO THERE\r\n\r\n", 400),
    ("HTTP/2 preface", b"PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", 400),
]
for name, data, wanted in cases:
    answer = exchange(data)
    got = status_of(answer)
    check(name, got == wanted, "%s (wanted %d)" % (got, wanted))
    # A refusal never carries a file's bytes.
    if got != 200 and b"\r\n\r\n" in answer:
        body = answer.split(b"\r\n\r\n", 1)[1]
        if len(body) > 200:
            check(name + ": short body", False, "%d bytes" % len(body))

# HEAD of a listed file: its length and no body.
answer = exchange(request(b"HEAD", b"/files/" + sha))
with open(listed_file, "rb") as f:
    size = len(f.read())
check("HEAD of a listed file", status_of(answer) == 200 and (b"Content-Length: %d\r\n" % size) in answer
      and answer.endswith(b"\r\n\r\n"), answer.split(b"\r\n")[0].decode(errors="replace"))

answer = exchange(request(b"HEAD", b"/files/" + other))
check("HEAD of a hash not listed", status_of(answer) == 404 and answer.endswith(b"\r\n\r\n"),
      answer.split(b"\r\n")[0].decode(errors="replace"))


def stalled(name, first, limit, results):
    """Sends first, then a header byte a second; the server must close it near the limit."""
    start = time.monotonic()
    with connect() as s:
        if first:
            s.sendall(first)
        s.settimeout(1)
        closed = None
        while time.monotonic() - start < limit + 10:
            try:
                if s.recv(65536) == b"":
                    closed = time.monotonic() - start
                    break
            except socket.timeout:
                try:
                    if first:
                        s.sendall(b"X")
                except (BrokenPipeError, ConnectionResetError):
                    closed = time.monotonic() - start
                    break
            except ConnectionResetError:
                closed = time.monotonic() - start
                break
    results[name] = closed


# The connection limit: 16 that stay open hold the server; a 17th is answered only when one ends.
held = [connect() for _ in range(16)]
for s in held:
    s.sendall(b"GET /index.json HTTP/1.1\r\n")
time.sleep(0.5)
late = connect()
late.sendall(request(b"GET", b"/index.json"))
late.settimeout(1)
try:
    early = late.recv(100)
except socket.timeout:
    early = b""
held.pop().close()
late.settimeout(10)
try:
    then = early or late.recv(100)
except socket.timeout:
    then = b""
late.close()
for s in held:
    s.close()
check("the 17th connection waits", early == b"", repr(early[:20]))
check("and is answered when one ends", status_of(then) == 200, repr(then[:20]))

results = {}
stalls = [threading.Thread(target=stalled, args=("slowloris", b"GET /index.json HTTP/1.1\r\nX-Slow: ", 10, results)),
          threading.Thread(target=stalled, args=("idle", b"", 15, results))]
for t in stalls:
    t.start()

for t in stalls:
    t.join()
check("a stalled request is closed after 10 s", results["slowloris"] is not None and 9 <= results["slowloris"] <= 13,
      "closed after %s s" % results["slowloris"])
check("an idle connection is closed after 15 s", results["idle"] is not None and 14 <= results["idle"] <= 18,
      "closed after %s s" % results["idle"])

# Still serving.
check("serving afterwards", status_of(exchange(request(b"GET", b"/index.json"))) == 200, "")
print("%d of the checks failed" % len(failures) if failures else "every refusal and limit held")
sys.exit(1 if failures else 0)
