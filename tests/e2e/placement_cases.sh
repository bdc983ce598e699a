# End-to-end cases of placing the fields on the form's boxes: snapping while dragging, Alt,
# the keyboard placement, the undo of placing and the automatic placement, through real
# presses, drags and keys (xdotool) on the real program under Xvfb. Sourced by
# tests/e2e/run.sh, whose table lists them and whose helpers (start_program, keys,
# click_field, panel_to_window, wait_title, wait_ini, ...) they use.

# drag_field <x> <y> <dx> <dy> <key at the press> [key held while moving]: a press in the
# panel, a move in two steps and a release, as a hand makes it.
drag_field()
{
    activate "$MAIN"
    local during=${6:-}
    xdotool mousemove --window "$MAIN" $(panel_to_window "$1" "$2")
    xdotool keydown "$5"
    xdotool mousedown 1
    sleep 0.1
    if [ -n "$during" ]; then
        xdotool keyup "$5" keydown "$during"
    fi
    xdotool mousemove_relative -- $(($3 / 2)) $(($4 / 2))
    sleep 0.1
    xdotool mousemove_relative -- $(($3 - $3 / 2)) $(($4 - $4 / 2))
    sleep 0.1
    xdotool mouseup 1
    xdotool keyup "${during:-$5}"
}

# The place of a field as the layout save writes it: "X Y Z".
saved_place()
{
    echo "$(ini_value "$(LAYOUT)" "$1" X) $(ini_value "$(LAYOUT)" "$1" Y) $(ini_value "$(LAYOUT)" "$1" Z)"
}

place_is()
{
    [ "$(saved_place "$1")" == "$2" ]
}

# save_and_expect_place <field> "<X> <Y> <Z>": Ctrl+W, then the layout file holds that place.
save_and_expect_place()
{
    rm -f "$(LAYOUT)"
    keys ctrl+w
    poll "$TIMEOUT" place_is "$1" "$2" || fail "[$1] X Y Z: expected '$2', got '$(saved_place "$1")'"
}

# NOM lies at 184, 78 (569 x 26); the inside of its box is 184..753 across. Dragged 3 to
# the right and 2 down, its right edge comes 2 pixels past the box's and snaps back.
case_snap_while_dragging()
{
    start_program
    drag_field 300 91 3 2 ctrl
    save_and_expect_place NOM "185 78 569"
}

case_no_snap_with_alt()
{
    start_program
    drag_field 300 91 3 2 ctrl alt
    save_and_expect_place NOM "187 80 569"
}

case_keyboard_placement()
{
    start_program
    click_field $NOM_AT
    keys ctrl+k
    wait_title "FEUILLE_DE_SOIN_MEDECIN@CS — PLACEMENT AU CLAVIER"
    keys Right Right shift+Down ctrl+Right ctrl+shift+Right
    keys Escape
    wait_title "FEUILLE_DE_SOIN_MEDECIN@CS"
    expect_no_window '^Sorelane$' 1000 "Esc in the placement mode asked a question"
    save_and_expect_place NOM "186 88 580"
}

case_keyboard_placement_undo()
{
    start_program
    click_field $NOM_AT
    keys ctrl+k
    wait_title "FEUILLE_DE_SOIN_MEDECIN@CS — PLACEMENT AU CLAVIER"
    keys Right Right Right ctrl+z ctrl+z ctrl+y
    save_and_expect_place NOM "186 78 569"
    keys Escape
    wait_title "FEUILLE_DE_SOIN_MEDECIN@CS"
}

case_undo_redo_drag()
{
    start_program
    drag_field 300 91 30 15 ctrl alt
    save_and_expect_place NOM "214 93 569"
    keys ctrl+alt+z
    save_and_expect_place NOM "184 78 569"
    keys ctrl+alt+y
    save_and_expect_place NOM "214 93 569"
}

# NOM moved 5 to the right and 4 up comes back onto the inside of its box, flush with its
# lines as snapping puts it.
case_place_on_boxes()
{
    printf '[NOM]\r\nX=189\r\nY=74\r\nZ=569\r\n' >"$(LAYOUT)"
    start_program
    # "&Editer": "&Police", "&Encadrer", "3D", "&Ajouter un champ texte", then this one.
    keys alt+e Down Down Down Down Return
    local box
    wait_window '^Sorelane$'
    box=$FOUND
    keys Return
    wait_gone "$box"
    save_and_expect_place NOM "184 78 570"
    keys ctrl+alt+z
    save_and_expect_place NOM "189 74 569"
}

