#!/usr/bin/env bash
# The format check passes on a formatted copy and fails, naming the file, on one line out of shape.
set -euo pipefail
fuente="${1:?uso: check-format-detecta.sh RAIZ_DEL_REPOSITORIO}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/raiz/foundation"
cp "$fuente/.clang-format" "$tmp/raiz/"
cp "$fuente/foundation/importe.h" "$fuente/foundation/importe.cpp" "$tmp/raiz/foundation/"
bash "$fuente/scripts/check-format.sh" "$tmp/raiz" >"$tmp/salida" 2>&1 \
    || { echo "FALLA: una copia formateada no pasa"; cat "$tmp/salida"; exit 1; }
printf 'int   mal_formado( int a ){return a;}\n' >>"$tmp/raiz/foundation/importe.cpp"
if bash "$fuente/scripts/check-format.sh" "$tmp/raiz" >"$tmp/salida" 2>&1; then
    echo "FALLA: una línea sin formato pasó"
    exit 1
fi
grep -q "foundation/importe.cpp" "$tmp/salida" || { echo "FALLA: el informe no nombra el archivo"; cat "$tmp/salida"; exit 1; }
echo "check-format: detecta un archivo sin formato"
