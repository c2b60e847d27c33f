#!/usr/bin/env bash
# A crash in a test program's later class must end the program at once with the crash, so the
# suite reports it instead of waiting for the program to be killed at its time limit.
set -u
export QT_QPA_PLATFORM=offscreen QTEST_DISABLE_STACK_DUMP=1
timeout -s KILL 60 "$1" > /dev/null 2>&1
status=$?
if [ "$status" != 134 ]; then
    echo "FAIL: the crashing test program ended with status $status, not with its abort (134)"
    exit 1
fi
echo "the crash ended the program"