# Undoing the addition of a free text field takes it off: the save no longer writes it.
case_undo_free_field()
{
    start_program
    click_field $NOM_AT
    keys ctrl+t
    rm -f "$(LAYOUT)"
    keys ctrl+w
    wait_ini "$(LAYOUT)" NOUVEAU_1 Z 100
    keys ctrl+alt+z
    save_and_expect_place NOUVEAU_1 "  "
    keys ctrl+alt+y
    rm -f "$(LAYOUT)"
    keys ctrl+w
    wait_ini "$(LAYOUT)" NOUVEAU_1 Z 100
}

# begin_drag <x> <y> <dx> <dy>: Ctrl + press in the panel, then a move with Alt held (no
# snapping); the button stays down. end_drag <dx> <dy>: a further move, and the release.
begin_drag()
{
    activate "$MAIN"
    xdotool mousemove --window "$MAIN" $(panel_to_window "$1" "$2")
    xdotool keydown ctrl mousedown 1
    sleep 0.1
    xdotool keyup ctrl keydown alt mousemove_relative -- "$3" "$4"
    sleep 0.1
    xdotool keyup alt
}

end_drag()
{
    xdotool mousemove_relative -- "$1" "$2"
    sleep 0.1
    xdotool mouseup 1
}

# Esc in the middle of a drag of NOM: the drag ends where it stands, the question comes,
# Cancel; the rest of the gesture moves nothing. The drag is one step, and ASSURE drags.
case_esc_during_drag()
{
    start_program
    begin_drag 300 91 30 15
    keys Escape
    local box
    wait_window '^Sorelane$'
    box=$FOUND
    keys Escape
    wait_gone "$box"
    end_drag 40 30
    save_and_expect_place NOM "214 93 569"
    expect_eq "[IDENTITE] NOM" "TARTAMPION HUGUETTE" "$(ini_value "$(SETTINGS)" IDENTITE NOM)"
    drag_field 250 176 20 10 ctrl alt
    save_and_expect_place ASSURE "203 173 241"
    keys ctrl+alt+z ctrl+alt+z
    save_and_expect_place NOM "184 78 569"
}

# Ctrl+Alt+Z in the middle of a drag of NOM: that drag is the step undone, and the drag of
# ASSURE before it stays, to be undone next.
case_undo_during_drag()
{
    start_program
    drag_field 250 176 20 10 ctrl alt
    begin_drag 300 91 30 15
    keys ctrl+alt+z
    end_drag 40 30
    save_and_expect_place NOM "184 78 569"
    keys ctrl+alt+y
    save_and_expect_place NOM "214 93 569"
    keys ctrl+alt+z ctrl+alt+z
    save_and_expect_place ASSURE "183 163 241"
}

# COCHE_MALADIE lies at 11, 472 (17 x 26), over a square whose inside is 13..23 across and
# 480..490 down. Dragged by 1, 1 and then by 1, 7, it snaps each time by its centre to the
# middle of the square, at 10, 473, where "Placer les champs sur les cadres" puts it.
case_tick_snaps_to_its_square()
{
    start_program
    drag_field 19 485 1 1 ctrl
    save_and_expect_place COCHE_MALADIE "10 473 17"
    drag_field 18 486 1 7 ctrl
    save_and_expect_place COCHE_MALADIE "10 473 17"
}

# expected_place <X> <Y> <Z>: where a field of the built-in layout, 26 high, lies on the scan
# made below: the picture (746 x 1096, stretched over the 772 x 1110 panel) turned 2°
# clockwise about its middle, then moved 20 pixels left and 60 down.
expected_place()
{
    awk -v x="$1" -v y="$2" -v z="$3" 'BEGIN {
        sx = 746 / 772; sy = 1096 / 1110; a = 2 * atan2(0, -1) / 180
        px = (x + z / 2) * sx - 373; py = (y + 13) * sy - 548
        qx = 373 + cos(a) * px - sin(a) * py - 20; qy = 548 + sin(a) * px + cos(a) * py + 60
        printf "%d %d %d", qx / sx - z / 2 + 0.5, qy / sy - 13 + 0.5, z }'
}

