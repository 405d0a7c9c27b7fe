#!/bin/sh
# The library's dynamic symbol table defines exactly its five exports.
set -eu
expected="PtrWatchHookKeyProc
PtrWatchHookProc
SetCurrentBoundingRect
SetHandleAndScreenRes
nPtrWatch"
actual=$(nm -D --defined-only "$1" | awk '{print $3}' | sort)
if [ "$actual" != "$expected" ]; then
  echo "exports of $1:" >&2
  echo "$actual" >&2
  exit 1
fi
