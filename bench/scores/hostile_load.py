#!/usr/bin/env python3
"""hostile_load.py PORT SERVER_PID -- the score server beside hostile connections, on loopback only: lists
from one client are timed alone, then beside CONNECTIONS connections held open at once from many /24
networks of 127.0.0.0/8 (a third trickle header bytes, a third send nothing, a third hold their body in
a multipart part's header; each one cut off by the server opens again at once, as an attacker would),
and the server's resident memory (/proc/PID/status) is read while a few connections flood header lines
(FLOOD_MB each, opening again each time they are cut). Prints the figures; exits 1 when a goal is missed
(list p99 under 10 ms beside the connections, memory under 100 MB through the flood). Bounded in count
and time: every phase ends by itself.

Environment: CONNECTIONS (1000), PREFIXES (100), LIST_SECONDS (20), LISTS_PER_SECOND (100), FLOODERS (4),
FLOOD_MB (300), FLOOD_SECONDS (30)."""
import asyncio
import multiprocessing
import os
import socket
import sys
import threading
import time

PORT = int(sys.argv[1])
PID = int(sys.argv[2])
CONNECTIONS = int(os.environ.get("CONNECTIONS", 1000))
PREFIXES = int(os.environ.get("PREFIXES", 100))
LIST_SECONDS = float(os.environ.get("LIST_SECONDS", 20))
LISTS_PER_SECOND = int(os.environ.get("LISTS_PER_SECOND", 100))
FLOODERS = int(os.environ.get("FLOODERS", 4))
FLOOD_MB = int(os.environ.get("FLOOD_MB", 300))
FLOOD_SECONDS = float(os.environ.get("FLOOD_SECONDS", 30))
LIST = b"GET /api/v1/scores?width=640&height=480 HTTP/1.1\r\nHost: localhost\r\n\r\n"


