#!/usr/bin/env bash
# Builds one benchmark and runs it against a private throw-away MariaDB (the same server settings
# as the tests).   scripts/bench.sh NAME [arguments...]   e.g. scripts/bench.sh stock_movements 20000
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
NAME=${1:?uso: scripts/bench.sh NOMBRE [argumentos...]}
shift
CORVANTA_TARGETS="bench_$NAME" bash "$ROOT/scripts/build.sh"
source "$ROOT/scripts/mdb.sh"
DBDIR=$(mktemp -d /dev/shm/cvbench.XXXXXX 2>/dev/null || mktemp -d /tmp/cvbench.XXXXXX)
trap 'mdb_stop "$DBDIR" --rm' EXIT
MDB_EXTRA_OPTS="--innodb-file-per-table=0 --innodb-doublewrite=0 --innodb-flush-method=nosync" \
  mdb_start "$DBDIR" >/dev/null
export CORVANTA_DB_HOST=127.0.0.1 CORVANTA_DB_PORT=$MDB_PORT CORVANTA_DB_USER=root \
       CORVANTA_DB_PASSWORD=$MDB_ROOT_PW CORVANTA_DB_SOCKET=$MDB_SOCKET
export QT_QPA_PLATFORM=offscreen CORVANTA_CONFIG_DIR="$BUILD_DIR/test-home"
mkdir -p "$CORVANTA_CONFIG_DIR"
"$BUILD_DIR/bench/bench_$NAME" "$@"
