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
