#!/bin/sh
# The program itself under an X server: a modified editor, File > Exit by the keyboard, Cancel at
# the editor's question keeps the program and its main window shown; Exit again and No ends the
# process (it never lives on without a window).
# usage: exit_keeps_or_ends.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
printf 'print(1);\n' > "$work/edited.js"
cd "$work" || exit 1
"$program" "$work/edited.js" > "$work/out.txt" 2>&1 &
pid=$!

# Waits up to 30 s for a shown window of that name; prints its id.
window() {
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}
fail() { echo "FAIL: $*"; exit 1; }

# The windows show once the modal start page has closed by itself (after 6 s).
editor=$(window "edited.js") || fail "no editor"
main=$(window "Untitled - Tovrix") || fail "no main window"
xdotool windowfocus --sync "$editor" key ctrl+End type "// more"
window "edited.js\*" > /dev/null || fail "the editor did not take the text"

exit_menu() {
    xdotool windowfocus --sync "$main"
    sleep 0.3
    xdotool key alt+f
    sleep 0.5
    xdotool key x
}
exit_menu
question=$(window "^Tovrix$") || fail "no save question"
xdotool windowfocus --sync "$question" key Escape
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the process ended at Cancel"
xwininfo -id "$main" | grep -q "IsViewable" || fail "the main window went at Cancel"
xwininfo -id "$editor" | grep -q "IsViewable" || fail "the editor went at Cancel"

exit_menu
question=$(window "^Tovrix$") || fail "no save question the second time"
xdotool windowfocus --sync "$question" key n
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the process lives on after No"
grep -q "// more" "$work/edited.js" && fail "No saved the text"
echo "PASS"
