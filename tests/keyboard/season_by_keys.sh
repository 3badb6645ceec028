#!/usr/bin/env bash
# Plays the desktop program by real keystrokes, as a league secretary does:
# under Xvfb with a window manager, xdotool types into whatever window has the
# focus, so the keys reach the windows the way a keyboard's do. First start
# through "New File Setup" by Enter alone, twelve players, one score, one
# league night in "Week's Scores", a round typed hole by hole on a tee of the
# course library, a report to Report.txt, exit; then the files written are
# checked.
#
# usage: season_by_keys.sh PATH/TO/trelmo PATH/TO/trelmo-cli [SCREENSHOT_DIR]
set -euo pipefail

trelmo="$1"
cli="$2"
shots="${3:-}"
work="$(mktemp -d)"
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        echo "windows: $(xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
        [ -n "$shots" ] && import -window root "$shots/failure.png" 2>/dev/null || true
    fi
    [ -f "$work/trelmo.log" ] && sed 's/^/trelmo: /' "$work/trelmo.log" >&2
    exit 1
}

for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
done

# A fresh home and a program directory of its own: the program keeps its
# league files beside itself when it can write there.
mkdir -p "$work/home" "$work/prog" "$work/run"
chmod 700 "$work/run"
cp "$trelmo" "$work/prog/trelmo"
data="$work/prog"
# The course library beside the league: a tee of 18 holes to pick.
printf 'Scorvale courses 1\r\ncourse Pine Hills\r\ntee White\r\nholes 18\r\nrating 71.2\r\nslope 128\r\npar 4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 5\r\nindex 7 11 15 1 9 5 17 13 3 8 12 16 2 10 6 18 14 4\r\n' >"$data/COURSES.DAT"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" LANG=C.UTF-8 LC_ALL=C.UTF-8
unset SESSION_MANAGER QT_QPA_PLATFORM QT_SCALE_FACTOR

# The X server picks a free display and tells it when it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for ((t = 0; t < 200; t++)); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

openbox --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
pids+=($!)
for ((t = 0; t < 200; t++)); do
    [ -e "$work/wm-ready" ] && break
    sleep 0.05
done
[ -e "$work/wm-ready" ] || fail "openbox did not start"

(cd "$work/prog" && exec ./trelmo >"$work/trelmo.log" 2>&1) &
app=$!
pids+=($app)

# Waits until the window that has the focus is titled $1 (an extended regular
# expression) and is not the window $2; prints its id. The keys typed next go
# to the focused window, so this is the one wait that matters.
active=""
await() {
    local pattern="^($1)\$" not="${2:-}" id name
    for ((t = 0; t < 400; t++)); do
        id="$(xdotool getactivewindow 2>/dev/null || true)"
        if [ -n "$id" ] && [ "$id" != "$not" ]; then
            name="$(xdotool getwindowname "$id" 2>/dev/null || true)"
            if [[ "$name" =~ $pattern ]]; then
                active="$id"
                return 0
            fi
        fi
        kill -0 "$app" 2>/dev/null || fail "the program ended while waiting for \"$1\""
        sleep 0.05
    done
    fail "no focused window \"$1\" within 20 s (focused: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\")"
}
keys() { xdotool key --delay 30 "$@"; }
typed() { xdotool type --delay 15 "$1"; }
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" || true; }

mainmenu='Scorvale .* Main Menu'
message='Scorvale'

# ---- first start: title page, league name, new file setup, by Enter alone
await 'Scorvale'
shot title-page
keys Return
await 'Scorvale file to load\?'
keys Return
await 'New File Setup'
for answer in 12 20 71.5 125 80 "Keyboard League"; do
    typed "$answer"
    keys Return
done
shot new-file-setup
keys Return
await "$mainmenu"
shot main-menu
menu="$active"

# ---- twelve players, each without earlier games
players=(Ann Bob Cal Dee Eve Fay Gus Hal Ivy Jon Kim Lou)
await "$mainmenu"
keys alt+m
await 'File modification menu'
shot file-mod
for name in "${players[@]}"; do
    keys alt+a
    await 'Input Form'
    keys Return                                  # the first free number
    await 'Input Form' "$active"
    typed "$name"
    keys Return
    await 'Input Form' "$active"
    keys Return                                  # maximum index 36.4
    await "$message"
    keys Return                                  # "You may now input scores ..."
    await 'Input Player Scores'
    keys Escape                                  # no earlier games
    await 'File modification menu'
