#!/usr/bin/env bash
# simbolos-modulo.sh SALIDA OBJETOS...: for the program, from the objects of a module it loads,
# writes SALIDA.ld, a linker script naming every symbol the module takes from outside itself
# (so that the program keeps the parts of its static libraries only the module calls), and
# SALIDA.dyn, the list of symbols the program exports: those, and the module's own copies of
# inline code and templates, so that both share one copy of each (one static of an inline
# function, one type identity). Symbols the program does not define stay out of both.
set -euo pipefail
salida=$1
shift
objetos=("$@")
simbolos() { nm "$@" --format=posix "${objetos[@]}" | awk 'NF > 1 && $1 !~ /:$/ {print $1, $2}'; }
todos=$(simbolos)
externos=$(comm -23 <(awk '$2 == "U" {print $1}' <<<"$todos" | sort -u) \
  <(awk '$2 != "U" {print $1}' <<<"$todos" | sort -u))
compartidos=$(awk '$2 ~ /^[WVu]$/ {print $1}' <<<"$todos" | sort -u)
awk 'BEGIN {print "EXTERN("} NF {print "  " $1} END {print ")"}' <<<"$externos" > "$salida.ld.tmp"
printf '%s\n%s\n' "$externos" "$compartidos" | sort -u \
  | awk 'BEGIN {print "{"} NF {print "  " $1 ";"} END {print "};"}' > "$salida.dyn.tmp"
mv "$salida.ld.tmp" "$salida.ld"
mv "$salida.dyn.tmp" "$salida.dyn"
