#!/usr/bin/env bash
# quiet.sh LOG COMMAND...: runs COMMAND with its output in LOG and shows the log only when it fails.
log=$1; shift
if ! "$@" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
