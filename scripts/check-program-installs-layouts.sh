#!/usr/bin/env bash
# The run command builds only the program: building its target must install the default layouts
# beside it, and the set installed there must hold every layout its forms.ini names.
set -euo pipefail
BUILD_DIR=${1:?build folder}
# The commands that build the program's target from nothing (read-only: nothing is built), read
# whole first: grep -q leaving early would fail the pipe.
comandos=$(ninja -C "$BUILD_DIR" -t commands corvanta 2>&1)
if ! grep -q copiar_si_falta <<<"$comandos"; then
  echo "Building the program does not install the default layouts beside it." >&2
  exit 1
fi
INI="$BUILD_DIR/forms.ini"
[ -f "$INI" ] || { echo "No default layouts beside the program: $INI is missing." >&2; exit 1; }
faltan=0
seccion=
while IFS='=' read -r clave valor; do
  clave=${clave%$'\r'}
  valor=${valor%$'\r'}
  case "$clave" in \[*) seccion=$clave; continue ;; ''|\;*) continue ;; esac
  # [Frm<paper type>] name the layout files; [Formularios] only names the sets.
  [[ "$seccion" =~ ^\[Frm[0-9]+\]$ ]] && [ -n "$valor" ] || continue
  archivo="$BUILD_DIR/$(echo "$valor" | tr '[:upper:]' '[:lower:]').frm"
  if [ ! -f "$archivo" ]; then
    echo "forms.ini names $valor, but $archivo is missing." >&2
    faltan=1
  fi
done < "$INI"
exit $faltan
