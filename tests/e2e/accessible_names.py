#!/usr/bin/python3
"""Prints what a screen reader reads of a running program through AT-SPI: one line per text
field, button, list and check box that shows, "role<TAB>name<TAB>description".

    accessible_names.py <application name>

Exit status 1 when the program is not on the accessibility bus (yet)."""
import sys

import pyatspi

ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PUSH_BUTTON,
         pyatspi.ROLE_LIST, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_DATE_EDITOR}


def walk(node, out, depth=0):
    if node is None or depth > 40:
        return
    try:
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        role = node.getRole()
    except Exception:
        return
    if not showing:
        return
    if role in ROLES:
        out.append("%s\t%s\t%s" % (node.getRoleName(), node.name or "", node.description or ""))
    for i in range(node.childCount):
        try:
            walk(node.getChildAtIndex(i), out, depth + 1)
        except Exception:
            pass


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == sys.argv[1]:
            out = []
            walk(app, out)
            if out:
                print("\n".join(out))
                return 0
    return 1


sys.exit(main())
