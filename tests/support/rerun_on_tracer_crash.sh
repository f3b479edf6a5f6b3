#!/usr/bin/env bash
# rerun_on_tracer_crash.sh COMMAND ARG...: runs a build of the game (kegkeeper or playtest) once,
# and once more only when it failed with the leak checker's own thread crashed while stopping the
# process at exit ("Tracer caught signal" on standard error). That crash is in the sanitizer's
# runtime, seen now and then on a loaded machine, and says nothing of the game; every other
# failure, a leak report among them, stands. The caller sees the last run's output and exit code.
# A TERM or INT sent to this script goes to the command, which is then not run again.
set -uo pipefail
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
child=
stopped=
forward() {
  stopped=1
  [ -n "$child" ] && kill -"$1" "$child" 2>/dev/null
}
trap 'forward TERM' TERM
trap 'forward INT' INT

for attempt in 1 2; do
  "$@" >"$out" 2>"$err" &
  child=$!
  wait "$child"
  code=$?
  if [ -n "$stopped" ]; then
    # The signal cut the wait short: wait again for the command's own exit code. A second wait
    # after the command had already ended on its own answers 127, and the first code stands.
    wait "$child"
    again=$?
    [ "$again" -ne 127 ] && code=$again
    break
  fi
  if [ "$code" -eq 0 ] || [ "$attempt" -eq 2 ] || ! grep -q "Tracer caught signal" "$err"; then
    break
  fi
  echo "the leak checker crashed at exit; running once more" >&2
done
cat "$out"
cat "$err" >&2
exit "$code"
