#!/usr/bin/env bash
# End-to-end cases: the real program in a fresh application folder, on its own Xvfb screen
# with a window manager (openbox), driven by real key presses and clicks (xdotool); each
# case reads the window titles and the files the program writes.
#
#   tests/e2e/run.sh <path to sorelane> [case ...]     (no case: all of them)
#
# Adding a case: write a function case_<name>. $APP_HOME is its fresh application folder
# (the models folder of the built-in form already exists, so no first-start message
# shows); put fixture files there, call `start_program` (optionally with VAR=value
# settings for its environment; `launch_program` when a dialog comes before the main
# window), drive it with `click_field`, `double_click_field`, `keys`, `type_text`,
# answer its real dialogs with `wait_window` + `keys`, and check with
# `expect_eq`, `wait_ini`, `wait_title` or `expect_no_window`; `fail` ends the case. Then
# add a row to CASES: the name, the screen size and what it shows. Each case gets its own
# X server, window manager and program; all are ended when the case ends.
set -uo pipefail

CASES=(
    # name                        screen     what it shows
    "esc_ok_then_type             1600x1200  Esc asks once; typing right after OK reaches NOM"
    "esc_cancel_asks_once         1600x1200  Esc then Cancel: one question, nothing emptied"
    "shortcut_in_field_ctrl_e     1600x1200  Ctrl+E in a text field opens the image"
    "date_double_click           1600x1200  a real double-click on DATE gives DATE_ACTE today"
    "date_acte_double_click      1600x1200  a real double-click on DATE_ACTE gives it today"
    "picture_dialog_lists_jpeg    1600x1200  the picture dialog's first filter lists a .jpg"
    "model_dialog_txt_extension   1600x1200  'vide' opens vide.TXT in the act model dialog"
    "font_ok_keeps_font           1600x1200  the font dialog's OK without change keeps Verdana bold"
    "font_escape_closes_dialog    1600x1200  Escape in the font list closes the whole dialog"
    "print_dialog_in_french       1600x1200  Qt's print dialog speaks French"
    "window_fits_1280x1024        1280x1024  the first start's frame lies inside the screen"
    "window_fits_1366x768         1366x768   the first start's frame lies inside the screen"
    "window_far_off_comes_back    1280x1024  a stored place far off the screen is brought back"
    "window_place_round_trip      1366x768   a place saved at close comes back the same"
    "window_place_start_dialog    1600x1200  the act dialog held open 2.5 s at each start: the place stays exact"
    "tool_windows_small_screen    1024x768   the tool windows leave the menu and tool bars free, and come back on the screen"
    "total_with_comma_c_locale    1600x1200  '25,50' + '10,00' makes 35,50 under LANG=C"
    "total_with_comma_en_locale   1600x1200  '25,50' + '10,00' makes 35,50 under en_US"
    "print_from_tariff_field      1600x1200  Ctrl+P while typing in TARIF_1 prints and keeps the new total"
    "preview_print_is_checked     1600x1200  the preview's print goes through the checks: SorelaneRefus told"
    "letter_printer_prints_a4     1600x1200  Ctrl+P through the real dialog on SorelaneLettre sends an A4 job"
    "snap_while_dragging          1600x1200  Ctrl+drag: NOM's edge 2 pixels past its box snaps back"
    "no_snap_with_alt             1600x1200  the same drag with Alt held: no snap"
    "keyboard_placement           1600x1200  Ctrl+K, arrows move and widen NOM, Esc ends without a question"
    "keyboard_placement_undo      1600x1200  in the placement mode Ctrl+Z and Ctrl+Y undo and redo"
    "undo_redo_drag               1600x1200  Ctrl+Alt+Z and Ctrl+Alt+Y undo and redo a drag"
    "place_on_boxes               1600x1200  'Placer les champs sur les cadres' puts NOM back in its box"
    "undo_free_field              1600x1200  undoing Ctrl+T takes the free text field off"
    "esc_during_drag              1600x1200  Esc mid-drag, Cancel: the drag ends there as one step, ASSURE still drags"
    "undo_during_drag             1600x1200  Ctrl+Alt+Z mid-drag undoes that drag and keeps the one before"
    "tick_snaps_to_its_square     1600x1200  Ctrl+drag of COCHE_MALADIE: its centre snaps to its square's"
    "layout_follows_new_scan      1600x1200  a scan turned 2° and shifted, loaded in the dialog: the one command carries the layout onto it"
    "quit_during_box_search       1600x1200  a busy 600 dpi form: Ctrl+Q while its boxes are searched ends the program within 2 s"
    "version_check_loads_module   1600x1200  the version check loads the HTTP module and asks the server"
    "readonly_settings_quit       1600x1200  a read-only settings file: Ctrl+Q, quit without saving, the program ends"
    "file_limit_quit              1600x1200  under ulimit -f, Ctrl+Q with a 280 KB city list: told, kept, quit, lock gone"
    "city_list_pick               1600x1200  a click in VILLE drops its list, a click on an entry fills VILLE; the city made of it is added and told"
    "long_message_fits            1280x1024  a one-line message with a 160-character path wraps in a box that fits it"
    "start_shown_after_other_window 1600x1200  a long ADRESSE shows its start after Présentation and a Ctrl+click on the sheet"
    "locked_click_keeps_typing    1600x1200  fields locked: a click on NOM while typing in MATRICULE, the next keys reach MATRICULE"
    "comb_from_field_menu         1600x1200  MATRICULE on a drawn comb: its pop-up menu's entry prints each digit in its cell"
    "fit_from_field_menu          1600x1200  a long ADRESSE fitted from its pop-up menu: --pdf prints it whole within its box"
    "open_with_picture            1600x1200  a photo given at start: Cancel keeps the form, OK makes it the form"
    "lock_folder_moved_aside      1600x1200  a folder of notes in the lock's place: told once, moved aside whole, no question"
    "huge_name_typed              1600x1200  NOM of 1 MiB: typed at its end, then over all of it, then undone: each saved whole"
    "edit_image_no_program        1600x1200  Ctrl+E when the desktop has no program for pictures: a message, nothing opened"
    "fields_named_for_readers     1600x1200  through AT-SPI every field that shows reads its French label"
    "menu_keys                    1600x1200  F10 opens Fichier; Alt+C, Alt+O and Alt+? open their own menus"
    "practice_number_after_ddn_fix 1600x1200 after an import, a birth date corrected: the close asks, 'Enregistrer quand même' stores the number"
    "typical_visit                1600x1200  import, tariffs, a corrected TARIF_1, Ctrl+P: the page's total; Esc, the next patient's page; the restart keeps it"
    "readonly_folder_quit         1600x1200  the program's own folder turned read-only: Ctrl+Q asks once, nothing goes elsewhere"
    "removed_folder_quit          1600x1200  the program's own folder removed: Ctrl+Q asks once, the folder is not made again, nothing goes elsewhere"
    "jet_hang_window_shows        1600x1200  a Jet file MDBTools loops on: the window and the message within 5 s, Ctrl+Q ends with 0"
    "jet_crash_window_shows       1600x1200  a Jet file MDBTools crashes on: the window and the message within 5 s, Ctrl+Q ends with 0"
    "jet_memory_window_shows      1600x1200  a Jet file MDBTools eats the memory on: the window and the message within 5 s, Ctrl+Q ends with 0"
    "jet_odbc_hang_window_shows   1600x1200  a Jet file opened through an ODBC driver that loops on it: the window and the message within 5 s, Ctrl+Q ends with 0"
)

PROGRAM="${1:?usage: run.sh <path to sorelane> [case ...]}"
shift
PROGRAM="$(cd "$(dirname "$PROGRAM")" && pwd)/$(basename "$PROGRAM")"
HERE="$(cd "$(dirname "$0")" && pwd)"
TIMEOUT=20 # seconds any awaited window, title or file may take

for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (./scripts/setup installs it)"; exit 1; }
done

# ---------------------------------------------------------------- helpers for the cases

fail()
{
    echo "    FAIL: $*" >&2
    exit 1
}

expect_eq()
{
    # expect_eq <what> <expected> <actual>
    [ "$2" == "$3" ] || fail "$1: expected '$2', got '$3'"
}

# poll <seconds> <command...>: until the command succeeds, at most that long.
poll()
{
    local limit=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$limit" ] || return 1
        sleep 0.05
    done
}

find_window()
{
    FOUND=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$FOUND" ]
}

# A visible window whose title matches the regular expression (bytes: an accented letter
# is two); its id goes to $FOUND. Searched again and again rather than with xdotool's
# --sync: a window that closes during a search ends xdotool with an X error.
wait_window()
{
    poll "$TIMEOUT" find_window "$1" ||
        fail "no window titled /$1/ within ${TIMEOUT}s (windows: $(window_titles))"
}

