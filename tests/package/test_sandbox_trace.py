#!/usr/bin/env python3
"""test_sandbox_trace.py UNIT: sandbox_trace.py tried on short traces of its own against the packaged unit:
each trace that breaks one of the unit's settings is refused with that setting's name, the harmless ones
pass, and what ran before the server's start does not count."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
START = '100 execve("/usr/bin/vexmoor-scores", ["vexmoor-scores"], 0x7ffc /* 3 vars */) = 0\n'
# name, trace lines after the start, the refusal expected (None: passes)
CASES = [
    ("harmless", ['100 openat(AT_FDCWD, "/state/scores.sqlite", O_RDWR|O_CREAT|O_CLOEXEC, 0644) = 3',
                  '101 setpriority(PRIO_PROCESS, 0, 19) = 0',
                  '100 socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 4',
                  '100 openat(AT_FDCWD, "/proc/self/exe", O_RDONLY) = 5',
                  '100 openat(AT_FDCWD, "/dev/urandom", O_RDONLY) = 6',
                  '100 mmap(NULL, 4096, PROT_READ|PROT_EXEC, MAP_PRIVATE, 3, 0) = 0x7f00'], None),
    ("a call the filter refuses", ['100 mount("none", "/mnt", "tmpfs", 0, NULL) = 0'], "SystemCallFilter: mount"),
    ("a resource call beyond the two", ['100 sched_setaffinity(0, 8, [0]) = 0'], "SystemCallFilter: sched_setaffinity"),
    ("a netlink socket", ['100 socket(AF_NETLINK, SOCK_RAW, 0) = 4'], "RestrictAddressFamilies"),
    ("writable and executable memory", ['100 mmap(NULL, 4096, PROT_READ|PROT_WRITE|PROT_EXEC, MAP_PRIVATE, -1, 0) = 0x7f00'],
     "MemoryDenyWriteExecute"),
    ("made executable", ['100 mprotect(0x7f00, 4096, PROT_WRITE|PROT_EXEC) = 0'], "MemoryDenyWriteExecute"),
    ("another process's files", ['100 openat(AT_FDCWD, "/proc/cpuinfo", O_RDONLY) = 3'], "ProcSubset=pid"),
    ("a hidden device", ['100 openat(AT_FDCWD, "/dev/sda", O_RDONLY) = 3'], "PrivateDevices"),
    ("a write outside its folders", ['100 openat(AT_FDCWD, "/etc/passwd", O_WRONLY|O_APPEND) = 3'], "ProtectSystem=strict"),
    ("a folder made outside", ['100 mkdir("/var/tmp/x", 0700) = 0'], "ProtectSystem=strict"),
]


def run(unit, trace_text):
    with tempfile.NamedTemporaryFile("w", suffix=".trace", delete=False) as trace:
        trace.write(trace_text)
    try:
        return subprocess.run([sys.executable, os.path.join(HERE, "sandbox_trace.py"), unit, trace.name, "/state", "/tmp"],
                              capture_output=True, text=True)
    finally:
        os.unlink(trace.name)


def main():
    unit = sys.argv[1]
    failed = 0
    for name, lines, expected in CASES:
        result = run(unit, START + "".join(line + "\n" for line in lines))
        if expected is None and result.returncode != 0:
            print(f"FAIL [{name}]: refused: {result.stdout}{result.stderr}")
            failed = 1
        elif expected is not None and (result.returncode != 1 or expected not in result.stdout):
            print(f"FAIL [{name}]: expected \"{expected}\", got exit {result.returncode}: {result.stdout}{result.stderr}")
            failed = 1
    # Before the server's start (the tool that drops privileges) nothing counts; a trace without it is no trace.
    result = run(unit, '100 setresuid(65534, 65534, 65534) = 0\n' + START)
    if result.returncode != 0:
        print(f"FAIL [before the start]: {result.stdout}")
        failed = 1
    result = run(unit, '100 read(0, "", 1) = 0\n')
    if result.returncode != 2:
        print(f"FAIL [no start]: exit {result.returncode}")
        failed = 1
    if not failed:
        print("PASS [test_sandbox_trace]")
    return failed


if __name__ == "__main__":
    sys.exit(main())
