#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The include check on a small tree of its own: it passes as built, and
fails, naming the file, the line and the rule, on each fault planted in it."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "checkincludes.py")

# A tree that keeps the layers, with Qt's headers of its own.
TREE = {
    "qt/QtCore/QString": "",
    "qt/QtCore/QtGlobal": "",
    "qt/QtGui/QImage": "",
    "qt/QtGui/QtGui": "",
    "qt/QtWidgets/QWidget": "",
    "core/CMakeLists.txt": "add_library(velisk_core STATIC a.cpp)\n"
                           "target_link_libraries(velisk_core PUBLIC Qt6::Core)\n",
    "core/a.h": "#pragma once\n#include <QString>\n#include <QtGlobal>\n",
    "core/a.cpp": '#include "core/a.h"\n#include "a.h"\n#include <vector>\n',
    "controls/CMakeLists.txt": "add_library(velisk_controls STATIC b.cpp)\n"
                               "target_link_libraries(velisk_controls PUBLIC velisk_core "
                               "Qt6::Widgets)\n",
    "controls/b.h": '#pragma once\n#include "core/a.h"\n#include <QWidget>\n',
    "controls/audio/out.cpp": '#include "controls/b.h"\n',
    "board/CMakeLists.txt": "add_library(velisk_board STATIC c.cpp)\n"
                            "# not velisk_sheet: a comment\n"
                            "target_link_libraries(velisk_board PUBLIC velisk_controls)\n",
    "board/c.h": '#pragma once\n#include "controls/b.h"\n',
    "board/c.cpp": '#include "board/c.h"\n#include "c.h"\n// #include "sheet/d.h"\n',
    "sheet/CMakeLists.txt": "add_library(velisk_sheet STATIC d.cpp)\n"
                            "target_link_libraries(velisk_sheet PUBLIC velisk_controls)\n",
    "sheet/d.h": '#pragma once\n#include "core/a.h"\n',
    "sheet/d.cpp": '#include "sheet/d.h"\n',
    "copybook/CMakeLists.txt": "add_library(velisk_copybook STATIC e.cpp)\n"
                               "add_library(velisk_pages STATIC pages.cpp)\n"
                               "target_link_libraries(velisk_copybook PUBLIC velisk_controls "
                               "velisk_pages)\n",
    "copybook/e.h": '#pragma once\n#include "controls/b.h"\n',
    "copybook/e.cpp": '#include "copybook/e.h"\n',
    "copybook/print/dialog.cpp": '#include "copybook/e.h"\n#include "../e.h"\n',
    "app/CMakeLists.txt": "add_library(velisk_app STATIC main.cpp)\n"
                          "target_link_libraries(velisk_app PUBLIC velisk_board velisk_sheet\n"
                          "    velisk_copybook velisk_pages)\n",
    "app/main.cpp": '#include "board/c.h"\n#include "sheet/d.h"\n#include "copybook/e.h"\n'
                    "#include <QImage>\n",
    "tests/support/helper.h": '#pragma once\n#include "board/c.h"\n',
}

# path, the line planted at its end, what the fault says.
PLANTED = [
    ("core/a.cpp", '#include "controls/b.h"', "core/a.cpp:4: includes controls/b.h: "
     "core includes only core"),
    ("controls/b.h", '#include "board/c.h"', "controls/b.h:4: includes board/c.h: "
     "controls includes only core and controls"),
    ("controls/audio/out.cpp", '#include "copybook/e.h"', "controls/audio/out.cpp:2: "
     "includes copybook/e.h: controls includes only core and controls"),
    ("board/c.cpp", '#include "sheet/d.h"', "board/c.cpp:4: includes sheet/d.h: board "
     "includes only core, controls and board, never another window"),
    ("sheet/d.cpp", '#include "../board/c.h"', "sheet/d.cpp:2: includes ../board/c.h: sheet "
     "includes only core, controls and sheet, never another window"),
    ("copybook/print/dialog.cpp", '  #  include "board/c.h"', "copybook/print/dialog.cpp:3: "
     "includes board/c.h: copybook includes only core, controls and copybook"),
    ("sheet/d.h", '#include "app/x.h"', "sheet/d.h:3: includes app/x.h: sheet includes only"),
    ("app/main.cpp", '#include "tests/support/helper.h"', "app/main.cpp:5: includes "
     "tests/support/helper.h: app includes no tests"),
    ("core/a.h", "#include <QImage>", "core/a.h:4: includes <QImage> of QtGui: "
     "core is Qt Core only"),
    ("core/a.h", "#include <QtWidgets/QWidget>", "core/a.h:4: includes <QtWidgets/QWidget> of "
     "QtWidgets: core is Qt Core only"),
    ("core/a.h", "#include <QtGui>", "core/a.h:4: includes <QtGui> of QtGui: core is Qt Core "
     "only"),
    ("core/CMakeLists.txt", "target_link_libraries(velisk_core PRIVATE Qt6::Gui)",
     "core/CMakeLists.txt:3: links Qt6::Gui: core is Qt Core only"),
    ("board/CMakeLists.txt", "target_link_libraries(velisk_board PRIVATE velisk_sheet)",
     "board/CMakeLists.txt:4: links velisk_sheet of sheet: board includes only core, controls "
     "and board"),
    ("controls/CMakeLists.txt", "target_link_libraries(velisk_controls PUBLIC\n    velisk_pages)",
     "controls/CMakeLists.txt:3: links velisk_pages of copybook: controls includes only"),
]


def write_tree(root, tree):
    for path, text in tree.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def run(root):
    return subprocess.run([sys.executable, SCRIPT, "--qt-headers", os.path.join(root, "qt"),
                           root], capture_output=True, text=True, check=False)


class CheckIncludes(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, TREE)
            outcome = run(root)
            self.assertEqual(outcome.stdout, "")
            self.assertEqual(outcome.returncode, 0, outcome.stderr)

    def test_each_planted_fault_fails_and_is_named(self):
        for path, line, fault in PLANTED:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                tree = dict(TREE)
                tree[path] = tree[path] + line + "\n"
                write_tree(root, tree)
                outcome = run(root)
                self.assertEqual(outcome.returncode, 1, outcome.stdout + outcome.stderr)
                faults = outcome.stdout.splitlines()
                self.assertEqual(len(faults), 1, outcome.stdout)
                self.assertTrue(faults[0].startswith(fault), faults[0])


if __name__ == "__main__":
    unittest.main()
