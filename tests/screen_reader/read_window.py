"""Reads Sondel's window over the accessibility bus as a screen reader does and checks what it finds.

Usage: read_window.py CLIP_NAME. Waits for the application "sondel" to show a clip window named
CLIP_NAME, then checks the clip window, the play button, a track's volume slider and that no push
button, edit box or slider is read without a name. Exits 0 when all hold, 1 with the reasons otherwise.
"""
import sys
import time

import pyatspi

WAIT_SECONDS = 60
READ_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TOGGLE_BUTTON}


def objects(node, depth=0):
    """Every object under node, depth first; a branch that goes away while read is left out."""
    if node is None or depth > 60:
        return
    yield node
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        yield from objects(child, depth + 1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == "sondel":
            return app
    return None


def read(app):
    """(role, role name, name, showing, child names) of each object of the application."""
    found = []
    for node in objects(app):
        try:
            showing = node.getState().contains(pyatspi.STATE_SHOWING)
            children = [node.getChildAtIndex(i).name for i in range(node.childCount)]
            found.append((node.getRole(), node.getRoleName(), node.name, showing, children))
        except Exception:
            continue
    return found


def main():
    clip_name = sys.argv[1]
    deadline = time.time() + WAIT_SECONDS
    found = []
    while time.time() < deadline:
        app = application()
        if app is not None:
            found = read(app)
            if any(name == clip_name for _, _, name, _, _ in found):
                break
        time.sleep(0.5)
    problems = []
    if not found:
        problems.append("the application never appeared on the accessibility bus")
    # The clip window is read by the clip's name and holds the clip's own buttons.
    clips = [children for role, _, name, _, children in found if name == clip_name and role != pyatspi.ROLE_LABEL]
    if not clips:
        problems.append("no clip window named after the clip %r" % clip_name)
    elif not any({"Close", "Lock/ Unlock this clip"} <= set(children) for children in clips):
        problems.append("the clip window %r does not hold its Close and Lock buttons" % clip_name)
    if not any(role == pyatspi.ROLE_PUSH_BUTTON and name == "Play (F9)" for role, _, name, _, _ in found):
        problems.append('no push button "Play (F9)"')
    if not any(role == pyatspi.ROLE_SLIDER and name.endswith(" Play Vol") and len(name) > len(" Play Vol")
               for role, _, name, _, _ in found):
        problems.append('no slider named "<track> Play Vol"')
    unnamed = [role_name for role, role_name, name, showing, _ in found
               if showing and role in READ_ROLES and not name.strip()]
    if unnamed:
        problems.append("controls read without a name: %s" % ", ".join(unnamed))
    print("read %d objects of the application" % len(found))
    for problem in problems:
        print(problem)
    if problems:
        print("objects read:")
        for _, role_name, name, showing, _ in found:
            print("  %s %r%s" % (role_name, name, "" if showing else " (hidden)"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
