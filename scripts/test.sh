#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB and runs every test with ctest.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh"
source "$ROOT/scripts/mdb.sh"
# The throw-away server lives in memory and never syncs: the suite creates and drops hundreds of
# company databases, and nothing here has to survive a crash.
DBDIR=$(mktemp -d /dev/shm/cvdb.XXXXXX 2>/dev/null || mktemp -d /tmp/cvdb.XXXXXX)
trap 'mdb_stop "$DBDIR" --rm' EXIT
MDB_EXTRA_OPTS="--innodb-file-per-table=0 --innodb-doublewrite=0 --innodb-flush-method=nosync" \
  mdb_start "$DBDIR"
export CORVANTA_DB_HOST=127.0.0.1 CORVANTA_DB_PORT=$MDB_PORT CORVANTA_DB_USER=root \
       CORVANTA_DB_PASSWORD=$MDB_ROOT_PW CORVANTA_DB_SOCKET=$MDB_SOCKET
export QT_QPA_PLATFORM=offscreen
# Settings and ini files of the tests stay inside the build tree.
export CORVANTA_CONFIG_DIR="$BUILD_DIR/test-home"
mkdir -p "$CORVANTA_CONFIG_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${CORVANTA_JOBS:-$(nproc)}" "$@"
