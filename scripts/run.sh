#!/usr/bin/env bash
# Builds and runs the program. With no server configured (CORVANTA_DB_HOST unset) it starts the
# private MariaDB kept in ~/.local/share/corvanta/mariadb and stops it when the program ends.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
bash "$ROOT/scripts/install-deps.sh"
# Only the program and the tax-agency library: the tests are the test command's business.
CORVANTA_TARGETS="corvanta tributel" bash "$ROOT/scripts/build.sh"
if [ -z "${CORVANTA_DB_HOST:-}" ]; then
  source "$ROOT/scripts/mdb.sh"
  DBDIR=${CORVANTA_DB_DIR:-$HOME/.local/share/corvanta/mariadb}
  trap 'mdb_stop "$DBDIR"' EXIT
  mdb_start "$DBDIR" --keep
  export CORVANTA_DB_HOST=127.0.0.1 CORVANTA_DB_PORT=$MDB_PORT CORVANTA_DB_USER=root \
         CORVANTA_DB_PASSWORD=$MDB_ROOT_PW CORVANTA_DB_SOCKET=$MDB_SOCKET
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  xvfb-run -a "$BUILD_DIR/corvanta" "$@"
  exit $?
fi
"$BUILD_DIR/corvanta" "$@"
