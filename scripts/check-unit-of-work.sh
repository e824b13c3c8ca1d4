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

for f in "${files[@]}"; do
    # transaction() exists only on connections and drivers.
    while IFS= read -r line; do report "$f:$line"; done < <(grep -nE \
        '\b(transaction|beginTransaction|commitTransaction|rollbackTransaction)[[:space:]]*\(' "$f" \
        | grep -vE '^[0-9]+:[[:space:]]*//' || true)
    # commit()/rollback() straight on a connection.
    while IFS= read -r line; do report "$f:$line"; done < <(grep -nE \
        '(sqlDatabase|database)[[:space:]]*\([^)]*\)[[:space:]]*\.[[:space:]]*(commit|rollback)[[:space:]]*\(' "$f" || true)
    # ... or on a variable declared as a connection in the same file.
    for v in $(grep -oE 'QSqlDatabase[[:space:]]*&?[[:space:]]+[A-Za-z_][A-Za-z0-9_]*' "$f" \
        | sed -E 's/.*[[:space:]&]([A-Za-z_][A-Za-z0-9_]*)$/\1/' | sort -u); do
        while IFS= read -r line; do report "$f:$line"; done < <(grep -nE \
            "\\b$v[[:space:]]*(\\.|->)[[:space:]]*(commit|rollback)[[:space:]]*\\(" "$f" || true)
    done
    # The SQL that ends a unit behind its back.
    while IFS= read -r line; do report "$f:$line"; done < <(grep -niE \
        '"[[:space:]]*(COMMIT|ROLLBACK|START[[:space:]]+TRANSACTION|BEGIN([[:space:]]+WORK)?[[:space:]]*;?"|SET[[:space:]]+(@@)?autocommit)' "$f" || true)
done

if [ "$found" -ne 0 ]; then
    echo "Use platform::UnitOfWork (or TBloqueoTablas / TTransaccion / TableLockGuard) instead." >&2
    exit 1
fi
echo "unit of work: no transaction control outside platform/db"