done
keys alt+x
await "$mainmenu"

# ---- one score through the player's menu
keys alt+p
await "Player's Menu"
shot player-menu
keys alt+a
await "$message"                                 # the player selection
shot select-player
keys Return                                      # Ann, the first name
await 'Input Player Scores'
typed 85
keys Return
shot score-results
keys Return                                      # the second "&Ok"
await "Player's Menu"

# ---- one league night: the other eleven players in the week's scores
keys alt+w
await "Week's Scores"
shot week-empty
keys Return                                      # Ann has played already: her row stays empty
for score in 90 88 101 95 79 92 97 84 99 93 87; do
    typed "$score"
    keys Return                                  # on to the next player, after the last to "&Save"
done
keys Return                                      # "&Save"
[ -n "$shots" ] && sleep 0.5
shot week-saved
keys Escape                                      # "&Close"
await "Player's Menu"
shot player-menu-after-week

# ---- Bob's next round hole by hole: the tee picked, then each hole and Enter
keys alt+a
await "$message"
keys Down Return                                 # Bob
await 'Input Player Scores'
keys Tab Down                                    # "Course and tee": Pine Hills - White
keys Tab space                                   # "Hole by hole"
# Par on every hole but a 9 on hole 7, a par 3: 78.
for score in 4 4 3 5 4 4 9 4 5 4 4 3 5 4 4 3 4; do
    typed "$score"
    keys Return                                  # on to the next hole; the form stays
done
shot hole-row
typed 5
keys Return                                      # after the last hole: the form's "&Ok"
await 'Input Player Scores'
shot hole-row-results
keys Return                                      # the second "&Ok"
await "Player's Menu"
keys Escape                                      # "&Quit" saves
await "$mainmenu"

# ---- a report of every player to Report.txt
keys alt+d
await "$message"
keys Return                                      # *** ALL ***
await 'Player Score Display Options'
shot display-options
keys alt+f                                       # "Save to &file"
# An access key clicks its button a moment later (the button is seen pressed
# first); no window comes of it to wait for.
sleep 0.5
shot display-options-file
keys Return
await "$message" "$active"
keys alt+F4                                      # the window manager's close: the selection's "&Cancel"
await "$mainmenu"
keys alt+x
for ((t = 0; t < 200; t++)); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$app" 2>/dev/null && fail "the program did not end on \"E&xit program\""
wait "$app" || fail "the program ended with status $?"

# ---- the files written
for f in TRELM.INI GOLF.NAM GOLF.SCR GOLF.HLD GOLF.HOL Report.txt; do
    [ -f "$data/$f" ] || fail "$f was not written"
done
grep -q 'Keyboard League' "$data/GOLF.NAM" || fail "GOLF.NAM lacks the page heading"
for name in "${players[@]}"; do
    grep -q "$name" "$data/GOLF.NAM" || fail "GOLF.NAM lacks $name"
    grep -q "$name" "$data/Report.txt" || fail "Report.txt lacks $name"
done
# Each player has exactly the games typed for him: Ann's from the score
# form, the others' from the week's scores, none entered twice, and Bob's
# round hole by hole after his week's score.
scores=(85 $'90\n78' 88 101 95 79 92 97 84 99 93 87)
games="$("$cli" games "$data/GOLF")" || fail "trelmo-cli cannot read the league: $games"
for ((p = 1; p <= ${#players[@]}; p++)); do
    rows="$(awk -F'\t' -v p="$p" '$1 == p { print $4 }' <<<"$games")"
    [ "$rows" = "${scores[p - 1]}" ] || fail "player $p (${players[p - 1]}) has the games \"$rows\", not ${scores[p - 1]}"
done
# The round's holes are kept, and its handicap counted the 9 as a double
# bogey (Bob's handicap is 0): 74.
grep -q $'^2\t2\t' "$data/GOLF.HOL" || fail "GOLF.HOL lacks Bob's round (player 2, game 2)"
adjusted="$(awk -F'\t' '$1 == 2 && $2 == 2 { print $NF }' <<<"$games")"
[ "$adjusted" = 74 ] || fail "Bob's round counted \"$adjusted\", not its adjusted gross 74"
echo "season by keys: ${#players[@]} players, Bob's round hole by hole, Report.txt written"
