#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds of a running Velisk through AT-SPI, and what it
# is told. It listens to the notifications as a screen reader speaks them
# (as each comes into view), and answers one command a line on its standard
# input with one line of JSON:
#   speed      presses the snail's panel: the speed panels' checked states
#   board      the main window's controls; presses "Lettre А …" and waits
#              for its tracing to end
#   sheet      opens the word sheet, types а on its keys, writes it, closes it
#   copybook   opens the copybook, chooses Repasser (level 2) and the letter а
#   told       every notification heard so far: [window, name] in order
import json
import select
import sys
import time

import pyatspi
from gi.repository import GLib

heard = []  # [window name, notification name], as a screen reader hears them
shown = 0   # how many times a notification came into view


def pump(seconds):
    """Lets the bus deliver its events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = condition()
        if found:
            return found
        pump(0.1)
    return None


def window_of(node):
    while node.parent is not None and node.parent.getRole() != pyatspi.ROLE_APPLICATION:
        node = node.parent
    return node.name


def on_event(event):
    """Each notification as a screen reader speaks it: when it comes into
    view, by the name it has then."""
    global shown
    try:
        if event.source.getRole() != pyatspi.ROLE_NOTIFICATION or not event.detail1:
            return
        shown += 1
        name = event.source.name
        if name:
            heard.append([window_of(event.source), name])
    except Exception:  # an object gone before its event was read
        pass


def velisk():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "velisk":
            return app
    return None


def controls(node, found=None):
    found = [] if found is None else found
    for child in node:
        if child is None:
            continue
        actions = []
        if "Action" in pyatspi.listInterfaces(child):
            action = child.queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
        states = child.getState()
        found.append({"role": child.getRoleName(), "name": child.name,
                      "description": child.description, "actions": actions,
                      "checked": states.contains(pyatspi.STATE_CHECKED),
                      "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
                      "node": child})
        controls(child, found)
    return found


def named(window, name):
    """A control by its name; a notification may bear the same name."""
    return next((c for c in controls(window)
                 if c["name"] == name and c["role"] != "notification"), None)


def press(window, name):
    control = wait_for(lambda: named(window, name), 10)
    if control is None:
        return False
    # A button that stays chosen (the copybook's letters and levels) is toggled.
    action = control["node"].queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "Toggle"):
            return action.doAction(i)
    return False


def window(app, title):
    for child in app:
        if child is not None and child.name == title and child.getState().contains(
                pyatspi.STATE_SHOWING):
            return child
    return None


def described(found):
    return [{k: v for k, v in c.items() if k != "node"} for c in found]


def heard_since(start, name):
    return any(entry[1] == name for entry in heard[start:])


def board(app):
    main = window(app, "Velisk")
    start = len(heard)
    press(main, "Lettre А majuscule, a")
    wait_for(lambda: heard_since(start, "Tracé fini"))
    description = named(main, "Tableau")
    return {"controls": described(controls(main)),
            "boardAfterА": description["description"] if description else None,
            "told": heard[start:]}


def speed(app):
    main = wait_for(lambda: window(app, "Velisk"))
    if main is None:
        return {"error": "no window named Velisk"}
    start = len(heard)
    press(main, "Vitesse : escargot, lente")
    wait_for(lambda: heard_since(start, "Vitesse : escargot, lente"))
    wait_for(lambda: named(main, "Vitesse : escargot, lente")["checked"], 5)
    found = {name: named(main, name)["checked"] if named(main, name) else None
             for name in ("Vitesse : escargot, lente", "Vitesse : plume, normale",
                         "Vitesse : fusée, rapide")}
    return found


def sheet(app):
    main = window(app, "Velisk")
    start = len(heard)
    press(main, "Mot entier")
    found = wait_for(lambda: window(app, "Tramon 1.0 - Velisk"))
    if found is None:
        return {"error": "no word sheet"}
    result = {"controls": described(controls(found))}
    press(found, "Touche а minuscule, a")
    wait_for(lambda: heard_since(start, "а minuscule, a"))
    press(found, "Lancer l'animation")
    wait_for(lambda: heard_since(start, "Mot écrit"))
    board_of_word = named(found, "Tableau du mot")
    result["wordBoard"] = board_of_word["description"] if board_of_word else None
    press(found, "FIN")
    wait_for(lambda: window(app, "Tramon 1.0 - Velisk") is None)
    result["told"] = heard[start:]
    return result


def copybook(app):
    main = window(app, "Velisk")
    start = len(heard)
    press(main, "S'exercer à écrire (F2)")
    book = wait_for(lambda: window(app, "Cahier - Velisk") or window(app, "Cahier d'écriture"))
    if book is None:
        return {"error": "no copybook"}
    press(book, "Lettre а minuscule, a")
    wait_for(lambda: heard_since(start, "Lettre а minuscule, a"))
    level = next((c["name"] for c in controls(book) if c["name"].startswith("Niveau 2")), None)
    if level:
        press(book, level)
        wait_for(lambda: heard_since(start, level))
    return {"level": level, "told": heard[start:]}


def main():
    app = wait_for(velisk, 40)
    if app is None:
        print(json.dumps({"error": "no velisk on the accessibility bus"}), flush=True)
        return 1
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")
    commands = {"board": board, "speed": speed, "sheet": sheet, "copybook": copybook,
                "told": lambda app: {"told": heard, "shown": shown}}
    print(json.dumps({"ready": True}), flush=True)
    while True:
        pump(0.05)
        readable, _, _ = select.select([sys.stdin], [], [], 0.05)
        if not readable:
            continue
        line = sys.stdin.readline()
        if not line:
            return 0
        command = commands.get(line.strip())
        answer = command(app) if command else {"error": "no command " + line.strip()}
        print(json.dumps(answer, ensure_ascii=False, default=repr), flush=True)


sys.exit(main())
