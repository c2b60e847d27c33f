#!/usr/bin/env bash
# The program and its libraries are loaded into one process. A routine, global or class that two
# of them both define is resolved to one of the two for everybody, so a library would silently
# run the program's routine of the same name. This fails when any such name is defined twice.
set -euo pipefail
bin="$1"
cd "$bin"
clashes=$(
    {
        for lib in lib*.so; do
            nm -D --defined-only -C "$lib" | awk -v f="$lib" '$2 ~ /^[TDB]$/ { $1 = ""; $2 = ""; print f "\t" substr($0, 3) }' | sort -u
        done
        nm --defined-only -C tenmora | awk '$2 ~ /^[TDB]$/ { $1 = ""; $2 = ""; print "tenmora\t" substr($0, 3) }' | sort -u
    } | awk -F'\t' '
        $2 ~ /^(main|_start|_init|_fini|_edata|_end|__bss_start|__data_start|data_start|_IO_stdin_used)$/ { next }
        !(($2, $1) in seen) { seen[$2, $1] = 1; count[$2]++; where[$2] = where[$2] " " $1 }
        END { for (name in count) if (count[name] > 1) print name " :" where[name] }'
)
if [ -n "$clashes" ]; then
    echo "Defined in more than one of the program and its libraries:"
    echo "$clashes"
    exit 1
fi
echo "No name is defined twice."
