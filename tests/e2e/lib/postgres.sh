# postgres.sh -- a PostgreSQL server of a test's own: a new cluster in a temporary folder (initdb, as the
# postgres user when the test runs as root, since the server refuses to run as root), listening on a free
# loopback port only, with trust authentication; stopped and removed by postgres_stop. Needs nothing
# else from the harness, so that a plain wrapper (tests/server/with_postgres.sh) can use it too.
#
#   postgres_start          POSTGRES_URL is then its connection string, POSTGRES_DIR its folder
#   postgres_stop           immediate shutdown, the folder removed; safe to call twice

POSTGRES_DIR=
POSTGRES_URL=
POSTGRES_RUN=()

# postgres_bin: the folder of the server's programs (initdb, pg_ctl), the newest installed version.
postgres_bin() {
    local dir
    dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    [ -x "$dir/initdb" ] && echo "$dir"
}

# free_port: a TCP port on 127.0.0.1 that nothing listens on now.
free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

postgres_start() {
    local bin port tries
    bin=$(postgres_bin) || { echo "no PostgreSQL server installed (the postgresql package)" >&2; return 1; }
    POSTGRES_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-postgres.XXXXXX")
    POSTGRES_RUN=()
    if [ "$(id -u)" = 0 ]; then
        chown postgres "$POSTGRES_DIR"
        POSTGRES_RUN=(runuser -u postgres --)
    fi
    "${POSTGRES_RUN[@]}" "$bin/initdb" -D "$POSTGRES_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
        >"$POSTGRES_DIR/initdb.log" 2>&1 || { cat "$POSTGRES_DIR/initdb.log" >&2; return 1; }
    # Another process may take a free port before the server does: then try another one.
    for tries in 1 2 3 4 5; do
        port=$(free_port)
        if "${POSTGRES_RUN[@]}" "$bin/pg_ctl" -D "$POSTGRES_DIR/data" -l "$POSTGRES_DIR/server.log" -w -t 120 \
            -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$POSTGRES_DIR" start >/dev/null; then
            POSTGRES_URL="postgresql://postgres@127.0.0.1:$port/postgres"
            return 0
        fi
    done
    cat "$POSTGRES_DIR/server.log" >&2
    return 1
}

postgres_stop() {
    [ -n "$POSTGRES_DIR" ] || return 0
    local bin
    bin=$(postgres_bin)
    [ -f "$POSTGRES_DIR/data/postmaster.pid" ] &&
        "${POSTGRES_RUN[@]}" "$bin/pg_ctl" -D "$POSTGRES_DIR/data" -m immediate -w -t 60 stop >/dev/null 2>&1
    rm -rf "$POSTGRES_DIR"
    POSTGRES_DIR=
}
