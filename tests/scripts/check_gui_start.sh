#!/bin/sh
# How the GUI program starts, from the shell (offscreen):
# - run through the dynamic loader (ld.so tovrix ...), it never runs itself again through the
#   loader: the first argument stays a document, never a program the loader runs;
# - a document whose name is not UTF-8 opens as in the console (its lock is taken);
# - --help prints the usage (status 0, without a display) and an option Qt does not take is a
#   usage error (status 2); neither opens anything.
# check_gui_start.sh GUI CONSOLE FOLDER
gui=$1 console=$2 folder=$3
fail() { echo "FAILED: $*"; exit 1; }
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$PWD/config XDG_RUNTIME_DIR=$PWD/runtime HOME=$PWD
mkdir -p config runtime && chmod 0700 runtime
loader=$(ls /lib64/ld-linux-*.so.* /lib/ld-linux-*.so.* 2> /dev/null | head -1)
[ -n "$loader" ] || loader=$(command -v ld.so)

# Starts the GUI with its arguments in the background until the lock $1 appears (or 20 s pass),
# then ends it; true when the lock appeared.
opened() {
    lock=$1
    shift
    "$@" > gui_out.txt 2>&1 & run=$!
    n=0
    while [ $n -lt 200 ] && kill -0 $run 2> /dev/null && [ ! -e "$lock" ]; do sleep 0.1; n=$((n + 1)); done
    [ -e "$lock" ]
    seen=$?
    kill $run 2> /dev/null
    wait $run 2> /dev/null
    rm -f "$lock"
    return $seen
}

echo 'kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);' > make.js
"$console" --doc model.qvx make.js > /dev/null 2>&1 || fail "the console's document"
if [ -n "$loader" ]; then
    # A program as the first argument: the GUI takes it for a document (its lock shows it).
    cp /bin/echo ./echo
    opened echo.lock "$loader" "$gui" ./echo RAN_BY_THE_LOADER ||
        fail "the GUI through the loader did not start: $(tail -3 gui_out.txt)"
    ! grep -q RAN_BY_THE_LOADER gui_out.txt || fail "the loader ran the first argument"
    opened model.qvx.lock "$loader" "$gui" model.qvx || fail "the GUI through the loader opened no document: $(tail -3 gui_out.txt)"
    echo "started through the loader"
fi

name=$(printf 'n\377\376.qvx')
"$console" --doc "$name" make.js > /dev/null 2>&1 || fail "the console's document of a name not UTF-8"
opened "$name.lock" "$gui" "$name" || fail "the GUI did not open the name not UTF-8: $(tail -3 gui_out.txt)"
echo "a name not UTF-8 opened"

# --help without a display at all; --bogus once Qt has taken its own options (offscreen).
for option in --help --bogus; do
    platform=offscreen
    [ $option = --help ] && platform=none
    QT_QPA_PLATFORM=$platform DISPLAY= "$gui" $option > usage.txt 2>&1
    status=$?
    want=0
    [ $option = --help ] || want=2
    [ $status -eq $want ] || fail "$option: status $status: $(cat usage.txt)"
    grep -q '^Usage: tovrix \[--no-lock\] \[MODEL\.qvx | SCRIPT\.js\]$' usage.txt || fail "$option: $(cat usage.txt)"
    [ -z "$(ls -A | grep -e "^$option")" ] || fail "$option made files: $(ls -A | grep -e "^$option")"
done
echo "the usage printed"
echo "gui start ok"