def resident_kb():
    with open(f"/proc/{PID}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_list():
    start = time.perf_counter()
    with socket.create_connection(("127.0.0.1", PORT), timeout=5) as s:
        s.sendall(LIST)
        answer = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            answer += chunk
    if not answer.startswith(b"HTTP/1.1 200"):
        raise RuntimeError(answer[:80])
    return (time.perf_counter() - start) * 1000


def lists(seconds):
    """Lists at a steady rate for seconds, from a process of their own: their latencies in ms and failures."""
    latencies, failures = [], 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        began = time.monotonic()
        try:
            latencies.append(one_list())
        except (OSError, RuntimeError):
            failures += 1
        time.sleep(max(0, 1 / LISTS_PER_SECOND - (time.monotonic() - began)))
    latencies.sort()
    return latencies, failures


def percentile(values, p):
    return values[min(len(values) - 1, int(p / 100 * len(values)))] if values else float("nan")


TRICKLE = b"GET / HTTP/1.1\r\nHost: localhost\r\nX-Slow: "
PART_HEADER = (b"POST /api/v1/scores HTTP/1.1\r\nHost: localhost\r\nContent-Type: multipart/form-data; boundary=xyzzy\r\n"
               b"Content-Length: 900000\r\n\r\n--xyzzy\r\nContent-Disposition: form-data; name=\"replay\"; filename=\"")


async def attacker(kind, source, stop_at, stats):
    """One hostile connection, opened again whenever the server cuts it, until stop_at."""
    while time.monotonic() < stop_at:
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", PORT, local_addr=(source, 0))
        except OSError:
            stats["refused"] += 1
            await asyncio.sleep(0.5)
            continue
        stats["opened"] += 1
        stats["open"] += 1
        try:
            if kind == 1:
                writer.write(TRICKLE)
            elif kind == 2:
                writer.write(PART_HEADER)
            while time.monotonic() < stop_at and not reader.at_eof():
                if kind != 0:
                    writer.write(b"x")
                    await writer.drain()
                try:
                    await asyncio.wait_for(reader.read(4096), 1)
                except asyncio.TimeoutError:
                    pass
        except OSError:
            pass
        finally:
            stats["open"] -= 1
            writer.close()


def attackers(first, count, stop_at, report):
    """count attackers from index first on, in this process; what they saw goes to report."""
    async def run():
        stats = {"opened": 0, "open": 0, "refused": 0, "least_open": count}
        tasks = [asyncio.create_task(attacker(i % 3, f"127.{10 + (i % PREFIXES) // 250}.{(i % PREFIXES) % 250}.{1 + i // PREFIXES}",
                                              stop_at, stats)) for i in range(first, first + count)]
        await asyncio.sleep(3)  # all connected
        while time.monotonic() < stop_at - 1:
            stats["least_open"] = min(stats["least_open"], stats["open"])
            await asyncio.sleep(0.1)
        await asyncio.gather(*tasks)
        report.put(stats)
    asyncio.run(run())


def flood(source, stop_at, sent, lock):
    line = b"X-Flood: " + b"f" * 1000 + b"\r\n"
    block = line * 64
    while time.monotonic() < stop_at and sent[0] < FLOOD_MB << 20:
        try:
            with socket.create_connection(("127.0.0.1", PORT), timeout=5, source_address=(source, 0)) as s:
                with lock:
                    sent[1] += 1
                s.sendall(b"GET / HTTP/1.1\r\nHost: localhost\r\n")
                while time.monotonic() < stop_at and sent[0] < FLOOD_MB << 20:
                    s.sendall(block)
                    with lock:
                        sent[0] += len(block)
        except OSError:
            pass  # cut off: open again


def main():
    failed = False
    print(f"resident memory at the start: {resident_kb() / 1024:.1f} MB")
    alone, alone_failed = lists(LIST_SECONDS / 2)
    print(f"lists alone: {len(alone)} answered, {alone_failed} failed, p50 {percentile(alone, 50):.2f} ms, "
          f"p99 {percentile(alone, 99):.2f} ms")

    report = multiprocessing.Queue()
    stop_at = time.monotonic() + 4 + LIST_SECONDS + 1
    share = (CONNECTIONS + 1) // 2
    workers = [multiprocessing.Process(target=attackers, args=(first, min(share, CONNECTIONS - first), stop_at, report))
               for first in range(0, CONNECTIONS, share)]
    for w in workers:
        w.start()
    time.sleep(4)
    beside, beside_failed = lists(LIST_SECONDS)
    seen = [report.get(timeout=60) for _ in workers]
    for w in workers:
        w.join(60)
    least = sum(s["least_open"] for s in seen)
    p99 = percentile(beside, 99)
    print(f"lists beside {CONNECTIONS} hostile connections over {PREFIXES} /24 networks (at least {least} open "
          f"at every moment; {sum(s['opened'] for s in seen)} opened in all, {sum(s['refused'] for s in seen)} refused): "
          f"{len(beside)} answered, {beside_failed} failed, p50 {percentile(beside, 50):.2f} ms, p99 {p99:.2f} ms")
    if not (p99 < 10) or beside_failed:
        print("GOAL MISSED: list p99 under 10 ms with the hostile connections open")
        failed = True

    sent, lock = [0, 0], threading.Lock()
    stop_at = time.monotonic() + FLOOD_SECONDS
    floods = [threading.Thread(target=flood, args=(f"127.9.{i}.1", stop_at, sent, lock)) for i in range(FLOODERS)]
    peak = resident_kb()
    began = time.monotonic()
    for f in floods:
        f.start()
    while any(f.is_alive() for f in floods):
        peak = max(peak, resident_kb())
        time.sleep(0.005)
    took = time.monotonic() - began
    print(f"header flood: {sent[0] / (1 << 20):.0f} MB of header lines sent on {FLOODERS} connections at a time "
          f"({sent[1]} connections, each cut off by the server) in {took:.1f} s; resident memory at most {peak / 1024:.1f} MB, "
          f"after {resident_kb() / 1024:.1f} MB")
    if peak >= 100 * 1024:
        print("GOAL MISSED: resident memory under 100 MB through the flood")
        failed = True
    return 1 if failed else 0


sys.exit(main())
