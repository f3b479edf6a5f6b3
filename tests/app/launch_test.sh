#!/usr/bin/env bash
# Starts kegkeeper as a player would, without a display: every bad start must end with one
# sentence on standard error and a non-zero exit, never a crash; a good one must draw frames until
# asked to quit, then exit 0 with its data saved.
#   launch_test.sh path/to/kegkeeper
set -uo pipefail
game=$1
# Every start goes through the one rerun rule for the leak checker's own crash at exit.
rerun=$(dirname "$0")/../support/rerun_on_tracer_crash.sh
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# expect_refusal WHAT EXPECTED-WORDS ARGS...: a non-zero exit below 128 (not a signal), one line
# on standard error from the game that holds the words.
expect_refusal() {
  local what=$1 words=$2
  shift 2
  "$rerun" "$game" "$@" >"$scratch/out" 2>"$scratch/err"
  local code=$?
  local said
  said=$(grep '^kegkeeper: ' "$scratch/err")
  if [ "$code" -eq 0 ] || [ "$code" -ge 128 ]; then
    fail "$what: exit code $code"
  elif [ "$(printf '%s\n' "$said" | grep -c .)" -ne 1 ]; then
    fail "$what: expected one message, got: $(cat "$scratch/err")"
  elif ! printf '%s' "$said" | grep -q -- "$words"; then
    fail "$what: expected '$words' in: $said"
  fi
}

mkdir -p "$scratch/readonly" && chmod a-w "$scratch/readonly"
expect_refusal "an unknown option" "--bogus" --bogus
expect_refusal "a bad size" "WIDTHxHEIGHT" --size 12
expect_refusal "an unknown setting" "unknown setting" --set nothing.here=1
expect_refusal "an unknown scene" "no scene called 'Nowhere'" --data-dir "$scratch/a" --scene Nowhere
if [ "$(id -u)" -ne 0 ]; then
  expect_refusal "an unwritable data folder" "readonly" --data-dir "$scratch/readonly/data"
fi
expect_refusal "a file for a data folder" "data folder" --data-dir "$game"
KEG_ASSETS="$scratch/none" expect_refusal "no asset folder" "no asset folder" --data-dir "$scratch/b"
SDL_VIDEODRIVER=x11 DISPLAY= expect_refusal "no display" "window" --data-dir "$scratch/c"

# A good start: frames until a polite termination, then a clean exit; a second copy on the same
# data meanwhile refuses.
"$rerun" "$game" --data-dir "$scratch/good" --size 360x640 2>"$scratch/good.log" &
pid=$!
sleep 3
expect_refusal "a second copy on the same data" "already running" --data-dir "$scratch/good"
kill -TERM $pid
wait $pid
code=$?
[ "$code" -eq 0 ] || fail "a quit in good order: exit code $code; log: $(tail -5 "$scratch/good.log")"
[ -s "$scratch/good/device_storage.db" ] || fail "no device storage after the run"

[ "$failures" -eq 0 ] && echo "every launch behaved"
exit $((failures > 0))
