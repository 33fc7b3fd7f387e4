#!/usr/bin/env bash
# Drives the real program under Xvfb as a person would: keystrokes on the menu bar, a folder typed
# into the real folder dialog, exports chosen from the menus and their files compared byte for byte.
#
#   run-e2e.sh <vuzazir binary> <cases file>
#
# Each line of the cases file runs one export: "<menu> <item> <output file> <expected file>", where
# <menu> and <item> count from 0 in the menu bar and in the menu (separators not counted), and the
# expected file is relative to the cases file's folder. "-" as output file only chooses the entry.
# E2E_SCREENSHOTS=<folder> saves a screenshot of the screen after each step; E2E_KEEP=1 keeps the
# temporary folder. Exit status 77 means a tool is missing (the test is skipped).
set -uo pipefail

binary=${1:?usage: run-e2e.sh <vuzazir binary> <cases file>}
cases=${2:?usage: run-e2e.sh <vuzazir binary> <cases file>}
cases_dir=$(cd "$(dirname "$cases")" && pwd)
fixture_sql="$cases_dir/fixture.sql"
wait_seconds=${E2E_WAIT_SECONDS:-20}

for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
passed=0

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ "${E2E_KEEP:-0}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -s "$work/app.log" ]; then echo "--- program output"; cat "$work/app.log"; fi
  echo "$passed passed, 1 failed"
  exit 1
}

step() { echo "-- $*"; }

screenshot() {
  [ -n "${E2E_SCREENSHOTS:-}" ] && command -v import >/dev/null || return 0
  mkdir -p "$E2E_SCREENSHOTS"
  import -window root "$E2E_SCREENSHOTS/$1.png" 2>/dev/null || true
}

# Polls `condition` (a command) every 50 ms until it succeeds or the wait runs out.
wait_until() {
  local what=$1; shift
  local deadline=$((SECONDS + wait_seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
    app_alive || fail "the program ended while waiting for $what"
    sleep 0.05
  done
}

app_alive() { kill -0 "$app_pid" 2>/dev/null; }
visible_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
popup_open() { [ "$(visible_windows)" -gt 1 ]; }
popup_closed() { [ "$(visible_windows)" -le 1 ]; }
window_named() { xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | head -1; }
window_shown() { [ -n "$(window_named "$1")" ]; }
window_gone() { [ -z "$(window_named "$1")" ]; }
file_present() { [ -f "$1" ]; }

# Opens menu <menu> with the File menu's access key and arrow keys and chooses its entry <item>.
choose() {
  local menu=$1 item=$2 keys=()
  xdotool windowfocus --sync "$main_window" || fail "cannot focus the main window"
  xdotool key alt+f
  wait_until "the File menu" popup_open
  for ((i = 0; i < menu; i++)); do keys+=(Right); done
  for ((i = 0; i < item; i++)); do keys+=(Down); done
  keys+=(Return)
  xdotool key --delay 40 "${keys[@]}"
}

# --- a display of our own
exec {displayfd}>"$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {displayfd}>&-
deadline=$((SECONDS + wait_seconds))
until [ -s "$work/display" ]; do
  [ $SECONDS -lt $deadline ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
  sleep 0.05
done
export DISPLAY=":$(head -1 "$work/display")"

# --- a home with a database and settings that name it
home="$work/home"
mkdir -p "$home/Documents/Corvane" "$home/data" "$home/first-output" "$home/chosen-output"
db="$home/data/Vantrel.db"
sqlite3 "$db" <"$fixture_sql" || fail "cannot build the fixture database"
printf '%s\n%s\n%s\n' "Vantrel.db" "$db" "$home/first-output" >"$home/Documents/Corvane/VantrelOptions.txt"

step "start $binary"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR HOME="$home" QT_QPA_PLATFORM=xcb \
  "$binary" >"$work/app.log" 2>&1 &
app_pid=$!
wait_until "the window of the opened database" window_shown 'Vantrel DB Vuzazir \('
main_window=$(window_named 'Vantrel DB Vuzazir \(')
[ "$(xdotool getwindowname "$main_window")" = "Vantrel DB Vuzazir ($db)" ] || fail "title: $(xdotool getwindowname "$main_window")"
screenshot 1-opened
passed=$((passed + 1))

step "File > Output Location, typing $home/chosen-output"
choose 0 1
wait_until "the folder dialog" window_shown '^Output Directory$'
dialog=$(window_named '^Output Directory$')
xdotool windowfocus --sync "$dialog" || fail "cannot focus the folder dialog"
xdotool type --delay 5 "$home/chosen-output"
screenshot 2-folder-typed
xdotool key Return
wait_until "the folder dialog to close" window_gone '^Output Directory$'
wait_until "the options file to name the folder" \
  grep -qxF "$home/chosen-output" "$home/Documents/Corvane/VantrelOptions.txt"
screenshot 3-folder-chosen
passed=$((passed + 1))

while read -r menu item output expected _; do
  [[ -z "$menu" || "$menu" == \#* ]] && continue
  step "menu $menu item $item -> ${output}"
  wait_until "the menus to close" popup_closed
  choose "$menu" "$item"
  if [ "$output" != "-" ]; then
    # Files are replaced whole when they close, so one that is there is complete.
    wait_until "$output" file_present "$home/chosen-output/$output"
    cmp "$cases_dir/$expected" "$home/chosen-output/$output" || {
      diff <(od -c "$cases_dir/$expected") <(od -c "$home/chosen-output/$output") | head -20
      fail "$output differs from $expected"
    }
  fi
  screenshot "4-menu-$menu-item-$item"
  passed=$((passed + 1))
done <"$cases"

step "File > Exit"
wait_until "the menus to close" popup_closed
choose 0 2
deadline=$((SECONDS + wait_seconds))
while app_alive; do
  [ $SECONDS -lt $deadline ] || fail "the program did not end after File > Exit"
  sleep 0.05
done
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
