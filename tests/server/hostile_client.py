#!/usr/bin/env python3
"""hostile_client.py PORT -- requests no browser or curl would send, straight onto a socket of the score
server on 127.0.0.1: a body announced far too large, damaged multipart forms, clients that send their
headers or body a byte at a time, one that falls silent half-way. Each gets an answer (or, for the
silent one, its connection closed) within a bound, and meanwhile the server answers others at once.
Prints one line per case and exits 1 when any case fails. Every wait and loop is bounded."""
import socket
import sys
import threading
import time

HOST = "127.0.0.1"
PORT = int(sys.argv[1])
failures = []


def connect(timeout=30):
    s = socket.create_connection((HOST, PORT), timeout=timeout)
    s.settimeout(timeout)
    return s


def read_status(s):
    """The status of the answer on s; 0 when the server closed the connection without one."""
    data = b""
    try:
        while b"\r\n" not in data and len(data) < 65536:
            chunk = s.recv(4096)
            if not chunk:
                break
            data += chunk
    except (ConnectionResetError, socket.timeout):
        pass
    if not data.startswith(b"HTTP/1.1 "):
        return 0
    return int(data[9:12])


def check(what, ok, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + (": " + detail if detail else ""))
    if not ok:
        failures.append(what)


def post(body, content_type, extra=b"", timeout=30):
    s = connect(timeout)
    head = (b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\nContent-Type: " + content_type +
            b"\r\nContent-Length: " + str(len(body)).encode() + b"\r\n" + extra + b"\r\n")
    s.sendall(head + body)
    status = read_status(s)
    s.close()
    return status


def form(parts, boundary=b"xyzzy", closing=True):
    body = b""
    for headers, value in parts:
        body += b"--" + boundary + b"\r\n" + headers + b"\r\n\r\n" + value + b"\r\n"
    if closing:
        body += b"--" + boundary + b"--\r\n"
    return body


def quick_list(limit_seconds):
    """Whether a list request is answered 200 within limit_seconds."""
    start = time.monotonic()
    s = connect(limit_seconds)
    s.sendall(b"GET /api/v1/scores?width=640&height=480 HTTP/1.1\r\nHost: localhost\r\n\r\n")
    status = read_status(s)
    s.close()
    return status == 200 and time.monotonic() - start < limit_seconds


def announced_too_large():
    s = connect(30)
    start = time.monotonic()
    s.sendall(b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\nContent-Type: multipart/form-data; boundary=x\r\n"
              b"Content-Length: 10000000000\r\n\r\n" + b"x" * 1024)
    status = read_status(s)
    s.close()
    check("a body of 10 GB announced: 413 before it is read", status == 413 and time.monotonic() - start < 10,
          f"status {status} after {time.monotonic() - start:.1f} s")


def damaged_forms():
    name = b'Content-Disposition: form-data; name="name"'
    replay = b'Content-Disposition: form-data; name="replay"; filename="a.vxr"\r\nContent-Type: application/octet-stream'
    multipart = b"multipart/form-data; boundary=xyzzy"
    cases = [
        ("no boundary", form([(name, b"Ann")]), b"multipart/form-data"),
        ("another boundary", form([(name, b"Ann"), (replay, b"VXRP")], boundary=b"other"), multipart),
        ("no closing boundary", form([(name, b"Ann"), (replay, b"VXRP")], closing=False), multipart),
        ("a part without its disposition", form([(b"Content-Type: text/plain", b"Ann")]), multipart),
        ("fifty parts", form([(name, b"Ann")] * 50), multipart),
        ("an unknown field", form([(name, b"Ann"), (b'Content-Disposition: form-data; name="admin"', b"1")]), multipart),
        ("two names", form([(name, b"Ann"), (name, b"Bob"), (replay, b"VXRP")]), multipart),
        ("no recording", form([(name, b"Ann")]), multipart),
        ("a name of 10 kB", form([(name, b"A" * 10000), (replay, b"VXRP")]), multipart),
        ("binary noise", bytes(range(256)) * 20, multipart),
        ("not a form at all", b'{"name": "Ann"}', b"application/json"),
    ]
    for what, body, content_type in cases:
        status = post(body, content_type)
        check("damaged form, " + what + ": 400", status == 400, f"status {status}")


def slow_headers(clients, seconds):
    """clients connections that send their headers a byte a second; the server answers others meanwhile."""
    stop = threading.Event()

    def trickle():
        try:
            s = connect(seconds + 30)
            s.sendall(b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\n")
            for _ in range(seconds):
                if stop.wait(1):
                    break
                s.sendall(b"X")
            s.close()
        except OSError:
            pass

    threads = [threading.Thread(target=trickle) for _ in range(clients)]
    for t in threads:
        t.start()
    time.sleep(1)
    answered = all(quick_list(5) for _ in range(5))
    stop.set()
    for t in threads:
        t.join(60)
    check(f"{clients} clients sending headers a byte a second: others answered within 5 s", answered)


def slow_body(body_seconds):
    body = form([(b'Content-Disposition: form-data; name="name"', b"Slow"),
                 (b'Content-Disposition: form-data; name="replay"; filename="a.vxr"', b"VXRP" + b"\0" * 4000)])
    s = connect(body_seconds + 60)
    s.sendall(b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\nContent-Type: multipart/form-data; boundary=xyzzy\r\n"
              b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n")
    start, sent = time.monotonic(), 0
    try:
        while sent < len(body) and time.monotonic() - start < body_seconds + 30:
            s.sendall(body[sent:sent + 20])
            sent += 20
            time.sleep(0.5)
    except OSError:
        pass  # the server gave up on it and closed
    s.settimeout(30)
    status = read_status(s)
    s.close()
    check(f"a body sent 20 bytes every half second: 408 after about {body_seconds} s",
          status in (408, 0) and time.monotonic() - start < body_seconds + 30,
          f"status {status} after {time.monotonic() - start:.1f} s, {sent} of {len(body)} bytes sent")


def silent_half_way(read_timeout):
    s = connect(read_timeout + 60)
    start = time.monotonic()
    s.sendall(b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\nContent-Type: multipart/form-data; boundary=xyzzy\r\n"
              b"Content-Length: 5000\r\n\r\n--xyzzy\r\n")
    status = read_status(s)
    took = time.monotonic() - start
    s.close()
    check("a client silent half-way through its body: dropped after the read time-out",
          took < read_timeout + 30, f"status {status} after {took:.1f} s")


announced_too_large()
damaged_forms()
slow_headers(clients=8, seconds=12)
slow_body(body_seconds=int(sys.argv[2]))
silent_half_way(read_timeout=int(sys.argv[3]))
check("the server still answers", quick_list(10))
sys.exit(1 if failures else 0)
