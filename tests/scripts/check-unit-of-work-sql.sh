#!/usr/bin/env bash
# The unit-of-work check reads the SQL scripts: on a copy of the schema it passes, and fails when
# a routine outside its list commits, when a script ends a transaction outside any routine, or
# when a listed routine commits without the comment that says why.
set -euo pipefail
fuente="${1:?uso: check-unit-of-work-sql.sh RAIZ_DEL_REPOSITORIO}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
check() { bash "$fuente/scripts/check-unit-of-work.sh" "$tmp/raiz" >"$tmp/salida" 2>&1; }
preparar() {
    rm -rf "$tmp/raiz"
    mkdir -p "$tmp/raiz/session"
    cp -r "$fuente/session/schema" "$tmp/raiz/session/"
}
fallar() { echo "FALLA: $1"; cat "$tmp/salida"; exit 1; }

preparar
check || fallar "el esquema tal cual no pasa"

# A routine of its own that commits.
preparar
cat >>"$tmp/raiz/session/schema/sistema/MySctCrearTablaSisTvq_Procedures.sql" <<'SQL'
DELIMITER $$
DROP PROCEDURE IF EXISTS GrabarAlgo$$
CREATE PROCEDURE GrabarAlgo()
  MODIFIES SQL DATA
BEGIN
  UPDATE DBInfo SET Version = Version;
  COMMIT;
END$$
DELIMITER ;
SQL
if check; then fallar "un COMMIT en una rutina nueva pasó"; fi
grep -q "GrabarAlgo\|COMMIT" "$tmp/salida" || fallar "el informe no nombra el COMMIT"

# A script that commits between its statements.
preparar
printf 'UPDATE DBInfo SET Version = Version;\nCOMMIT;\n' >"$tmp/raiz/session/schema/datos/Suelto.sql"
if check; then fallar "un COMMIT suelto en un script pasó"; fi

# A listed routine without the comment that says why it commits.
preparar
sed -i '/Confirma en el servidor:/d' "$tmp/raiz/session/schema/sistema/MySctCrearTablaSisTvq_Procedures.sql"
if check; then fallar "una rutina de la lista sin su razón pasó"; fi

echo "check-unit-of-work: los scripts SQL se controlan"