window_titles()
{
    local id titles=()
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        titles+=("'$(xdotool getwindowname "$id" 2>/dev/null)'")
    done
    echo "${titles[*]}"
}

is_viewable()
{
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'
}

is_gone()
{
    ! is_viewable "$1"
}

wait_gone()
{
    poll "$TIMEOUT" is_gone "$1" || fail "window $1 ('$(xdotool getwindowname "$1")') still open"
}

# No window matching the title shows during that many milliseconds (a question asked
# twice, an error box).
expect_no_window()
{
    local limit=$(($(date +%s%N) + $2 * 1000000)) id
    while [ "$(date +%s%N)" -lt "$limit" ]; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -z "$id" ] || fail "unexpected window '$(xdotool getwindowname "$id")' ($3)"
        sleep 0.05
    done
}

title_is()
{
    [ "$(xdotool getwindowname "$MAIN" 2>/dev/null)" == "$1" ]
}

wait_title()
{
    poll "$TIMEOUT" title_is "$1" || fail "title: expected '$1', got '$(xdotool getwindowname "$MAIN")'"
}

# ini_value <file> <section> <key>: as the program reads it (sections and keys without
# regard to case, first one wins, blanks around trimmed).
ini_value()
{
    [ -f "$1" ] || return 0
    iconv -f WINDOWS-1252 -t UTF-8 "$1" 2>/dev/null | tr -d '\r' | awk -v s="$2" -v k="$3" '
        BEGIN { s = tolower(s); k = tolower(k) }
        /^[ \t]*\[/ { line = $0; sub(/^[ \t]*\[/, "", line); sub(/\][^\]]*$/, "", line)
                      gsub(/^[ \t]+|[ \t]+$/, "", line); in_s = (tolower(line) == s); next }
        in_s && index($0, "=") { key = substr($0, 1, index($0, "=") - 1)
                      gsub(/^[ \t]+|[ \t]+$/, "", key)
                      if (tolower(key) == k) { v = substr($0, index($0, "=") + 1)
                          gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit } }'
}

ini_is()
{
    [ "$(ini_value "$1" "$2" "$3")" == "$4" ]
}

# wait_ini <file> <section> <key> <expected>
wait_ini()
{
    poll "$TIMEOUT" ini_is "$@" || fail "[$2] $3 in $(basename "$1"): expected '$4', got '$(ini_value "$1" "$2" "$3")'"
}

SETTINGS() { echo "$APP_HOME/sorelane.INI"; }
LAYOUT() { echo "$APP_HOME/feuille_de_soin_medecin@$(id -un).INI"; }

# Keys go to the window that has the focus, as a user's would.
keys()
{
    xdotool key --delay 40 "$@"
}

type_text()
{
    xdotool type --delay 30 "$1"
}

is_active()
{
    [ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]
}

activate()
{
    timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    poll 5 is_active "$1" || fail "window $1 ('$(xdotool getwindowname "$1")') does not take the focus"
}

# Field places are given in the image panel's coordinates, as the layout file keeps them;
# the panel lies 10 pixels above the client area's top, under the menu and tool bars.
panel_to_window()
{
    echo "$(($1)) $(($2 + BARS - 10))"
}

click_field()
{
    # click_field <x> <y> in the panel
    activate "$MAIN"
    xdotool mousemove --window "$MAIN" $(panel_to_window "$1" "$2") click 1
}

double_click_field()
{
    activate "$MAIN"
    xdotool mousemove --window "$MAIN" $(panel_to_window "$1" "$2") click --repeat 2 --delay 80 1
}

