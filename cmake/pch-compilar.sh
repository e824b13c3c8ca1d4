#!/bin/sh
# pch-compilar.sh SALIDA.gch COMPILADOR ARGS...: compiles a precompiled header once. A file already
# there is kept: the compiler does not write the same bytes twice, and every checkout's cached
# objects were compiled against these very bytes.
set -e
salida=$1
shift
[ -s "$salida" ] && exit 0
temporal="$salida.$$.tmp"
if ! "$@" -o "$temporal"; then
  rm -f "$temporal"
  exit 1
fi
mv -f "$temporal" "$salida"
