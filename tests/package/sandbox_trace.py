#!/usr/bin/env python3
"""sandbox_trace.py UNIT TRACE WRITABLE...: whether what a traced run of the score server did (strace -f
output, its verifiers included) would pass the sandbox of its systemd unit, as far as the trace can tell
without systemd: every system call it made is one the unit's SystemCallFilter lets through; every socket is
of a family RestrictAddressFamilies allows; no memory is mapped writable and executable at once
(MemoryDenyWriteExecute); it opens nothing in /proc beyond its own processes (ProcSubset=pid), no device
beyond those PrivateDevices leaves, and it writes only below the WRITABLE folders (the state folder and the
private /tmp of ProtectSystem=strict and PrivateTmp). The trace counts from the server's start (its
execve of vexmoor-scores): what ran before it in the traced process, such as the tool that made it an
unprivileged user, is no part of the service. Prints each thing that would be refused; exit code 1
when there is one, 2 when the trace or the unit cannot be read."""
import re
import subprocess
import sys

SYSCALL = re.compile(r"^\d+\s+(?:<\.\.\. )?([a-z_0-9]+)(?:\(| resumed>)")
DEVICES_LEFT = ("/dev/null", "/dev/zero", "/dev/full", "/dev/random", "/dev/urandom", "/dev/tty", "/dev/ptmx",
                "/dev/pts/", "/dev/shm/", "/dev/mqueue/", "/dev/hugepages/", "/dev/log", "/dev/stdin",
                "/dev/stdout", "/dev/stderr", "/dev/fd/")
OWN_PROC = re.compile(r'^/proc/(self|thread-self|\d+)(/|$)')
# Files outside the process's own /proc that libraries the game loads (those of its video encoders) look
# for when they start, read only, and do without when they are not there: under ProcSubset=pid the
# sandbox answers that they are not, and the program goes on as on a system without them.
PROBED_PROC = ("/proc/filesystems", "/proc/sys/crypto/fips_enabled")
WRITES = re.compile(r'^\d+\s+(openat|open|creat)\((?:AT_FDCWD, |\d+, )?"([^"]*)", ([A-Z_|]+)')
CHANGES = re.compile(r'^\d+\s+(mkdir|mkdirat|unlink|unlinkat|rmdir|rename|renameat2?|link|linkat|symlink|symlinkat|'
                     r'truncate|chmod|fchmodat|chown|fchownat)\((?:AT_FDCWD, )?"([^"]*)"')


def unit_settings(unit):
    settings = {}
    with open(unit) as file:
        for line in file:
            line = line.strip()
            if "=" in line and not line.startswith(("#", ";", "[")):
                key, value = line.split("=", 1)
                settings.setdefault(key, []).append(value)
    return settings


def expand(name, groups):
    """The system calls a filter entry names: a call, or a group (@name) with the groups in it."""
    if not name.startswith("@"):
        return {name}
    if name not in groups:
        listing = subprocess.run(["systemd-analyze", "syscall-filter", name], capture_output=True, text=True,
                                 check=True).stdout
        members = [word.strip() for word in listing.splitlines()[1:]]
        groups[name] = [word for word in members if word and not word.startswith("#")]
    calls = set()
    for member in groups[name]:
        calls |= expand(member, groups)
    return calls


def allowed_calls(filters):
    """The calls the SystemCallFilter lines let through, in systemd's way: the first line an allow list
    (or a deny list: every call but those), each later line adding or (with ~) taking away."""
    groups = {}
    allowed = None
    denied = set()
    for line in filters:
        deny = line.startswith("~")
        names = line.lstrip("~").split()
        calls = set().union(*(expand(name, groups) for name in names))
        if allowed is None and not deny:
            allowed = calls
        elif allowed is None:
            denied |= calls
        elif deny:
            allowed -= calls
        else:
            allowed |= calls
    return allowed, denied


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    unit, trace, writable = sys.argv[1], sys.argv[2], sys.argv[3:]
    settings = unit_settings(unit)
    allowed, denied = allowed_calls(settings.get("SystemCallFilter", []))
    families = set(" ".join(settings.get("RestrictAddressFamilies", [])).split())
    refused = []
    made = set()
    with open(trace, errors="replace") as file:
        lines = file.readlines()
    if not lines:
        print("the trace is empty", file=sys.stderr)
        return 2
    started = next((i for i, line in enumerate(lines) if re.match(r'^\d+\s+execve\("[^"]*/vexmoor-scores"', line)), None)
    if started is None:
        print("the trace holds no start of vexmoor-scores", file=sys.stderr)
        return 2
    for line in lines[started:]:
        match = SYSCALL.match(line)
        if not match:
            continue
        call = match.group(1)
        made.add(call)
        if call == "socket" and families:
            family = re.search(r"socket\((AF_[A-Z0-9]+)", line)
            if family and family.group(1) not in families:
                refused.append(f"RestrictAddressFamilies: {line.strip()}")
        if call in ("mmap", "mprotect", "pkey_mprotect") and "PROT_WRITE" in line and "PROT_EXEC" in line and \
                settings.get("MemoryDenyWriteExecute") == ["yes"]:
            refused.append(f"MemoryDenyWriteExecute: {line.strip()}")
        path = re.search(r'"(/(?:proc|dev)/[^"]*)"', line)
        if path and call in ("open", "openat", "stat", "newfstatat", "access", "readlink", "readlinkat", "statx"):
            where = path.group(1)
            probed = where in PROBED_PROC and "O_WRONLY" not in line and "O_RDWR" not in line
            if where.startswith("/proc/") and not OWN_PROC.match(where) and not probed and \
                    settings.get("ProcSubset") == ["pid"]:
                refused.append(f"ProcSubset=pid: {line.strip()}")
            if where.startswith("/dev/") and not where.startswith(DEVICES_LEFT) and \
                    settings.get("PrivateDevices") == ["yes"]:
                refused.append(f"PrivateDevices: {line.strip()}")
        write = WRITES.match(line)
        changed = None
        if write and re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", write.group(3)):
            changed = write.group(2)
        change = CHANGES.match(line)
        if change:
            changed = change.group(2)
        if changed and changed.startswith("/") and not changed.startswith(DEVICES_LEFT) and \
                not any(changed == folder or changed.startswith(folder.rstrip("/") + "/") for folder in writable):
            refused.append(f"ProtectSystem=strict: {line.strip()}")
    for call in sorted(made):
        if (allowed is not None and call not in allowed) or call in denied:
            refused.append(f"SystemCallFilter: {call} is not allowed")
    for reason in refused:
        print(reason)
    print(f"{len(made)} different system calls traced in {len(lines)} lines, {len(refused)} refused")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
