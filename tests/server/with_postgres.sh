#!/usr/bin/env bash
# with_postgres.sh COMMAND [ARGS...] -- runs COMMAND with VEXMOOR_TEST_DATABASE naming a PostgreSQL server
# of its own (started in a temporary folder on a free loopback port, stopped and removed afterwards, also
# when COMMAND fails). The store's unit tests run once more this way, on PostgreSQL.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/postgres.sh"
trap postgres_stop EXIT
postgres_start || { echo "FAIL [with_postgres]: could not start a PostgreSQL server" >&2; exit 1; }
VEXMOOR_TEST_DATABASE=$POSTGRES_URL "$@"
