#!/usr/bin/env python3
"""hostile_client.py PORT REQUEST_SECONDS READ_TIMEOUT PER_PREFIX [SERVER_PID]
hostile_client.py PORT --total-cap MAX_CONNECTIONS
hostile_client.py PORT --video-readers ID SERVER_PID COUNT -- requests no browser or
curl would send, straight onto a socket of the score server on 127.0.0.1: a body announced far too
large, damaged multipart forms, headers too long or of too many lines, a flood of header lines, clients
that send their headers, a part's header or the body a byte at a time (each cut at the whole request's
deadline, which trickled bytes do not restart), one that falls silent half-way, and more connections
from one network (/24) than it may open (with --total-cap: more connections in all than the server
takes, from as many networks; with --video-readers: COUNT clients that ask for the video of score ID,
by ranges a browser would never send too, and then take none of it). Each gets its answer (or, for those cut off, its connection
closed) within a bound, and meanwhile the server answers others at once. With SERVER_PID, the server's
resident memory is read from /proc during the flood. Clients connect from addresses of their own in
127.0.0.0/8, so that each case's connections count against a network of their own. Prints one line per
case and exits 1 when any case fails. Every wait and loop is bounded."""
import socket
import sys
import threading
import time

HOST = "127.0.0.1"
PORT = int(sys.argv[1])
SERVER_PID = int(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[2] != "--total-cap" else 0
failures = []


def connect(timeout=30, source="127.0.0.1"):
    s = socket.create_connection((HOST, PORT), timeout=timeout, source_address=(source, 0))
    s.settimeout(timeout)
    return s


def read_answer(s):
    """The status and the whole answer on s; status 0 when the server closed the connection without one."""
    data = b""
    try:
        while len(data) < 1 << 20:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    except (ConnectionResetError, socket.timeout):
        pass
    if not data.startswith(b"HTTP/1.1 "):
        return 0, data
    return int(data[9:12]), data


def resident_kb():
    if not SERVER_PID:
        return 0
    with open(f"/proc/{SERVER_PID}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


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


def quick_list(limit_seconds, source="127.0.0.1"):
    """Whether a list request is answered 200 within limit_seconds."""
    start = time.monotonic()
    s = connect(limit_seconds, source)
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


def header_bounds():
    get = b"GET /api/v1/scores?width=640&height=480 HTTP/1.1\r\nHost: localhost\r\n"
    cases = [
        ("63 header lines", get + b"X-Line: 1\r\n" * 62, 200, b""),
        ("65 header lines", get + b"X-Line: 1\r\n" * 64, 431, b"at most 64 lines"),
        ("a header line of 8,200 bytes", get + b"X-Long: " + b"a" * 8200 + b"\r\n", 431, b"8192 bytes"),
        ("a header line of 40 kB (more than a connection may hold)", get + b"X-Long: " + b"a" * 40000 + b"\r\n", 431, b""),
    ]
    for what, head, expected, reason in cases:
        s = connect(10, "127.1.0.1")
        start = time.monotonic()
        try:
            s.sendall(head + b"\r\n")
        except OSError:
            pass
        status, answer = read_answer(s)
        s.close()
        check(f"{what}: {expected} at once" + (f" saying \"{reason.decode()}\"" if reason else ""),
              status == expected and reason in answer and time.monotonic() - start < 2,
              f"status {status} after {time.monotonic() - start:.2f} s")


def header_flood(connections, megabytes):
    """connections clients each sending megabytes of header lines as fast as they can."""
    peak = [resident_kb()]
    results = []
    line = b"X-Flood: " + b"f" * 1000 + b"\r\n"

    def flood(i):
        s = connect(30, f"127.2.{i}.1")
        start, sent = time.monotonic(), 0
        try:
            s.sendall(b"GET / HTTP/1.1\r\nHost: localhost\r\n")
            while sent < megabytes << 20 and time.monotonic() - start < 20:
                s.sendall(line * 64)
                sent += len(line) * 64
        except OSError:
            pass
        status, _ = read_answer(s)
        s.close()
        results.append((status, sent, time.monotonic() - start))

    threads = [threading.Thread(target=flood, args=(i,)) for i in range(connections)]
    for t in threads:
        t.start()
    while any(t.is_alive() for t in threads):
        peak[0] = max(peak[0], resident_kb())
        time.sleep(0.01)
    for t in threads:
        t.join(60)
    cut = all(sent < megabytes << 20 and took < 5 for _, sent, took in results)
    check(f"{connections} connections flooding {megabytes} MB of header lines each: cut off at once",
          cut, f"{results}")
    if SERVER_PID:
        check("the server's memory through the flood stays under 100 MB", peak[0] < 100 * 1024, f"peak {peak[0]} kB")


def trickled(what, head, then, request_seconds, source):
    """Sends head, then then a byte every half second: cut off at the request's deadline (408 or closed)."""
    s = connect(request_seconds + 60, source)
    start = time.monotonic()
    s.sendall(head)
    try:
        for byte in then:
            if time.monotonic() - start > request_seconds + 20:
                break
            s.sendall(bytes([byte]))
            time.sleep(0.5)
    except OSError:
        pass  # cut off: what the server said is still to be read
    status, _ = read_answer(s)
    took = time.monotonic() - start
    s.close()
    check(f"{what} a byte every half second: cut at the {request_seconds} s deadline",
          status in (408, 0) and request_seconds - 1 < took < request_seconds + 3,
          f"status {status} after {took:.1f} s")


def deadlines(request_seconds):
    post = (b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\nContent-Type: multipart/form-data; boundary=xyzzy\r\n"
            b"Content-Length: 100000\r\n\r\n")
    forever = b"X" * 1000
    cases = [
        ("headers", b"GET / HTTP/1.1\r\n", b"X-Slow: " + forever),
        ("a part's header", post + b"--xyzzy\r\n", b'Content-Disposition: form-data; name="replay"; ' + forever),
        ("a body", post + b'--xyzzy\r\nContent-Disposition: form-data; name="replay"\r\n\r\n', forever),
    ]
    threads = [threading.Thread(target=trickled, args=(what, head, then, request_seconds, f"127.3.{i}.1"))
               for i, (what, head, then) in enumerate(cases)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(request_seconds + 90)


def refused_past(held_sources, source, status_wanted, reason, what):
    """Holds a connection from each of held_sources, then asks for a list from source: refused at once with
    status_wanted and reason. Returns the held connections, still open."""
    held = [connect(30, address) for address in held_sources]
    time.sleep(0.3)
    s = connect(10, source)
    start = time.monotonic()
    s.sendall(b"GET /api/v1/scores?width=640&height=480 HTTP/1.1\r\nHost: localhost\r\n\r\n")
    status, answer = read_answer(s)
    s.close()
    check(f"{what}: {status_wanted} at once saying why",
          status == status_wanted and reason in answer and time.monotonic() - start < 2,
          f"status {status} after {time.monotonic() - start:.2f} s")
    return held


def per_prefix(limit):
    """limit connections open from one /24: the next from it is refused at once with 429, another /24 is
    served, and once they close the first is served again."""
    held = refused_past([f"127.4.0.{i + 1}" for i in range(limit)], "127.4.0.200", 429,
                        b"too many connections at once from your network", f"connection {limit + 1} from one /24")
    check("another /24 meanwhile: served", quick_list(2, "127.4.1.1"))
    for h in held:
        h.close()
    time.sleep(0.3)
    check("the first /24 once its connections closed: served", quick_list(2, "127.4.0.200"))


def slow_headers(clients, seconds):
    """clients connections (over many /24s) that send their headers a byte a second; the server answers
    others meanwhile."""
    stop = threading.Event()

    def trickle(i):
        try:
            s = connect(seconds + 30, f"127.5.{i % 200}.{i // 200 + 1}")
            s.sendall(b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\n")
            for _ in range(seconds):
                if stop.wait(1):
                    break
                s.sendall(b"X")
            s.close()
        except OSError:
            pass

    threads = [threading.Thread(target=trickle, args=(i,)) for i in range(clients)]
    for t in threads:
        t.start()
    time.sleep(1)
    answered = all(quick_list(1) for _ in range(5))
    stop.set()
    for t in threads:
        t.join(60)
    check(f"{clients} clients sending headers a byte a second: others answered within 1 s", answered)


def silent_half_way(read_timeout):
    s = connect(read_timeout + 60, "127.6.0.1")
    start = time.monotonic()
    s.sendall(b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\nContent-Type: multipart/form-data; boundary=xyzzy\r\n"
              b"Content-Length: 5000\r\n\r\n--xyzzy\r\n")
    status = read_status(s)
    took = time.monotonic() - start
    s.close()
    check("a client silent half-way through its body: dropped after the read time-out",
          took < read_timeout + 3, f"status {status} after {took:.1f} s")


def total_cap(limit):
    """limit connections open from as many networks: the next is refused at once with 503; once they
    close, others are served."""
    held = refused_past([f"127.7.{i}.1" for i in range(limit)], "127.7.250.1", 503, b"too many connections right now",
                        f"connection {limit + 1} in all")
    for h in held:
        h.close()
    time.sleep(0.3)
    check("once they closed: served", quick_list(2, "127.7.250.1"))


def open_files(pid):
    """The server's descriptors of its HTTP connections (sockets on PORT) and of videos; its database's
    come and go with its pool of connections."""
    import os
    ours = set()
    for table in ("tcp", "tcp6"):
        try:
            with open(f"/proc/{pid}/net/{table}") as lines:
                for line in list(lines)[1:]:
                    fields = line.split()
                    if int(fields[1].rsplit(":", 1)[1], 16) == PORT:
                        ours.add(fields[9])
        except OSError:
            pass
    count = 0
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        count += target.endswith(".webm") or (target.startswith("socket:[") and target[8:-1] in ours)
    return count


def video_readers(score_id, server_pid, count):
    """count connections from one network ask for a video, a third by one range, a third by 600
    ranges, a third by a range of huge numbers, and never read: lists are answered meanwhile, every one
    of them gets a whole answer's start (200 or 206), and the server lets go of every descriptor of theirs
    (a connection and its video's file). On loopback the kernel takes a video of a few MB whole into the
    sockets' buffers, so the server may hold none while they wait; a larger one's connection that takes
    nothing is closed at the read time-out, and its answer's deadline bounds one that takes it slowly."""
    before = open_files(server_pid)
    ranges = [b"bytes=0-", b"bytes=" + b",".join(b"%d-%d" % (i, i) for i in range(600)), b"bytes=1-99999999999999999999999"]
    held = []
    for i in range(count):
        s = connect(30, "127.0.60.1")
        s.sendall(b"GET /api/v1/scores/%d/video HTTP/1.1\r\nHost: localhost\r\nRange: %s\r\n\r\n" % (score_id, ranges[i % 3]))
        held.append(s)
    check(f"lists beside {count} clients that take none of a video", quick_list(2))
    during = open_files(server_pid)
    deadline = time.monotonic() + 120
    while open_files(server_pid) > before and time.monotonic() < deadline:
        time.sleep(0.2)
    after = open_files(server_pid)
    check("the server let go of every video and connection of those clients", after <= before,
          f"{during} while held, {after} {time.monotonic() - deadline + 120:.1f} s later")
    starts = set()
    for s in held:
        try:
            starts.add(s.recv(12)[9:12])
        except (ConnectionResetError, socket.timeout):
            starts.add(b"reset")
        s.close()
    check("each was answered 200 or 206 before", starts <= {b"200", b"206"}, str(starts))
    check("the server still answers", quick_list(2))


if len(sys.argv) > 2 and sys.argv[2] == "--video-readers":
    video_readers(int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    sys.exit(1 if failures else 0)

if len(sys.argv) > 2 and sys.argv[2] == "--total-cap":
    total_cap(int(sys.argv[3]))
    sys.exit(1 if failures else 0)

announced_too_large()
damaged_forms()
header_bounds()
header_flood(connections=4, megabytes=300)
deadlines(request_seconds=int(sys.argv[2]))
per_prefix(limit=int(sys.argv[4]))
slow_headers(clients=200, seconds=12)
silent_half_way(read_timeout=int(sys.argv[3]))
check("the server still answers", quick_list(10))
sys.exit(1 if failures else 0)
