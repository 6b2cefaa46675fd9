#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds of a running Velisk through AT-SPI: the controls
# of its windows with their roles, names, descriptions and actions, as JSON.
# It presses "Lettre А" and "Mot entier" as a screen reader would, and waits
# for what they must bring (the board's description, the word sheet).
import json
import sys
import time

import pyatspi


def wait_for(condition, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    return None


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
        found.append({"role": child.getRoleName(), "name": child.name,
                      "description": child.description, "actions": actions,
                      "node": child})
        controls(child, found)
    return found


def press(control):
    action = control["node"].queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.doAction(i)
    return False


def window(app, title):
    for child in app:
        if child is not None and child.name == title and child.getState().contains(
                pyatspi.STATE_SHOWING):
            return child
    return None


def described(control):
    return [{k: v for k, v in c.items() if k != "node"} for c in control]


def main():
    app = wait_for(velisk)
    if app is None:
        print(json.dumps({"error": "no velisk on the accessibility bus"}))
        return 1
    board_window = wait_for(lambda: window(app, "_Velisk"))
    result = {"board": described(controls(board_window))}

    found = {c["name"]: c for c in controls(board_window)}
    press(found["Lettre А"])
    board = wait_for(lambda: next((c for c in controls(board_window)
                                   if c["name"] == "Tableau"
                                   and c["description"] == "Tracé de la lettre А"), None))
    result["boardAfterА"] = board["description"] if board else None

    press(found["Mot entier"])
    sheet = wait_for(lambda: window(app, "Tramon 1.0 - Velisk"))
    result["sheet"] = described(controls(sheet)) if sheet else None
    print(json.dumps(result, ensure_ascii=False))
    return 0


sys.exit(main())
