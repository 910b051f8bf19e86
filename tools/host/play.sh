#!/usr/bin/env bash
# The client on the desktop host, as `./dev run` plays it: unless the arguments name a --server,
# a practice server on a free local port stands in for the game server while the host runs.
# A stop signal goes to the host, which stops cleanly; the practice server ends after it, and
# the script exits with the host's status.
#
#   play.sh TOOLS_FOLDER [host arguments]
set -euo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    echo "usage: play.sh TOOLS_FOLDER [host arguments]" >&2
    exit 2
fi
tools="$1"
shift

# Kept here: bash clears a coproc's own pid variable once the coproc has ended.
practice_pid=""
host_pid=""
stop_signal=""

end_practice_server() {
    [ -n "$practice_pid" ] || return 0
    kill "$practice_pid" 2>/dev/null || true
    wait "$practice_pid" 2>/dev/null || true
}
trap end_practice_server EXIT

# Games of 30 s, so that a minute's run shows a whole round from the lobby back to it.
start_practice_server() {
    coproc PRACTICE { exec "$tools/rondivel_practice_server" --port 0 --game-seconds 30; }
    practice_pid="$PRACTICE_PID"
    local line=""
    read -r -t 10 line <&"${PRACTICE[0]}" || true
    if [[ "$line" != "practice server listening on "* ]]; then
        echo "dev: the practice server did not start" >&2
        exit 1
    fi
    echo "dev: $line"
    practice_address="${line##* }"
}

forward_to_host() {
    stop_signal="$1"
    [ -z "$host_pid" ] || kill -s "$1" "$host_pid" 2>/dev/null || true
}

# Waits for the host through any number of stop signals; its exit status is the script's.
run_host() {
    trap 'forward_to_host INT' INT
    trap 'forward_to_host TERM' TERM
    trap 'forward_to_host HUP' HUP
    "$tools/rondivel_host" "$@" &
    host_pid=$!
    # A signal that came before the host's pid was known.
    [ -z "$stop_signal" ] || forward_to_host "$stop_signal"
    local status ended
    while :; do
        # `ended` stays unset when a signal cuts the wait short (or no host is left to wait for).
        wait -n -p ended "$host_pid" && status=0 || status=$?
        if [ -n "${ended:-}" ] || [ -z "$stop_signal" ]; then
            return "$status"
        fi
        stop_signal=""
    done
}

arguments=(--autoplay "$@")
if [[ " $* " != *" --server "* ]]; then
    start_practice_server
    arguments+=(--server "$practice_address")
fi
status=0
run_host "${arguments[@]}" || status=$?
exit "$status"
