#!/usr/bin/env bash
# Every transaction and table lock goes through the unit of work of platform/db. Fails when code
# outside platform/db (tests and benchmarks aside) starts, commits or rolls back on a connection
# by itself, or writes the SQL that does.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

mapfile -t files < <(find . \( -path ./build -o -path './build-*' -o -path ./.git -o -path ./platform/db \
    -o -path ./tests -o -path ./bench \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)

found=0
report() {
    echo "$1"
    found=1
}

# One grep over every file per rule (a process per file and rule took minutes on a busy machine).
# transaction() exists only on connections and drivers.
while IFS= read -r line; do report "$line"; done < <(grep -nHE \
    '\b(transaction|beginTransaction|commitTransaction|rollbackTransaction)[[:space:]]*\(' "${files[@]}" \
    | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
# commit()/rollback() straight on a connection.
while IFS= read -r line; do report "$line"; done < <(grep -nHE \
    '(sqlDatabase|database)[[:space:]]*\([^)]*\)[[:space:]]*\.[[:space:]]*(commit|rollback)[[:space:]]*\(' "${files[@]}" || true)
# ... or on a variable declared as a connection in the same file (only files that have both).
while IFS= read -r f; do
    for v in $(grep -oE 'QSqlDatabase[[:space:]]*&?[[:space:]]+[A-Za-z_][A-Za-z0-9_]*' "$f" \
        | sed -E 's/.*[[:space:]&]([A-Za-z_][A-Za-z0-9_]*)$/\1/' | sort -u); do
        while IFS= read -r line; do report "$f:$line"; done < <(grep -nE \
            "\\b$v[[:space:]]*(\\.|->)[[:space:]]*(commit|rollback)[[:space:]]*\\(" "$f" || true)
    done
done < <(grep -lE '(commit|rollback)[[:space:]]*\(' $(grep -lE 'QSqlDatabase' "${files[@]}" || true) /dev/null || true)
# The SQL that ends a unit behind its back.
while IFS= read -r line; do report "$line"; done < <(grep -nHiE \
    '"[[:space:]]*(COMMIT|ROLLBACK|START[[:space:]]+TRANSACTION|BEGIN([[:space:]]+WORK)?[[:space:]]*;?"|SET[[:space:]]+(@@)?autocommit)' "${files[@]}" || true)

# SQL scripts: a stored routine that commits, rolls back or starts a transaction is a second
# commit path beside the unit of work. Only the routines listed here may, each with a comment
# "-- Confirma en el servidor:" in its body saying what measured benefit needs it.
rutinas_que_confirman=" InsertStock InsertStockComprobante ConfirmarArticuloProduccion NumerarComprobanteAlFinal NumerarCajaAlFinal "
mapfile -t scripts < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
    -type f -iname '*.sql' -print | sort)
if [ "${#scripts[@]}" -gt 0 ]; then
    while IFS= read -r line; do report "$line"; done < <(awk -v permitidas="$rutinas_que_confirman" '
        function informar(texto) { print FILENAME ":" FNR ": " texto }
        function cerrar() {
            if (rutina != "" && confirma && !razon)
                print archivo ":" inicio ": la rutina " rutina \
                    " confirma en el servidor sin decir por qué (-- Confirma en el servidor: ...)"
            rutina = ""; confirma = 0; razon = 0
        }
        FNR == 1 { cerrar(); archivo = FILENAME }
        {
            linea = $0
            if (linea ~ /--[[:space:]]*Confirma en el servidor:/) razon = 1
            sub(/(--|#).*$/, "", linea)
            gsub(/\/\*.*\*\//, "", linea)
            u = toupper(linea)
            if (match(u, /CREATE[[:space:]]+(DEFINER[[:space:]]*=[^[:space:]]+[[:space:]]+)?(PROCEDURE|FUNCTION|TRIGGER|EVENT)[[:space:]]+(IF[[:space:]]+NOT[[:space:]]+EXISTS[[:space:]]+)?`?[A-Za-z0-9_]+/)) {
                cerrar()
                nombre = substr(linea, RSTART, RLENGTH)
                sub(/^.*[[:space:]`]/, "", nombre)
                rutina = nombre; inicio = FNR
            }
            if (u ~ /(^|[^A-Z0-9_@])(COMMIT|ROLLBACK)([^A-Z0-9_]|$)/ \
                || u ~ /(^|[^A-Z0-9_])(START[[:space:]]+TRANSACTION|BEGIN[[:space:]]+WORK)([^A-Z0-9_]|$)/ \
                || u ~ /SET[[:space:]]+(@@)?(SESSION[[:space:]]+)?AUTOCOMMIT/) {
                if (rutina != "" && index(permitidas, " " rutina " ") > 0)
                    confirma = 1
                else
                    informar("control de transacción fuera de las rutinas que pueden confirmar: " $0)
            }
            if (u ~ /^[[:space:]]*END[[:space:]]*\$\$/) cerrar()
        }
        END { cerrar() }
    ' "${scripts[@]}")
fi

if [ "$found" -ne 0 ]; then
    echo "Use platform::UnitOfWork (or TBloqueoTablas / TTransaccion / TableLockGuard) instead;" \
        "a stored routine runs inside the caller's unit." >&2
    exit 1
fi
echo "unit of work: no transaction control outside platform/db and the listed routines"
