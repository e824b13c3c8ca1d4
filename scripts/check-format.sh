#!/usr/bin/env bash
# Every C++ source follows the repository's .clang-format. Fails naming the files that do not;
# `clang-format -i FILE` mends one. Long SQL literals are split by the formatter into adjacent
# literals, which the compiler joins; a block that must keep its shape is fenced with
# "// clang-format off" / "// clang-format on".
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
command -v clang-format >/dev/null || { echo "falta clang-format (scripts/install-deps.sh)"; exit 1; }

mapfile -t files < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
[ ${#files[@]} -gt 0 ] || { echo "no hay fuentes en $root"; exit 1; }

# One process per batch: a process per file took minutes on a busy machine.
malos=$(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run 2>&1 \
    | grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [ -n "$malos" ]; then
    echo "Archivos sin el formato del repositorio (clang-format -i ARCHIVO):"
    echo "$malos"
    exit 1
fi
echo "check-format: ${#files[@]} fuentes con el formato del repositorio"
