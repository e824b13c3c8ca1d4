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
# TLS for the tests of encrypted connections: the server's certificate is signed by one
# authority; the other one signed nothing of it.
TLSDIR="$DBDIR/tls"
mkdir -p "$TLSDIR"
(
  cd "$TLSDIR"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Pruebas CA"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout otra.key -out otra.pem -days 2 -subj "/CN=Otra CA"
  openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=127.0.0.1"
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2
) >/dev/null 2>&1
MDB_EXTRA_OPTS="--innodb-file-per-table=0 --innodb-doublewrite=0 --innodb-flush-method=nosync \
--ssl-ca=$TLSDIR/ca.pem --ssl-cert=$TLSDIR/server.pem --ssl-key=$TLSDIR/server.key" \
  mdb_start "$DBDIR"
export CORVANTA_DB_TLS_CA="$TLSDIR/ca.pem" CORVANTA_DB_TLS_OTHER_CA="$TLSDIR/otra.pem"
export CORVANTA_DB_HOST=127.0.0.1 CORVANTA_DB_PORT=$MDB_PORT CORVANTA_DB_USER=root \
       CORVANTA_DB_PASSWORD=$MDB_ROOT_PW CORVANTA_DB_SOCKET=$MDB_SOCKET
export QT_QPA_PLATFORM=offscreen
# Settings and ini files of the tests stay inside the build tree.
export CORVANTA_CONFIG_DIR="$BUILD_DIR/test-home"
mkdir -p "$CORVANTA_CONFIG_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${CORVANTA_JOBS:-$(nproc)}" "$@"
