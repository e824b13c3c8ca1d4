#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_DIR overrides). ccache keys on paths relative to the checkout.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
export CCACHE_BASEDIR="$ROOT" CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache} CCACHE_COMPILERCHECK=content
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Debug info would otherwise tie every object to the folder of its checkout (no hits for CI).
export CCACHE_NOHASHDIR=true
# Every object hashes the compiled header it includes (a few hundred MB): hash it once per change.
export CCACHE_INODECACHE=true
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} "$@" >/dev/null
fi
# A full build takes about 5 GB: say so up front, before a linker fails half-way on a full disk.
LIBRE_KB=$(df -Pk "$(dirname "$BUILD_DIR")" | awk 'NR==2 {print $4}')
if [ "${LIBRE_KB:-0}" -lt $((6 * 1024 * 1024)) ]; then
  echo "Aviso: quedan $((LIBRE_KB / 1024 / 1024)) GB libres junto a $BUILD_DIR; la compilación completa ocupa unos 5 GB." >&2
fi
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
# CORVANTA_TARGETS limits the build to those targets (the run command builds the program only).
TARGETS=()
for t in ${CORVANTA_TARGETS:-}; do TARGETS+=(--target "$t"); done
if ! cmake --build "$BUILD_DIR" -j"${CORVANTA_JOBS:-$(nproc)}" "${TARGETS[@]}" 2>&1 | tee "$LOG"; then
  # An incremental build can miss the moc of a header that appeared since the last one
  # (link errors on vtables or staticMetaObject): make automoc scan again and retry once.
  # (GNU ld says "undefined reference to", lld "undefined symbol:".)
  grep -qE "undefined (reference to .|symbol: )(vtable for|typeinfo for|.*staticMetaObject|.*qt_meta)" "$LOG" || exit 1
  find "$BUILD_DIR" -path '*_autogen*' -name 'timestamp' -delete
  cmake --build "$BUILD_DIR" -j"${CORVANTA_JOBS:-$(nproc)}" "${TARGETS[@]}"
fi