# The frame of a top-level window on the screen: "left top right bottom", edges included.
# (xdotool's own geometry counts a window manager's frame offset twice.)
frame_of()
{
    local x y w h l r t b
    read -r x y w h < <(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ { x = $2 }
        /Absolute upper-left Y/ { y = $2 } /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
        END { print x, y, w, h }')
    read -r l r t b _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g')
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((x + w + ${r:-0} - 1)) $((y + h + ${b:-0} - 1))"
}

frame_is()
{
    [ "$(frame_of "$1")" == "$2" ]
}

# wait_frame <what> <window> <expected frame>: the program gives its stored place again once
# the window manager has framed the window, a moment after the window first shows.
wait_frame()
{
    poll "$TIMEOUT" frame_is "$2" "$3" || fail "$1: expected '$3', got '$(frame_of "$2")'"
}

# The screen's available area (the window manager's work area): "left top right bottom".
work_area()
{
    local x y w h
    read -r x y w h _ < <(xprop -root _NET_WORKAREA | sed 's/.*= *//; s/,//g')
    echo "$x $y $((x + w - 1)) $((y + h - 1))"
}

frame_inside_screen()
{
    local fl ft fr fb al at ar ab
    read -r fl ft fr fb < <(frame_of "$1")
    read -r al at ar ab < <(work_area)
    [ "$fl" -ge "$al" ] && [ "$ft" -ge "$at" ] && [ "$fr" -le "$ar" ] && [ "$fb" -le "$ab" ]
}

# Polled: the frame is fitted once the window manager has framed the window.
expect_frame_inside_screen()
{
    poll "$TIMEOUT" frame_inside_screen "$1" ||
        fail "frame $(frame_of "$1") is not inside the work area $(work_area)"
}

# launch_program [VAR=value ...]: the program in $APP_HOME, under the C locale unless told
# otherwise, without waiting for any of its windows; its arguments are $PROGRAM_ARGS.
launch_program()
{
    # Started from elsewhere than its folder, as from a desktop menu.
    (cd "$CASE_DIR" && exec env -u QT_QPA_PLATFORM -u LC_ALL -u LC_NUMERIC -u LC_TIME \
        -u LC_MESSAGES -u LANGUAGE LANG=C PATH="$CASE_DIR/bin:$PATH" \
        XDG_RUNTIME_DIR="$CASE_DIR/runtime" SORELANE_HOME="$APP_HOME" "$@" \
        "$PROGRAM" ${PROGRAM_ARGS[@]+"${PROGRAM_ARGS[@]}"} >>"$CASE_DIR/program.log" 2>&1) &
    PROGRAM_PID=$!
}

# start_program [VAR=value ...]: launches the program, waits for its main window ($MAIN) and
# measures the bars above the client area.
start_program()
{
    launch_program "$@"
    wait_window '@'
    MAIN=$FOUND
    activate "$MAIN"
    # The client area is 956 pixels high at its design size, under the bars.
    eval "$(xdotool getwindowgeometry --shell "$MAIN")"
    BARS=$((HEIGHT - 956))
}

program_ended()
{
    ! kill -0 "$PROGRAM_PID" 2>/dev/null
}

# Closes the program with its own command and waits for its end (the close saves).
quit_program()
{
    activate "$MAIN"
    keys ctrl+q
    poll "$TIMEOUT" program_ended || fail "the program did not end after Ctrl+Q"
    local status=0
    wait "$PROGRAM_PID" 2>/dev/null || status=$?
    PROGRAM_PID=""
    # A sanitizer's report at the end aborts the program.
    [ "$status" -eq 0 ] || fail "the program ended with status $status after Ctrl+Q"
}

# ---------------------------------------------------------------- the cases

# NOM in its design place: left 184, top 78, 569 x 26.
NOM_AT="300 91"

case_esc_ok_then_type()
{
    start_program
    click_field $NOM_AT
    keys Escape
    local box
    wait_window '^Sorelane$'
    box=$FOUND
    keys Return
    wait_gone "$box"
    type_text "PATIENT1 DUPONT"
    keys ctrl+w
    wait_ini "$(SETTINGS)" IDENTITE NOM "PATIENT1 DUPONT"
    expect_no_window '^Sorelane$' 1000 "the question came a second time"
}

case_esc_cancel_asks_once()
{
    start_program
    click_field $NOM_AT
    keys Escape
    local box
    wait_window '^Sorelane$'
    box=$FOUND
    keys Escape
    wait_gone "$box"
    expect_no_window '^Sorelane$' 1500 "the question came a second time"
    keys ctrl+w
    wait_ini "$(SETTINGS)" IDENTITE NOM "TARTAMPION HUGUETTE"
}

case_shortcut_in_field_ctrl_e()
{
    start_program
    click_field $NOM_AT
    keys ctrl+e
    poll "$TIMEOUT" grep -qs 'feuille_de_soin_medecin.jpg' "$APP_HOME/opened.txt" ||
        fail "Ctrl+E in NOM did not open the image"
}

# "Ouvrir avec" Sorelane on a photo, from a file manager: a question first.
case_open_with_picture()
{
    local photo="$CASE_DIR/photos/vacances.jpg" box
    mkdir -p "$CASE_DIR/photos"
    cp "$HERE/../../resources/feuille_de_soin_medecin.jpg" "$photo" || fail "no picture to copy"
    PROGRAM_ARGS=("$photo")
    launch_program
    wait_window '^Sorelane$'
    box=$FOUND
    activate "$box"
    keys Escape
    wait_gone "$box"
    wait_window '@'
    MAIN=$FOUND
    wait_title "FEUILLE_DE_SOIN_MEDECIN@CS"
    [ ! -e "$CASE_DIR/photos/vacances" ] || fail "Cancel made a folder beside the photo"
    quit_program
    expect_eq "[DEFAUT] IMAGE after Cancel" "$APP_HOME/feuille_de_soin_medecin.jpg" \
        "$(ini_value "$(SETTINGS)" DEFAUT IMAGE)"

    launch_program
    wait_window '^Sorelane$'
    box=$FOUND
    activate "$box"
    keys Return
    wait_gone "$box"
    # The new form's models folder is announced.
    wait_window '^Sorelane$'
    box=$FOUND
    activate "$box"
    keys Return
    wait_gone "$box"
    wait_window '@'
    MAIN=$FOUND
    wait_title "VACANCES@CS"
    wait_ini "$(SETTINGS)" DEFAUT IMAGE "$photo"
    [ -d "$CASE_DIR/photos/vacances" ] || fail "OK made no models folder beside the photo"
}

# A folder holding someone's file lies where the lock goes: the first start says where it
# went and opens; the next one opens without a word.
case_lock_folder_moved_aside()
{
    local box aside="$(SETTINGS).lock (dossier mis de côté)"
    mkdir "$(SETTINGS).lock" && echo "à garder" >"$(SETTINGS).lock/notes.txt" || fail "no folder made"
    launch_program
    wait_window '^Sorelane$'
    box=$FOUND
    activate "$box"
    keys Return
    wait_gone "$box"
    wait_window '@'
    MAIN=$FOUND
    [ -f "$(SETTINGS).lock" ] || fail "the lock was not taken"
    expect_eq "the moved folder's file" "à garder" "$(cat "$aside/notes.txt" 2>/dev/null)"
    quit_program
    launch_program
    wait_window '@'
    MAIN=$FOUND
    expect_no_window '^Sorelane$' 1000 "a second start asks or tells again"
    quit_program
}

case_edit_image_no_program()
{
    printf '#!/bin/sh\n' >"$CASE_DIR/bin/xdg-mime"
    start_program
    keys ctrl+e
    local box
    wait_window '^Sorelane$'
    box=$FOUND
    keys Return
    wait_gone "$box"
    [ ! -e "$APP_HOME/opened.txt" ] || fail "the picture was handed to the desktop: $(cat "$APP_HOME/opened.txt")"
}

date_acte_stepped()
{
    local saved
    saved=$(ini_value "$(LAYOUT)" DATE_ACTE TEXTE)
    [ -n "$saved" ] && [ "$saved" != "$1" ]
}

# DATE_ACTE one month on (Up arrow), then the double-click must bring it back to today.
date_double_click_case()
{
    start_program
    # DATE_ACTE: left 0, top 784, 137 x 24 (its calendar button is the last 20 pixels).
    click_field 40 796
    keys Up
    keys ctrl+w
    local today
    today=$(date +%d/%m/%Y)
    poll "$TIMEOUT" date_acte_stepped "$today" || fail "Up in DATE_ACTE did not step its date"
    double_click_field "$@"
    keys ctrl+w
    wait_ini "$(LAYOUT)" DATE_ACTE TEXTE "$today"
}

case_date_double_click()
{
    # DATE: left 640, top 40, 136 x 24.
    date_double_click_case 680 52
}

case_date_acte_double_click()
{
    date_double_click_case 60 796
}

case_picture_dialog_lists_jpeg()
{
    cp "$HERE/../../resources/feuille_de_soin_medecin.jpg" "$APP_HOME/copie.jpg" ||
        fail "no picture to copy"
    start_program
    keys alt+f c
    local dialog x y w h
    wait_window '^Choisir une IMAGE JPG$'
    dialog=$FOUND
    activate "$dialog"
    # Into the file list, right of the side bar and below the first rows, then type-ahead:
    # only a listed file can be picked that way.
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove --window "$dialog" $((WIDTH * 3 / 4)) $((HEIGHT * 2 / 3)) click 1
    type_text "copie"
    keys Return
    # The new picture's models folder is made, and announced.
    local box
    wait_window '^Sorelane$'
    box=$FOUND
    keys Return
    wait_gone "$box"
    wait_title "COPIE@CS"
    wait_ini "$(SETTINGS)" DEFAUT IMAGE "$APP_HOME/copie.jpg"
}

case_model_dialog_txt_extension()
{
    printf '[ACTES]\r\nACTE_1=VIDE\r\n' >"$APP_HOME/feuille_de_soin_medecin/vide.TXT"
    start_program
    keys ctrl+o
    local dialog
    wait_window "^Choisir un Mod.*le d.Acte pour ce formulaire"
    dialog=$FOUND
    activate "$dialog"
    type_text "vide"
    keys Return
    # The act name joins the shortcuts list with a message.
    local box
    wait_window '^Sorelane$'
    box=$FOUND
    keys Return
    wait_gone "$box"
    wait_title "FEUILLE_DE_SOIN_MEDECIN@vide"
    wait_ini "$(SETTINGS)" ACTES vide "$APP_HOME/feuille_de_soin_medecin/vide.TXT"
}

# The layout's field font: a family this machine does not have, bold.
write_verdana_layout()
{
    printf '[TEXTES]\r\nFONT=Verdana\r\nSIZE=12\r\nBOLD=1\r\n' >"$(LAYOUT)"
}

case_font_ok_keeps_font()
{
    write_verdana_layout
    start_program
    keys alt+e p
    local dialog
    wait_window '^Police$'
    dialog=$FOUND
    activate "$dialog"
    keys Return
    wait_gone "$dialog"
    keys ctrl+w
    wait_ini "$(LAYOUT)" IMAGE W 772
    expect_eq "[TEXTES] FONT" "Verdana" "$(ini_value "$(LAYOUT)" TEXTES FONT)"
    expect_eq "[TEXTES] BOLD" "1" "$(ini_value "$(LAYOUT)" TEXTES BOLD)"
    expect_eq "[TEXTES] SIZE" "12" "$(ini_value "$(LAYOUT)" TEXTES SIZE)"
}

case_font_escape_closes_dialog()
{
    write_verdana_layout
    start_program
    keys alt+e p
    local dialog
    wait_window '^Police$'
    dialog=$FOUND
    activate "$dialog"
    keys Escape
    wait_gone "$dialog"
}

case_print_dialog_in_french()
{
    start_program
    keys ctrl+p
    local dialog
    wait_window '^(Imprimer|Print)$'
    dialog=$FOUND
    expect_eq "print dialog title" "Imprimer" "$(xdotool getwindowname "$dialog")"
    activate "$dialog"
    keys Escape
    wait_gone "$dialog"
}

case_window_fits_1280x1024()
{
    start_program
    expect_frame_inside_screen "$MAIN"
}

case_window_fits_1366x768()
{
    start_program
    expect_frame_inside_screen "$MAIN"
}

case_window_far_off_comes_back()
{
    printf '[sorelane]\r\nForm1=4000:3000:836:1020\r\n' >"$(SETTINGS)"
    start_program
    expect_frame_inside_screen "$MAIN"
}

case_window_place_round_trip()
{
    printf '[sorelane]\r\nForm1=100:20:836:700\r\n' >"$(SETTINGS)"
    start_program
    # The stored place is the frame's, as the Windows program kept it.
    wait_frame "frame" "$MAIN" "100 20 935 719"
    expect_frame_inside_screen "$MAIN"
    quit_program
    expect_eq "[sorelane] Form1" "100:20:836:700" "$(ini_value "$(SETTINGS)" sorelane Form1)"
    start_program
    wait_frame "frame after a restart" "$MAIN" "100 20 935 719"
}

# The act model dialog opens at each start and the user leaves it open a while.
case_window_place_start_dialog()
{
    printf '[sorelane]\r\nForm1=500:30:836:1000\r\n[OPTIONS]\r\nAUTO_ACTE=1\r\n' >"$(SETTINGS)"
    local run dialog
    for run in 1 2 3; do
        # The dialog may come before the main window.
        launch_program
        wait_window "^Choisir un Mod.*le d.Acte pour ce formulaire"
        dialog=$FOUND
        sleep 2.5
        activate "$dialog"
        keys Escape
        wait_gone "$dialog"
        wait_window '@'
        MAIN=$FOUND
        wait_frame "frame at start $run" "$MAIN" "500 30 1335 1029"
        expect_frame_inside_screen "$MAIN"
        quit_program
        expect_eq "[sorelane] Form1 after start $run" "500:30:836:1000" \
            "$(ini_value "$(SETTINGS)" sorelane Form1)"
    done
}

# frame_covers <window> <x> <y>: the window's frame holds that point of the main window's
# inside.
frame_covers()
{
    local fl ft fr fb mx my
    read -r fl ft fr fb < <(frame_of "$1")
    read -r mx my < <(xwininfo -id "$MAIN" | awk -F: '/Absolute upper-left X/ { x = $2 }
        /Absolute upper-left Y/ { y = $2 } END { print x, y }')
    local x=$((mx + $2)) y=$((my + $3))
    [ "$x" -ge "$fl" ] && [ "$x" -le "$fr" ] && [ "$y" -ge "$ft" ] && [ "$y" -le "$fb" ]
}

# click_main <x> <y> <what> <tool window...>: once no tool window lies over that point of the
# main window's inside, a click there reaches the main window.
click_main()
{
    local x=$1 y=$2 what=$3 tool
    shift 3
    for tool in "$@"; do
        poll "$TIMEOUT" eval "! frame_covers $tool $x $y" ||
            fail "$what lies under '$(xdotool getwindowname "$tool")' ($(frame_of "$tool"))"
    done
    activate "$MAIN"
    xdotool mousemove --window "$MAIN" "$x" "$y" click 1
    sleep 0.3
    is_active "$MAIN" ||
        fail "$what: the click went to '$(xdotool getwindowname "$(xdotool getactivewindow)")'"
}

case_tool_windows_small_screen()
{
    start_program
    wait_window '^Pr.*sentation$'
    local options=$FOUND history
    wait_window '^Raccourcis$'
    history=$FOUND
    expect_frame_inside_screen "$options"
    expect_frame_inside_screen "$history"
    # "Fichier", at the left of the menu bar, opens its menu.
    click_main 25 8 "Fichier" "$options" "$history"
    keys Escape
    # The first tool button, "Paramètres de présentation", hides the tool windows.
    click_main 18 38 "the first tool button" "$options" "$history"
    wait_gone "$options"
    quit_program

    # Places saved on a bigger screen.
    printf '[OPTIONS]\r\nX=999\r\nY=733\r\n[sorelane]\r\nform_historique=1100:900:157:316\r\n' \
        >"$(SETTINGS)"
    start_program
    wait_window '^Pr.*sentation$'
    options=$FOUND
    wait_window '^Raccourcis$'
    history=$FOUND
    expect_frame_inside_screen "$options"
    expect_frame_inside_screen "$history"
}

total_case()
{
    printf '[TARIFS]\r\nTARIF_1=25,50\r\nTARIF_2=10,00\r\n' >"$(LAYOUT)"
    start_program "$@"
    # TARIF_1: left 462, top 775, 97 x 26; Tab leaves it for TARIF_2.
    click_field 500 788
    keys Tab
    expect_no_window '^Sorelane$' 1000 "an error box"
    keys ctrl+w
    wait_ini "$(LAYOUT)" TARIFS TOTAL "35,50"
}

case_total_with_comma_c_locale()
{
    total_case LANG=C
}

case_total_with_comma_en_locale()
{
    total_case LANG=en_US.UTF-8
}

# The tariff is typed and the focus stays in its field; the print dialog takes the
# activation, which comes back only after the page is made.
case_print_from_tariff_field()
{
    printf '[TARIFS]\r\nTARIF_1=\r\nTOTAL=0,00\r\n' >"$(LAYOUT)"
    start_program PRINTER=SorelanePDF
    click_field 500 788
    type_text "40"
    keys ctrl+p
    local dialog
    wait_window '^(Imprimer|Print)$'
    dialog=$FOUND
    activate "$dialog"
    keys Return
    wait_gone "$dialog"
    expect_no_window '^Sorelane$' 1000 "a message about the print"
    keys ctrl+w
    wait_ini "$(LAYOUT)" TARIFS TARIF_1 "40"
    expect_eq "[TARIFS] TOTAL" "40,00" "$(ini_value "$(LAYOUT)" TARIFS TOTAL)"
}

# The preview's own print button (Ctrl+P there) prints as Ctrl+P does: the real print
# dialog, then the queue's refusal told; the preview stays open.
case_preview_print_is_checked()
{
    start_program PRINTER=SorelaneRefus
    # "&Fichier", down to "Aperçu avant impression".
    keys alt+f Down Down Down Down Down Down Return
    local preview dialog box
    wait_window '^Aper.*u avant impression$'
    preview=$FOUND
    activate "$preview"
    keys ctrl+p
    wait_window '^(Imprimer|Print)$'
    dialog=$FOUND
    activate "$dialog"
    keys Return
    wait_gone "$dialog"
    poll "$TIMEOUT" find_window '^Sorelane$' || fail "the refused job was not told"
    box=$FOUND
    activate "$box"
    keys Return
    wait_gone "$box"
    is_viewable "$preview" || fail "the preview closed after a refused job"
}

# The newest job on a queue, 0 when none.
last_job()
{
    lpstat -W all -o "$1" 2>/dev/null | awk -v q="$1-" 'index($1, q) == 1 {
        n = substr($1, length(q) + 1) + 0; if (n > last) last = n } END { print last + 0 }'
}

# The document CUPS received for the first job on queue $1 after job $2 goes to $JOB.
job_received()
{
    local id
    id=$(lpstat -W all -o "$1" 2>/dev/null | awk -v q="$1-" -v after="$2" 'index($1, q) == 1 {
        n = substr($1, length(q) + 1) + 0; if (n > after && (first == 0 || n < first)) first = n }
        END { print first + 0 }')
    [ "$id" -gt 0 ] || return 1
    JOB=$(printf '/var/spool/cups/d%05d-001' "$id")
    pdfinfo "$JOB" >/dev/null 2>&1
}

# The real print dialog gives SorelaneLettre its own paper, US Letter; the job is A4.
case_letter_printer_prints_a4()
{
    lpstat -p SorelaneLettre >/dev/null 2>&1 || fail "no queue SorelaneLettre (scripts/start-cups)"
    [ -r /var/spool/cups ] || { echo "    skipped: the spool of CUPS is readable by root only"; return 0; }
    local before dialog
    before=$(last_job SorelaneLettre)
    start_program PRINTER=SorelaneLettre
    keys ctrl+p
    wait_window '^(Imprimer|Print)$'
    dialog=$FOUND
    activate "$dialog"
    keys Return
    wait_gone "$dialog"
    # Texts beyond the driver's margins are told first: print all the same (Tab leaves
    # "Annuler", the default button, for the other).
    if poll 3 find_window '^Sorelane$'; then
        activate "$FOUND"
        keys Tab space
    fi
    poll "$TIMEOUT" job_received SorelaneLettre "$before" || fail "no job reached SorelaneLettre"
    expect_eq "page size of the job" "595 x 842 pts (A4)" \
        "$(pdfinfo "$JOB" | sed -n 's/^Page size: *//p')"
}

# The HTTP module is loaded at the first version check, not before; the server named
# refuses the connection, which only a loaded module can tell. The module's path is
# reported for scripts/check-package, which runs this case on the installed program.
program_has_module()
{
    grep -o '/[^ ]*/sorelane_http[^ /]*$' "/proc/$PROGRAM_PID/maps" 2>/dev/null | head -n1
}

case_version_check_loads_module()
{
    printf '[WEB]\r\nSITE=127.0.0.1:1\r\n' >"$(SETTINGS)"
    start_program
    [ -z "$(program_has_module)" ] || fail "the HTTP module is loaded at the start"
    # "?" is the last menu; "Rechercher une nouvelle version ..." its last entry.
    keys alt+f Left Up Return
    local box
    wait_window '^Sorelane$'
    box=$FOUND
    local module
    module=$(program_has_module)
    [ -n "$module" ] || fail "the version check did not load the HTTP module"
    echo "    module: $module"
    keys Return
    wait_gone "$box"
}

# A settings file the program may not write: the close's save fails, the user quits without
# saving, and the program ends, its folder lock with it. Root writes any file: the program
# then runs as a plain user.
case_readonly_settings_quit()
{
    local user=()
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody "$CASE_DIR" # the case's folders lie there
        chown -R nobody "$APP_HOME" "$CASE_DIR/runtime"
        user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    printf '[OPTIONS]\r\nAFFICHE=1\r\n' >"$(SETTINGS)"
    chmod 444 "$(SETTINGS)"
    start_program "${user[@]}"
    [ -e "$(SETTINGS).lock" ] || fail "no lock file while the program runs"
    wait_window '^Pr.*sentation$'
    activate "$MAIN"
    keys ctrl+q
    wait_window '^Sorelane$' # the save failed: "Quitter sans enregistrer ?"
    keys Return
    poll "$TIMEOUT" program_ended ||
        fail "the program still runs after 'Quitter sans enregistrer ?' (windows: $(window_titles))"
    local status=0
    wait "$PROGRAM_PID" 2>/dev/null || status=$?
    PROGRAM_PID=""
    expect_eq "the program's exit status" 0 "$status"
    [ ! -e "$(SETTINGS).lock" ] || fail "the lock file stays after the end"
}

# VILLE in its design place: left 462, top 229, 225 x 25; its list drops down right under it.
# The field's text is kept nowhere but in the list it is added to.
case_city_list_pick()
{
    printf '75001 PARIS\r\n69001 LYON\r\n13001 MARSEILLE\r\n' >"$APP_HOME/VILLES.TXT"
    start_program
    click_field 560 241
    sleep 0.3
    click_field 520 262 # the first entry, in the list's order
    sleep 0.3
    click_field 560 241
    keys End
    type_text " CEDEX"
    click_field $NOM_AT
    local box
    wait_window '^Sorelane$' # "13001 MARSEILLE CEDEX" ajouté à la liste
    box=$FOUND
    keys Return
    wait_gone "$box"
    quit_program
    expect_eq "VILLES.TXT" "13001 MARSEILLE|13001 MARSEILLE CEDEX|69001 LYON|75001 PARIS" \
        "$(tr -d '\r' <"$APP_HOME/VILLES.TXT" | paste -sd '|')"
}

# Under a file-size limit that the 280 KB city list passes: the write fails and is told
# instead of the signal ending the program; the list stays whole and the lock goes at the end.
case_file_limit_quit()
{
    local i
    for ((i = 0; i < 13400; i++)); do printf 'VILLE NUMERO %06d\r\n' "$i"; done >"$APP_HOME/VILLES.TXT"
    cp "$APP_HOME/VILLES.TXT" "$CASE_DIR/villes.before"
    start_program prlimit --fsize=204800
    [ -e "$(SETTINGS).lock" ] || fail "no lock file while the program runs"
    wait_window '^Pr.*sentation$'
    activate "$MAIN"
    keys ctrl+q
    wait_window '^Sorelane$' # the save failed: "Quitter sans enregistrer ?"
    keys Return
    poll "$TIMEOUT" program_ended ||
        fail "the program still runs after 'Quitter sans enregistrer ?' (windows: $(window_titles))"
    local status=0
    wait "$PROGRAM_PID" 2>/dev/null || status=$?
    PROGRAM_PID=""
    expect_eq "the program's exit status" 0 "$status"
    cmp -s "$APP_HOME/VILLES.TXT" "$CASE_DIR/villes.before" || fail "VILLES.TXT changed"
    [ -z "$(ls "$APP_HOME" | grep -i 'villes.txt.')" ] || fail "a temporary file stays: $(ls "$APP_HOME")"
    [ ! -e "$(SETTINGS).lock" ] || fail "the lock file stays after the end"
}

# The program copied into a folder of a long unbroken name, without its HTTP module: the
# version check's message names that folder on one line. Its box wraps it, fits it and stays
# well inside the screen.
case_long_message_fits()
{
    local folder
    folder="$CASE_DIR/cabinet_$(printf 'D%.0s' $(seq 150))"
    mkdir -p "$folder" && cp "$PROGRAM" "$folder/sorelane" || fail "no copy of the program"
    PROGRAM="$folder/sorelane"
    start_program
    keys alt+f Left Up Return
    local box l t r b al at ar ab
    wait_window '^Sorelane$'
    box=$FOUND
    poll "$TIMEOUT" frame_inside_screen "$box" || fail "frame $(frame_of "$box") off the screen"
    read -r l t r b < <(frame_of "$box")
    read -r al at ar ab < <(work_area)
    echo "    box: $((r - l + 1))x$((b - t + 1)) on a $((ar - al + 1))x$((ab - at + 1)) work area"
    [ $((r - l + 1)) -le $(((ar - al + 1) / 2)) ] || fail "box $((r - l + 1)) wide"
    [ $((b - t + 1)) -le $(((ab - at + 1) / 3)) ] || fail "box $((b - t + 1)) high"
    keys Return
    wait_gone "$box"
}

# field_shot <file> <x> <y> <width> <height>: that part of the panel as the window shows it.
field_shot()
{
    local at
    at=$(panel_to_window "$2" "$3")
    import -window "$MAIN" -crop "${4}x${5}+${at% *}+${at#* }" +repage "$CASE_DIR/$1" ||
        fail "no screenshot of the window"
}

expect_same_shot()
{
    local differ
    differ=$(compare -metric AE "$CASE_DIR/$2" "$CASE_DIR/$3" null: 2>&1)
    [ "$differ" == "0" ] || fail "$1: $differ pixels differ ($CASE_DIR/$2, $CASE_DIR/$3)"
}

# ADRESSE (184, 227, 249 x 26) left with a click into NOM shows its text from the start; left
# for the presentation window, then for NOM through a Ctrl+click on the form, it must show
# the same.
case_start_shown_after_other_window()
{
    start_program
    click_field 250 240
    type_text "12 RUE DU FAUBOURG SAINT ANTOINE BATIMENT C ESCALIER 4 Z"
    click_field $NOM_AT
    sleep 0.3
    field_shot left.png 184 227 249 26
    click_field 250 240
    keys End
    local options
    wait_window '^Pr.*sentation$'
    options=$FOUND
    activate "$options"
    xdotool mousemove --window "$options" 60 45 click 1
    sleep 0.3
    xdotool mousemove --window "$MAIN" $(panel_to_window 400 412) keydown ctrl click 1 keyup ctrl
    sleep 0.3
    click_field $NOM_AT
    sleep 0.3
    field_shot back.png 184 227 249 26
    expect_same_shot "ADRESSE after the other window" left.png back.png
}

# MATRICULE (184, 110) being typed into, the fields are locked from the menu ("&Editer", its
# last entry); a click on the locked NOM leaves the keys to MATRICULE.
case_locked_click_keeps_typing()
{
    start_program
    click_field 300 122
    type_text "185"
    keys alt+e Up Return
    click_field $NOM_AT
    type_text "2"
    keys ctrl+w
    wait_ini "$(SETTINGS)" OPTIONS VERROU 1
    expect_eq "[IDENTITE] MATRICULE" "1852" "$(ini_value "$(SETTINGS)" IDENTITE MATRICULE)"
    expect_eq "[IDENTITE] NOM" "TARTAMPION HUGUETTE" "$(ini_value "$(SETTINGS)" IDENTITE NOM)"
}

# NOM of 1 MiB in the settings, the field holding only what shows of it: real keys at its
# end, over all of it (Ctrl+A), and the undo of that; each state saved whole by Ctrl+W.
case_huge_name_typed()
{
    local big
    big="$(seq -f 'NOM%06g' 0 120000 | tr '\n' ' ' | head -c 1048575)Z"
    printf '[IDENTITE]\r\nNOM=%s\r\n' "$big" >"$(SETTINGS)"
    start_program
    click_field $NOM_AT
    keys End
    type_text " FIN"
    keys ctrl+w
    poll "$TIMEOUT" ini_is "$(SETTINGS)" IDENTITE NOM "$big FIN" ||
        fail "[IDENTITE] NOM not saved whole with its new end: $(ini_value "$(SETTINGS)" IDENTITE NOM | wc -c) bytes"
    keys ctrl+a
    type_text "DURAND"
    keys ctrl+w
    wait_ini "$(SETTINGS)" IDENTITE NOM "DURAND"
    keys ctrl+z ctrl+w
    poll "$TIMEOUT" ini_is "$(SETTINGS)" IDENTITE NOM "$big FIN" ||
        fail "[IDENTITE] NOM not back whole after Ctrl+Z: $(ini_value "$(SETTINGS)" IDENTITE NOM | wc -c) bytes"
}

# What a screen reader reads, through AT-SPI on a session bus of the case's own.
accessible_listing()
{
    /usr/bin/python3 "$HERE/accessible_names.py" Sorelane >"$CASE_DIR/accessible.txt" 2>/dev/null &&
        grep -q 'Nom et prénom du patient' "$CASE_DIR/accessible.txt"
}

case_fields_named_for_readers()
{
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing"
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
    DBUS_PID=${bus##*$'\n'}
    start_program QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    poll "$TIMEOUT" accessible_listing ||
        fail "no field named through AT-SPI: $(head -c 600 "$CASE_DIR/accessible.txt")"
    local listing unnamed label
    listing=$(cat "$CASE_DIR/accessible.txt")
    unnamed=$(awk -F'\t' '$1 == "text" && $2 == ""' <<<"$listing" | wc -l)
    expect_eq "text fields without a name" 0 "$unnamed"
    ! grep -q 'BARRE ESPACE	' <<<"$listing" || fail "a tick field named by its hint"
    for label in "Nom et prénom du patient" "Case « maladie »" "Tarif, ligne 1" \
        "Date de naissance" "Calendrier : Date de naissance" "Date des actes"; do
        grep -qF "	$label	" <<<"$listing" || fail "no field named '$label'"
    done
    echo "    $(awk -F'\t' '$1 == "text"' <<<"$listing" | wc -l) text fields, each named"
}

menu_entry_opened()
{
    grep -qs "$1" "$APP_HOME/opened.txt"
}

# F10 opens the menu bar on its first menu; each menu has an Alt letter of its own.
case_menu_keys()
{
    printf '[WEB]\r\nSITE=127.0.0.1:1\r\n' >"$(SETTINGS)"
    start_program
    local dialog
    keys F10 Return # "&Charger l'image d'un formulaire"
    wait_window '^Choisir une IMAGE JPG$'
    dialog=$FOUND
    keys Escape
    wait_gone "$dialog"
    activate "$MAIN"
    keys alt+c Return # "A&cte": "&Choisir un modèle d'Acte pour ce formulaire"
    wait_window "^Choisir un Mod.*le d.Acte pour ce formulaire"
    dialog=$FOUND
    keys Escape
    wait_gone "$dialog"
    activate "$MAIN"
    keys alt+o Return # "&Outils": "Explorer les modèles"
    poll "$TIMEOUT" menu_entry_opened "feuille_de_soin_medecin" || fail "Alt+O did not open Outils"
    activate "$MAIN"
    keys alt+question Up Return # "&?": "Rechercher une nouvelle version ..."
    wait_window '^Sorelane$'
    dialog=$FOUND
    keys Return
    wait_gone "$dialog"
}

case_practice_number_after_ddn_fix()
{
    local windows="$CASE_DIR/windows" db="$CASE_DIR/windows/KORVANE.MDB"
    mkdir -p "$windows"
    sqlite3 "$db" "CREATE TABLE [GLB PATIENT] ([CODE PATIENT] INTEGER PRIMARY KEY, NOM TEXT,
        PRENOM TEXT, [DATE NAISSANCE] DATE, [NUMERO SECURITE SOCIAL] TEXT, MEMO TEXT,
        ADRESSE TEXT, [CODE POSTAL] TEXT, VILLE TEXT, [TEL DOMICILE] TEXT, [TEL AUTRE] TEXT);
        INSERT INTO [GLB PATIENT] ([CODE PATIENT], NOM, PRENOM, [DATE NAISSANCE],
        [NUMERO SECURITE SOCIAL]) VALUES (5, 'DUPONT', 'Jeanne', '1985-03-12', '_ __ __');
        CREATE TABLE [SA GROSSESSE] ([CODE PATIENT] INTEGER, [DATE DERNIERES REGLES] DATE,
        [DATE CONCEPTION] DATE);" || fail "no practice database"
    printf '[BASES]\r\nCheminBaseEasy=%s\r\n[MRU]\r\nPATIENT=5\r\n' "$db" >"$windows/korvane.ini"
    printf '[KORVANE]\r\nDOSSIER_WINDOWS=%s\r\n[OPTIONS]\r\nAUTO_KORVANE=1\r\n' "$windows" \
        >"$(SETTINGS)"
    launch_program
    local box
    wait_window '^Sorelane$' # the import's confirmation, before the main window shows
    box=$FOUND
    activate "$box"
    keys Return
    wait_gone "$box"
    wait_window '@'
    MAIN=$FOUND
    activate "$MAIN"
    eval "$(xdotool getwindowgeometry --shell "$MAIN")"
    BARS=$((HEIGHT - 956))
    click_field 200 153 # DDN, 12/03/1985: a typo corrected by hand
    keys Home
    type_text "13031985"
    click_field 300 123 # MATRICULE
    keys ctrl+a
    type_text "2850375999999"
    keys ctrl+q
    wait_window '^Sorelane$' # the number is not stored for that patient: store it anyway?
    keys shift+Tab space
    poll "$TIMEOUT" program_ended || fail "the program still runs (windows: $(window_titles))"
    PROGRAM_PID=""
    expect_eq "the patient's number" 2850375999999 \
        "$(sqlite3 "$db" "SELECT [NUMERO SECURITE SOCIAL] FROM [GLB PATIENT]")"
}

# words_in <pdf> <left> <top> <width> <height>: the words of the page whose centres lie in
# that box of the image panel (the page has 96 panel pixels to the inch).
words_in()
{
    pdftotext -bbox "$1" - 2>/dev/null | awk -v l="$2" -v t="$3" -v w="$4" -v h="$5" '
        /<word / { split($0, a, "\""); x = (a[2] + a[6]) / 2 / 0.75; y = (a[4] + a[8]) / 2 / 0.75
                   sub(/.*">/, ""); sub(/<\/word>.*/, "")
                   if (x >= l && x <= l + w && y >= t && y <= t + h) { printf "%s%s", sep, $0; sep = " " } }'
}

# A visit as the practice has it: the patient imported, the acts typed, a tariff corrected
# and Ctrl+P pressed from that field; then Esc and the next patient; then the next day.
case_typical_visit()
{
    lpstat -p SorelanePDF >/dev/null 2>&1 || fail "no queue SorelanePDF (scripts/start-cups)"
    [ -r /var/spool/cups ] || { echo "    skipped: the spool of CUPS is readable by root only"; return 0; }
    local windows="$CASE_DIR/windows" db="$CASE_DIR/windows/KORVANE.MDB" box page
    mkdir -p "$windows"
    sqlite3 "$db" "CREATE TABLE [GLB PATIENT] ([CODE PATIENT] INTEGER PRIMARY KEY, NOM TEXT,
        PRENOM TEXT, [DATE NAISSANCE] DATE, [NUMERO SECURITE SOCIAL] TEXT, MEMO TEXT,
        ADRESSE TEXT, [CODE POSTAL] TEXT, VILLE TEXT, [TEL DOMICILE] TEXT, [TEL AUTRE] TEXT);
        INSERT INTO [GLB PATIENT] ([CODE PATIENT], NOM, PRENOM, [DATE NAISSANCE],
        [NUMERO SECURITE SOCIAL]) VALUES (5, 'DUPONT', 'Jeanne', '1985-03-12', '2850375111111');
        CREATE TABLE [SA GROSSESSE] ([CODE PATIENT] INTEGER, [DATE DERNIERES REGLES] DATE,
        [DATE CONCEPTION] DATE);" || fail "no practice database"
    printf '[BASES]\r\nCheminBaseEasy=%s\r\n[MRU]\r\nPATIENT=5\r\n' "$db" >"$windows/korvane.ini"
    printf '[KORVANE]\r\nDOSSIER_WINDOWS=%s\r\n[OPTIONS]\r\nAUTO_KORVANE=1\r\n' "$windows" \
        >"$(SETTINGS)"
    printf '[ACTES]\r\nACTE_1=\r\n[TARIFS]\r\nTARIF_1=\r\nTARIF_2=\r\nTOTAL=\r\n' >"$(LAYOUT)"
    # start_importing <answer to the import's confirmation> [VAR=value ...]
    start_importing()
    {
        local answer=$1
        shift
        launch_program "$@"
        wait_window '^Sorelane$'
        box=$FOUND
        activate "$box"
        keys "$answer"
        wait_gone "$box"
        wait_window '@'
        MAIN=$FOUND
        activate "$MAIN"
        eval "$(xdotool getwindowgeometry --shell "$MAIN")"
        BARS=$((HEIGHT - 956))
    }
    start_importing Return PRINTER=SorelanePDF

    # page_received <after job> <name>: the page of a later job on SorelanePDF showing that
    # name (other cases may print there too) goes to $page.
    page_received()
    {
        local id
        for id in $(lpstat -W all -o SorelanePDF 2>/dev/null | awk -v after="$1" '
            index($1, "SorelanePDF-") == 1 { n = substr($1, 13) + 0; if (n > after) print n }'); do
            JOB=$(printf '/var/spool/cups/d%05d-001' "$id")
            pdftotext "$JOB" - 2>/dev/null | grep -qF "$2" && cp "$JOB" "$page" && return 0
        done
        return 1
    }

    # print_page <n> <name on it>: Ctrl+P from the field being typed in, the real dialog's
    # Imprimer; the page CUPS received goes to $page.
    print_page()
    {
        local before dialog
        before=$(last_job SorelanePDF)
        page="$CASE_DIR/page$1.pdf"
        keys ctrl+p
        wait_window '^(Imprimer|Print)$'
        dialog=$FOUND
        activate "$dialog"
        keys Return
        wait_gone "$dialog"
        # A list of warnings: its print button (Annuler is the default).
        if poll 3 find_window '^Sorelane$'; then
            activate "$FOUND"
            keys Tab space
        fi
        poll "$TIMEOUT" page_received "$before" "$2" || fail "no page with '$2' reached SorelanePDF"
    }

    click_field 300 791 # ACTE_1
    type_text "G"
    click_field 500 788 # TARIF_1
    type_text "25,00"
    click_field 500 828 # TARIF_2
    type_text "10,50"
    click_field 500 788
    keys ctrl+a
    type_text "30,00"
    print_page 1 "DUPONT"
    expect_eq "NOM on the first page" "DUPONT JEANNE" "$(words_in "$page" 184 78 569 26)"
    expect_eq "ACTE_1 on the first page" "G" "$(words_in "$page" 288 778 41 26)"
    expect_eq "TARIF_1 on the first page" "30,00" "$(words_in "$page" 462 775 97 26)"
    expect_eq "TARIF_2 on the first page" "10,50" "$(words_in "$page" 462 815 97 26)"
    expect_eq "the total on the first page" "40,50" "$(words_in "$page" 402 926 97 26)"
    keys ctrl+w
    wait_ini "$(LAYOUT)" TARIFS TOTAL "40,50"

    click_field $NOM_AT
    keys Escape
    wait_window '^Sorelane$' # "Initialiser les champs ?"
    box=$FOUND
    keys Return
    wait_gone "$box"
    type_text "MARTIN PAUL"
    click_field 500 828
    keys ctrl+a BackSpace
    click_field 500 788
    keys ctrl+a
    type_text "23,00"
    print_page 2 "MARTIN"
    expect_eq "NOM on the second page" "MARTIN PAUL" "$(words_in "$page" 184 78 569 26)"
    expect_eq "TARIF_1 on the second page" "23,00" "$(words_in "$page" 462 775 97 26)"
    expect_eq "TARIF_2 on the second page" "" "$(words_in "$page" 462 815 97 26)"
    expect_eq "the total on the second page" "23,00" "$(words_in "$page" 402 926 97 26)"
    ! pdftotext "$page" - | grep -qE 'DUPONT|30,00|10,50|40,50' ||
        fail "the second page holds the first patient's: $(pdftotext "$page" - | tr -s '\n' ' ')"

    quit_program
    start_importing Escape # the sheet as it was left
    # What the next save writes is what the fields hold, not what the files held.
    sed -i 's/^NOM=.*/NOM=EFFACE\r/' "$(SETTINGS)"
    rm "$(LAYOUT)"
    keys ctrl+w
    wait_ini "$(LAYOUT)" TARIFS TOTAL "23,00"
    expect_eq "[IDENTITE] NOM after the restart" "MARTIN PAUL" "$(ini_value "$(SETTINGS)" IDENTITE NOM)"
    expect_eq "[TARIFS] TARIF_1 after the restart" "23,00" "$(ini_value "$(LAYOUT)" TARIFS TARIF_1)"
    quit_program
    (cd "$CASE_DIR" && env SORELANE_HOME="$APP_HOME" LANG=C XDG_RUNTIME_DIR="$CASE_DIR/runtime" \
        "$PROGRAM" --pdf="$CASE_DIR/restart.pdf" >>"$CASE_DIR/program.log" 2>&1) ||
        fail "--pdf of the restarted settings failed"
    expect_eq "the total of --pdf after the restart" "23,00" \
        "$(words_in "$CASE_DIR/restart.pdf" 402 926 97 26)"
}

# A form whose social-security number is a comb (1 3 2 2 2 3 3, then the key's 2, cells of
# 15 pixels, groups 6 apart, the picture the panel's size): "Imprimer un caractère par case"
# from MATRICULE's pop-up menu, the number typed in its groups; the layout keeps the cells
# and --pdf prints each group's digits across its own cells.
case_comb_from_field_menu()
{
    local draw="" left=186 group i spans=() layout="$APP_HOME/peigne@$(id -un).INI"
    for group in 1 3 2 2 2 3 3 2; do
        spans+=("$left $((group * 15))")
        for ((i = 0; i < group; i++)); do
            draw+=" rectangle $left,111 $((left + 15)),135"
            left=$((left + 15))
        done
        left=$((left + 6))
    done
    convert -size 772x1110 xc:white -fill none -stroke black -strokewidth 2 -draw "$draw" \
        "$APP_HOME/peigne.png" || fail "no picture made"
    mkdir "$APP_HOME/peigne"
    printf '[DEFAUT]\r\nIMAGE=%s\r\n' "$APP_HOME/peigne.png" >"$(SETTINGS)"
    start_program
    wait_title "PEIGNE@CS"
    sleep 1 # the boxes are searched after the first paint
    activate "$MAIN"
    xdotool mousemove --window "$MAIN" $(panel_to_window 300 123) click 3
    sleep 0.5
    # The menu's last entry but one (the last fits a long text).
    keys Up Up Return
    expect_no_window '^Sorelane$' 1000 "a message instead of the cells"
    click_field 300 123
    keys ctrl+a
    type_text "1 850 27 51 23 456 789 12"
    keys ctrl+w
    poll "$TIMEOUT" eval '[ -n "$(ini_value "$layout" MATRICULE CASES)" ]' ||
        fail "[MATRICULE] CASES not saved: '$(ini_value "$layout" MATRICULE CASES)'"
    quit_program
    (cd "$CASE_DIR" && env SORELANE_HOME="$APP_HOME" LANG=C XDG_RUNTIME_DIR="$CASE_DIR/runtime" \
        "$PROGRAM" --pdf="$CASE_DIR/peigne.pdf" >>"$CASE_DIR/program.log" 2>&1) ||
        fail "--pdf failed"
    local digits=(1 850 27 51 23 456 789 12) n=0 span
    for span in "${spans[@]}"; do
        set -- $span
        expect_eq "the digits over cells $1+$2" "${digits[n]}" \
            "$(words_in "$CASE_DIR/peigne.pdf" "$1" 95 "$2" 40)"
        n=$((n + 1))
    done
}

# ADRESSE (184, 227, 249 x 26) holding more than it shows: "Resserrer le texte trop long
# pour sa case" from its pop-up menu; the layout keeps it and --pdf prints every word within
# the box.
case_fit_from_field_menu()
{
    local text="12 AVENUE DU GENERAL DE GAULLE BAT C"
    start_program
    click_field 300 240
    keys ctrl+a
    type_text "$text"
    xdotool mousemove --window "$MAIN" $(panel_to_window 300 240) click 3
    sleep 0.5
    # The menu's last entry.
    keys Up Return
    keys ctrl+w
    wait_ini "$(LAYOUT)" ADRESSE AJUSTE 1
    quit_program
    (cd "$CASE_DIR" && env SORELANE_HOME="$APP_HOME" LANG=C XDG_RUNTIME_DIR="$CASE_DIR/runtime" \
        "$PROGRAM" --pdf="$CASE_DIR/ajuste.pdf" >>"$CASE_DIR/program.log" 2>&1) ||
        fail "--pdf failed"
    expect_eq "ADRESSE's words within its box" "$text" \
        "$(words_in "$CASE_DIR/ajuste.pdf" 184 217 249 36)"
    local right
    right=$(pdftotext -bbox "$CASE_DIR/ajuste.pdf" - | awk -F'"' '/>C<\/word>/ { print int($6 / 0.75) }')
    [ -n "$right" ] && [ "$right" -le 433 ] || fail "the last word ends at '$right', past 433"
}

# Ctrl+Q in a folder the program cannot write: one question, answered "quit".
quit_unsaved()
{
    activate "$MAIN"
    keys ctrl+q
    wait_window '^Sorelane$'
    keys Return
    poll "$TIMEOUT" program_ended ||
        fail "the program still runs after one answer (windows: $(window_titles))"
    wait "$PROGRAM_PID" 2>/dev/null
    PROGRAM_PID=""
}

# A portable copy of the program whose own folder turns read-only while it runs, the form
# image lying in a writable folder below: Ctrl+Q asks once, nothing is written, neither there
# nor in the user's data folder, and the program ends; once the folder is writable again,
# the next program there takes the lock left behind. Root writes any folder: the program
# then runs as a plain user.
case_readonly_folder_quit()
{
    local user=() data="$CASE_DIR/user/.local/share/Sorelane"
    cp "$PROGRAM" "$APP_HOME/sorelane"
    PROGRAM="$APP_HOME/sorelane"
    mkdir -p "$CASE_DIR/user" "$APP_HOME/formes/fiche"
    cp "$HERE/../../resources/feuille_de_soin_medecin.jpg" "$APP_HOME/formes/fiche.jpg"
    printf '[DEFAUT]\r\nIMAGE=%s\r\n[IDENTITE]\r\nNOM=ANCIEN PATIENT\r\n' \
        "$APP_HOME/formes/fiche.jpg" >"$(SETTINGS)"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 755 "$CASE_DIR" # gone through, not written: the version file goes to the folder
        chown -R nobody "$APP_HOME" "$CASE_DIR/runtime" "$CASE_DIR/user"
        user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    local run=(env -u SORELANE_HOME -u XDG_DATA_HOME HOME="$CASE_DIR/user" "${user[@]}")
    start_program "${run[@]}"
    wait_title "FICHE@CS"
    [ -f "$APP_HOME/sorelane.version" ] || fail "no version file in the program's folder"
    wait_window '^Pr.*sentation$'
    click_field $NOM_AT
    keys ctrl+a
    type_text "NOUVEAU PATIENT"
    chmod 555 "$APP_HOME"
    quit_unsaved
    expect_eq "[IDENTITE] NOM" "ANCIEN PATIENT" "$(ini_value "$(SETTINGS)" IDENTITE NOM)"
    ! compgen -G "$APP_HOME/formes/fiche@*.INI" >/dev/null || fail "the layout was written beside the image"
    [ ! -e "$data" ] || fail "files went to $data: $(ls -A "$data")"

    # Writable again: the lock left there is taken over without a question.
    chmod 755 "$APP_HOME"
    start_program "${run[@]}"
    wait_title "FICHE@CS"
    quit_program
    [ ! -e "$(SETTINGS).lock" ] || fail "the lock file stays after the end"
    [ ! -e "$data" ] || fail "files went to $data: $(ls -A "$data")"
}

# A portable copy of the program whose folder, the form image's too, is removed while it runs:
# Ctrl+Q asks once, and neither that folder nor the user's data folder is made.
case_removed_folder_quit()
{
    local data="$CASE_DIR/user/.local/share/Sorelane"
    mkdir -p "$CASE_DIR/user" "$APP_HOME/portable/feuille_de_soin_medecin"
    cp "$PROGRAM" "$APP_HOME/portable/sorelane"
    PROGRAM="$APP_HOME/portable/sorelane"
    start_program env -u SORELANE_HOME -u XDG_DATA_HOME HOME="$CASE_DIR/user"
    wait_title "FEUILLE_DE_SOIN_MEDECIN@CS"
    wait_window '^Pr.*sentation$'
    [ -f "$APP_HOME/portable/sorelane.INI.lock" ] || fail "the program does not run on its own folder"
    rm -rf "$APP_HOME/portable"
    quit_unsaved
    [ ! -e "$APP_HOME/portable" ] || fail "the folder was made again: $(ls -A "$APP_HOME/portable")"
    [ ! -e "$data" ] || fail "files went to $data: $(ls -A "$data")"
}

# Placing the fields on the form's boxes: snapping, the keyboard placement, the undo of
# placing and the automatic placement.
source "$HERE/placement_cases.sh"

# A damaged copy of the Jet file as the practice database (the first of that kind in
# tests/data/korvane-jet4-damaged.txt): the main window shows within 5 s all the same, the
# connection message within 5 s too (its text, with the cause, is tst_practiceimport's); OK,
# then Ctrl+Q ends the program with status 0. With a driver: opened through ODBC with the
# tests' driver that misbehaves so on it (tests/support/strayodbcdriver.cpp).
jet_damaged_case()
{
    # jet_damaged_case <kind> [<ODBC driver>]
    local data="$HERE/../data" change box access="" odbc=()
    change=$(awk -v k="$1" '$1 == k { print $2; exit }' "$data/korvane-jet4-damaged.txt")
    [ -n "$change" ] || fail "no damaged file of the kind $1"
    cp "$data/korvane-jet4.mdb" "$CASE_DIR/KORVANE.MDB"
    printf "\\x${change#*:}" |
        dd of="$CASE_DIR/KORVANE.MDB" bs=1 seek="${change%%:*}" conv=notrunc status=none
    printf '[BASES]\r\nCheminBaseEasy=%s\r\n' "$CASE_DIR/KORVANE.MDB" >"$CASE_DIR/korvane.ini"
    if [ -n "${2:-}" ]; then
        local driver
        driver="$(dirname "$PROGRAM")/tests/libsorelane_strayodbc.so"
        [ -f "$driver" ] || fail "no test ODBC driver at $driver"
        printf '[%s]\nDriver=%s\n' "$2" "$driver" >"$CASE_DIR/odbcinst.ini"
        access="ACCES_JET=ODBC"$'\r\n'"PILOTE_ODBC=$2"$'\r\n'
        odbc=(ODBCSYSINI="$CASE_DIR")
    fi
    printf '[KORVANE]\r\nDOSSIER_WINDOWS=%s\r\n%s[OPTIONS]\r\nAUTO_KORVANE=1\r\n' "$CASE_DIR" \
        "$access" >"$(SETTINGS)"
    launch_program ${odbc[@]+"${odbc[@]}"}
    poll 5 find_window '@' || fail "no main window within 5 s (windows: $(window_titles))"
    MAIN=$FOUND
    poll 5 find_window '^Sorelane$' || fail "no message within 5 s (windows: $(window_titles))"
    box=$FOUND
    activate "$box"
    keys Return
    wait_gone "$box"
    quit_program
}

case_jet_hang_window_shows() { jet_damaged_case hang; }
case_jet_crash_window_shows() { jet_damaged_case crash; }
case_jet_memory_window_shows() { jet_damaged_case memory; }
case_jet_odbc_hang_window_shows() { jet_damaged_case hang "Sorelane boucle"; }

# ---------------------------------------------------------------- the run

wm_running()
{
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# An X server of that size on a display no one uses, and a window manager on it.
start_display()
{
    local fd_file="$CASE_DIR/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$fd_file" \
        >>"$CASE_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    poll 10 test -s "$fd_file" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$fd_file")"
    openbox --sm-disable >>"$CASE_DIR/openbox.log" 2>&1 &
    WM_PID=$!
    poll 10 wm_running || fail "the window manager did not start"
}

end_case()
{
    local pid
    for pid in ${PROGRAM_PID:-} ${DBUS_PID:-} ${WM_PID:-} ${XVFB_PID:-}; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
}

run_case()
{
    local name=$1 screen=$2
    CASE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/sorelane-e2e.XXXXXX")
    APP_HOME="$CASE_DIR/home"
    mkdir -p "$APP_HOME/feuille_de_soin_medecin" "$CASE_DIR/bin" "$CASE_DIR/runtime"
    chmod 700 "$CASE_DIR/runtime"
    # What the program hands to the desktop is written down instead of opened.
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened.txt"\n' "$APP_HOME" >"$CASE_DIR/bin/xdg-open"
    # and the desktop has a program for every type, whatever the machine's.
    printf '#!/bin/sh\necho visionneuse.desktop\n' >"$CASE_DIR/bin/xdg-mime"
    chmod +x "$CASE_DIR/bin/xdg-open" "$CASE_DIR/bin/xdg-mime"
    (
        trap end_case EXIT
        start_display "$screen"
        "case_$name"
    )
    local status=$?
    if [ $status -eq 0 ]; then
        rm -rf "$CASE_DIR"
    else
        echo "    (kept: $CASE_DIR)"
        sed 's/^/    | /' "$CASE_DIR/program.log" 2>/dev/null | tail -n 20
    fi
    return $status
}

# Cases run side by side, each on its own display; their reports come in table order.
JOBS=${E2E_JOBS:-3}
selected=("$@")
names=()
for row in "${CASES[@]}"; do
    read -r name screen what <<<"$row"
    if [ ${#selected[@]} -gt 0 ] && [[ ! " ${selected[*]} " =~ " $name " ]]; then
        continue
    fi
    names+=("$name")
    REPORTS=${REPORTS:-$(mktemp -d "${TMPDIR:-/tmp}/sorelane-e2e-reports.XXXXXX")}
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do
        wait -n
    done
    (
        echo "e2e: $name ($screen): $what"
        if run_case "$name" "$screen"; then touch "$REPORTS/$name.passed"; fi
    ) >"$REPORTS/$name.log" 2>&1 &
done
wait
failed=()
for name in "${names[@]}"; do
    cat "$REPORTS/$name.log"
    [ -f "$REPORTS/$name.passed" ] || failed+=("$name")
done
rm -rf "${REPORTS:-}"
echo "e2e: $((${#names[@]} - ${#failed[@]})) of ${#names[@]} cases passed"
[ ${#names[@]} -gt 0 ] || { echo "e2e: no such case: ${selected[*]}"; exit 1; }
[ ${#failed[@]} -eq 0 ] || { echo "e2e: failed: ${failed[*]}"; exit 1; }
