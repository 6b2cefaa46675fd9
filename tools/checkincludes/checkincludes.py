#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails on an include or a link that goes against the layers.

    core  <-  controls  <-  {board, sheet, copybook}  <-  app

core includes only core, and of Qt only Qt Core; controls includes core and
controls; a window folder includes core, controls and itself, never another
window folder; app includes anything but the tests, the benches, the fuzz
targets and the tools. The libraries a folder's CMakeLists.txt links follow
the same rule, and core links no Qt module but Qt Core.

    checkincludes.py [--qt-headers DIR] [ROOT]

ROOT is the source tree (by default the one this script stands in); DIR holds
Qt's module folders (QtCore/, QtGui/...), found with qmake6 or the usual
Debian paths when not given. Prints each fault as path:line: reason and exits
1 when there is one.
"""

import argparse
import os
import re
import subprocess
import sys

LAYERS = ["core", "controls", "board", "sheet", "copybook", "app"]
WINDOWS = {"board", "sheet", "copybook"}
# Folders no layer may reach into.
OUTSIDE = {"tests", "bench", "fuzz", "tools"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_LINK = re.compile(r"\bQt6?::(\w+)")
LIBRARY_DEFINED = re.compile(r"\badd_library\s*\(\s*(\w+)")
LINKED = re.compile(r"\btarget_link_libraries\s*\(([^)]*)\)", re.S)


def allowed(folder):
    """The top folders a layer folder may include from."""
    if folder == "core":
        return {"core"}
    if folder == "controls":
        return {"core", "controls"}
    if folder in WINDOWS:
        return {"core", "controls", folder}
    return set(LAYERS)


def rule(folder):
    if folder == "core":
        return "core includes only core"
    if folder == "controls":
        return "controls includes only core and controls"
    if folder in WINDOWS:
        return f"{folder} includes only core, controls and {folder}, never another window"
    return f"{folder} includes no tests, benches, fuzz targets or tools"


def qt_headers_dir(given):
    if given:
        return given
    try:
        found = subprocess.run(["qmake6", "-query", "QT_INSTALL_HEADERS"],
                               capture_output=True, text=True, check=False).stdout.strip()
        if found and os.path.isdir(found):
            return found
    except OSError:
        pass
    for candidate in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/aarch64-linux-gnu/qt6",
                      "/usr/include/qt6"):
        if os.path.isdir(os.path.join(candidate, "QtCore")):
            return candidate
    return None


class QtModules:
    """Which Qt module a header such as <QImage> or <QtGui/QImage> is of."""

    def __init__(self, headers):
        self.by_name = {}
        self.modules = set()
        if not headers:
            return
        for module in sorted(os.listdir(headers)):
            path = os.path.join(headers, module)
            if not module.startswith("Qt") or not os.path.isdir(path):
                continue
            self.modules.add(module)
            for name in os.listdir(path):
                # QtCore wins a name that two modules hold.
                if module == "QtCore" or name not in self.by_name:
                    self.by_name[name] = module

    def module_of(self, header):
        if "/" in header:
            first = header.split("/", 1)[0]
            return first if re.fullmatch(r"Qt[A-Z]\w*", first) else None
        if header in self.by_name:
            return self.by_name[header]
        # <QtGui>, a whole module, when the headers are not at hand.
        if header in self.modules or (not self.by_name and re.fullmatch(r"Qt(Gui|Widgets)", header)):
            return header
        return None


def top_folder(root, path):
    relative = os.path.relpath(path, root)
    return relative.split(os.sep, 1)[0] if not relative.startswith("..") else None


def included_folder(root, source, header):
    """The top folder a quoted include reaches: beside the file first, then
    from the root (the include path every target has)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), header))
    if os.path.exists(beside):
        return top_folder(root, beside)
    first = os.path.normpath(header).split(os.sep, 1)[0]
    if first in LAYERS or first in OUTSIDE:
        return first
    return None


def check_sources(root, qt, faults):
    for folder in LAYERS:
        base = os.path.join(root, folder)
        for directory, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                shown = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        quote, header = match.groups()
                        if quote == '"':
                            target = included_folder(root, path, header)
                            if target is None or target in allowed(folder):
                                continue
                            faults.append(f"{shown}:{number}: includes {header}: {rule(folder)}")
                        elif folder == "core":
                            module = qt.module_of(header)
                            if module and module != "QtCore":
                                faults.append(f"{shown}:{number}: includes <{header}> of "
                                              f"{module}: core is Qt Core only")


def strip_comments(text):
    return re.sub(r"#[^\n]*", "", text)


def check_links(root, faults):
    owner = {}
    lists = {}
    for folder in LAYERS:
        lists[folder] = []
        for directory, _, files in os.walk(os.path.join(root, folder)):
            if "CMakeLists.txt" in files:
                path = os.path.join(directory, "CMakeLists.txt")
                with open(path, encoding="utf-8") as cmake:
                    text = strip_comments(cmake.read())
                lists[folder].append((path, text))
                for library in LIBRARY_DEFINED.findall(text):
                    owner[library] = folder
    for folder, files in lists.items():
        for path, text in files:
            shown = os.path.relpath(path, root)
            for match in LINKED.finditer(text):
                number = text.count("\n", 0, match.start()) + 1
                words = match.group(1).split()
                for word in words[1:]:
                    target = owner.get(word)
                    if target and target not in allowed(folder):
                        faults.append(f"{shown}:{number}: links {word} of {target}: "
                                      f"{rule(folder)}")
                    if folder == "core":
                        for module in QT_LINK.findall(word):
                            if module != "Core":
                                faults.append(f"{shown}:{number}: links {word}: "
                                              "core is Qt Core only")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", nargs="?",
                        default=os.path.normpath(os.path.join(os.path.dirname(
                            os.path.abspath(__file__)), "..", "..")))
    parser.add_argument("--qt-headers")
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.root)
    headers = qt_headers_dir(arguments.qt_headers)
    if not headers:
        print("checkincludes: Qt's headers not found; Qt headers in core are checked only "
              "by their module prefix", file=sys.stderr)
    faults = []
    check_sources(root, QtModules(headers), faults)
    check_links(root, faults)
    for fault in faults:
        print(fault)
    if faults:
        print(f"checkincludes: {len(faults)} against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
