#!/bin/sh
# check_binary.sh BINARY FILE-PATTERN: the program needs nothing but the C library, and is the
# kind of executable the pattern names.
set -u
bin=$1
needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p')
echo "NEEDED: $needed"
[ "$needed" = "libc.so.6" ] || { echo "$bin needs more than the C library" >&2; exit 1; }
kind=$(file -b "$bin")
echo "$kind"
echo "$kind" | grep -Eq "$2" || { echo "$bin is not: $2" >&2; exit 1; }
