#!/usr/bin/env bash
# Fails unless the shared library exports JNI_OnLoad and every global function defined in the
# archives it is built from (the engine's and the game's), the natives among them.
# Usage: check-exports.sh LIBRARY ARCHIVE...
set -euo pipefail
lib=$1; shift
exported=$(mktemp); wanted=$(mktemp)
trap 'rm -f "$exported" "$wanted"' EXIT
nm -D --defined-only "$lib" | awk '{print $NF}' | sort -u > "$exported"
nm -g --defined-only "$@" 2>/dev/null | awk '$2 == "T" {print $3}' | sort -u > "$wanted"
status=0
if ! grep -qx JNI_OnLoad "$exported"; then echo "$lib: no JNI_OnLoad"; status=1; fi
missing=$(comm -23 "$wanted" "$exported")
if [ -n "$missing" ]; then
  echo "$lib misses $(echo "$missing" | wc -l) of $(wc -l < "$wanted") functions, such as:"
  echo "$missing" | head -20
  status=1
fi
[ "$status" -eq 0 ] && echo "$lib exports all $(wc -l < "$wanted") functions"
exit $status
