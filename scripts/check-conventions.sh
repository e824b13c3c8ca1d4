#!/usr/bin/env bash
# The one ways of the README's "Convenciones" that a grep can see. Fails, naming file and line,
# when product code (tests and benchmarks aside) starts a second way again:
# - exact amount rules (`namespace importes`) outside foundation/;
# - a file-local reader, binder or runner named ejecutar/importe/entero/texto/campo/fecha: the
#   shared ones are EjecutarEnUnidad, ImporteCampo, TextoCampo, FechaCampo, the column tables;
# - an input or file dialog outside the message routines (tests answer them there);
# - a voucher type compared or assigned as a bare number instead of its TipoCmp:: name.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

mapfile -t files < <(find . \( -path ./build -o -path './build-*' -o -path ./.git -o -path ./tests \
    -o -path ./bench \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)

found=0
report() {
    if [ -n "$2" ]; then
        echo "$1:"
        echo "$2"
        found=1
    fi
}

nombres='(ejecutar|importe|entero|texto|campo|fecha)'
report "reglas de importes fuera de foundation/" "$(grep -nHE '\bnamespace[[:space:]]+importes\b' \
    $(printf '%s\n' "${files[@]}" | grep -v '^foundation/') || true)"
report "ayudante local de lectura, enlace o ejecución (usar los compartidos)" "$(grep -nHE \
    "\bauto[[:space:]]+(const[[:space:]]+)?$nombres[[:space:]]*=[[:space:]]*\[|^[[:space:]]*((static|inline|virtual|constexpr|const)[[:space:]]+)*[A-Za-z_][A-Za-z0-9_:<>,*&]*([[:space:]]+[*&]?[[:space:]]*)$nombres[[:space:]]*\(" \
    "${files[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(return|else|throw|co_return)\b' || true)"
report "diálogo de entrada o de archivos fuera de las rutinas de mensajes" "$(grep -nHE '\bQ(InputDialog|FileDialog)\b' \
    $(printf '%s\n' "${files[@]}" | grep -vE '^foundation/mensajes\.(cpp|h)$') || true)"
report "tipo de comprobante con número suelto (usar TipoCmp::)" "$(grep -nHE \
    '^[^"]*\bTipoComprobante[[:space:]]*(==|!=|=)[[:space:]]*[1-9][0-9]*[[:space:]]*[;)&|]' "${files[@]}" || true)"

if [ "$found" -ne 0 ]; then
    exit 1
fi
echo "check-conventions: ${#files[@]} fuentes siguen las convenciones"