# near_place <field> <X> <Y> <Z>: the saved place within 2 pixels of that one.
near_place()
{
    local got
    read -r -a got <<<"$(saved_place_in "$SCAN_LAYOUT" "$1")"
    [ ${#got[@]} -eq 3 ] || return 1
    local i want=("$2" "$3" "$4")
    for i in 0 1 2; do
        local d=$((got[i] - want[i]))
        [ ${d#-} -le 2 ] || return 1
    done
}

saved_place_in()
{
    echo "$(ini_value "$1" "$2" X) $(ini_value "$1" "$2" Y) $(ini_value "$1" "$2" Z)"
}

# A new scan of the form, turned and shifted, chosen in "Charger l'image d'un formulaire":
# "Placer les champs sur les cadres" from the menu carries the whole layout onto it; the
# layout saved for the scan has ASSURE and TARIF_1 on their boxes there, and one step undoes
# it.
case_layout_follows_new_scan()
{
    convert "$HERE/../../resources/feuille_de_soin_medecin.jpg" -background white -rotate 2 \
        -gravity center -extent 746x1096 -gravity northwest -splice 0x60 -chop 20x0 \
        -extent 746x1096 "$APP_HOME/scan.jpg" || fail "no scan made"
    SCAN_LAYOUT="$APP_HOME/scan@$(id -un).INI"
    start_program
    keys alt+f c
    local dialog box
    wait_window '^Choisir une IMAGE JPG$'
    dialog=$FOUND
    activate "$dialog"
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove --window "$dialog" $((WIDTH * 3 / 4)) $((HEIGHT * 2 / 3)) click 1
    type_text "scan"
    keys Return
    # Its models folder is made, and announced.
    wait_window '^Sorelane$'
    box=$FOUND
    keys Return
    wait_gone "$box"
    wait_title "SCAN@CS"
    # "&Editer": "&Police", "&Encadrer", "3D", "&Ajouter un champ texte", then this one.
    keys alt+e Down Down Down Down Return
    wait_window '^Sorelane$'
    box=$FOUND
    keys Return
    wait_gone "$box"
    keys ctrl+w
    local assure tarif
    assure=$(expected_place 183 163 241)
    tarif=$(expected_place 462 775 97)
    # shellcheck disable=SC2086
    poll "$TIMEOUT" near_place ASSURE $assure ||
        fail "[ASSURE] X Y Z: expected about '$assure', got '$(saved_place_in "$SCAN_LAYOUT" ASSURE)'"
    # shellcheck disable=SC2086
    near_place TARIF_1 $tarif ||
        fail "[TARIF_1] X Y Z: expected about '$tarif', got '$(saved_place_in "$SCAN_LAYOUT" TARIF_1)'"
    rm -f "$SCAN_LAYOUT"
    keys ctrl+alt+z ctrl+w
    poll "$TIMEOUT" ini_is "$SCAN_LAYOUT" ASSURE X 183 ||
        fail "[ASSURE] X after the undo: expected 183, got '$(ini_value "$SCAN_LAYOUT" ASSURE X)'"
    expect_eq "[ASSURE] Y after the undo" 163 "$(ini_value "$SCAN_LAYOUT" ASSURE Y)"
}

# busy_picture <file> <width> <height>: a grey picture of short strokes across and down at
# random, a tile of them repeated over the page: more lines than any form has.
busy_picture()
{
    python3 - "$@" <<'PY'
import random, sys
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
tile = 287
cells = bytearray(b"\xff" * tile * tile)
rng = random.Random(7)
for _ in range(tile * tile // 40):
    x, y, length = rng.randrange(tile), rng.randrange(tile), 20 + rng.randrange(60)
    if rng.randrange(2):
        end = min(tile, x + length)
        cells[y * tile + x:y * tile + end] = b"\x00" * (end - x)
    else:
        for k in range(y, min(tile, y + length)):
            cells[k * tile + x] = 0
rows = [(bytes(cells[r * tile:(r + 1) * tile]) * (width // tile + 1))[:width] for r in range(tile)]
with open(path, "wb") as out:
    out.write(b"P5 %d %d 255\n" % (width, height))
    for y in range(height):
        out.write(rows[y % tile])
PY
}

# A busy A4 page at 600 dpi as the form: its boxes are searched after the first paint, and
# Ctrl+Q during that search ends the program at once.
case_quit_during_box_search()
{
    busy_picture "$APP_HOME/charge.pgm" 4961 7016
    mkdir "$APP_HOME/charge" # its models folder: no message at the start
    printf '[DEFAUT]\r\nIMAGE=%s\r\n' "$APP_HOME/charge.pgm" >"$(SETTINGS)"
    start_program
    wait_title "CHARGE@CS"
    keys ctrl+q
    poll 2 program_ended || fail "the program still runs 2 s after Ctrl+Q (windows: $(window_titles))"
    local status=0
    wait "$PROGRAM_PID" 2>/dev/null || status=$?
    PROGRAM_PID=""
    expect_eq "the program's exit status" 0 "$status"
}
