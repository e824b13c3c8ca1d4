#!/usr/bin/env bash
# The conventions check passes on a clean copy and fails, naming file and line, on each second way
# it guards: a local reader, an amount rule outside foundation/, an input dialog, a bare voucher type.
set -euo pipefail
fuente="${1:?uso: check-conventions-detecta.sh RAIZ_DEL_REPOSITORIO}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/raiz/vouchers" "$tmp/raiz/tests"
limpio='#include "foundation/parametrossql.h"
QString Nombre(const platform::Dataset &ds) { return TextoCampo(ds, "Nombre"); }
'
printf '%s' "$limpio" >"$tmp/raiz/vouchers/ejemplo.cpp"
# Tests may keep their own small readers.
printf 'auto texto = [](int) { return 1; };\n' >"$tmp/raiz/tests/prueba.cpp"
bash "$fuente/scripts/check-conventions.sh" "$tmp/raiz" >"$tmp/salida" 2>&1 \
    || { echo "FALLA: una copia limpia no pasa"; cat "$tmp/salida"; exit 1; }
while IFS='|' read -r caso linea; do
    printf '%s%s\n' "$limpio" "$linea" >"$tmp/raiz/vouchers/ejemplo.cpp"
    if bash "$fuente/scripts/check-conventions.sh" "$tmp/raiz" >"$tmp/salida" 2>&1; then
        echo "FALLA: pasó $caso: $linea"
        exit 1
    fi
    grep -q "vouchers/ejemplo.cpp:3:" "$tmp/salida" \
        || { echo "FALLA: el informe de $caso no nombra archivo y línea"; cat "$tmp/salida"; exit 1; }
done <<'CASOS'
lambda local|    const auto importe = [&](const char *c) { return ImporteCampo(*q, c); };
función local|static qint64 entero(platform::Query *q, const char *columna)
miembro|    bool ejecutar(platform::Query &q);
reglas de importes|namespace importes {
diálogo de entrada|    const QString s = QInputDialog::getItem(this, t, e, lista);
tipo suelto|    if (c.TipoComprobante == 6) {
CASOS
echo "check-conventions: detecta cada segunda forma"
