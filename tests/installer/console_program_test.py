#!/usr/bin/python3
"""The console program (vindra.com) carries no display code: a static build links what its libraries name, with no
--as-needed to drop the rest, so a widget anywhere among them would bring Qt Gui and Qt Widgets in whole and double
the program and every package that carries it. What the loader must map before each program runs tells: the window
program's display code imports the Windows display libraries, the console program imports none of them. No wine
needed: the files are read as bytes.

    console_program_test.py CONSOLE_PROGRAM WINDOW_PROGRAM
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe  # noqa: E402

CONSOLE = WINDOW = ""
# GDI, the themes and the desktop window manager: what Qt Gui's Windows platform and Qt Widgets' style draw with.
DISPLAY_LIBRARIES = {"gdi32.dll", "uxtheme.dll", "dwmapi.dll"}


def imports(path):
    with open(path, "rb") as file:
        return pe.imported_libraries(file.read())


class ConsoleProgram(unittest.TestCase):
    def test_the_window_program_imports_the_display_libraries(self):
        # Without this the check below could pass by naming libraries nothing imports.
        self.assertEqual(imports(WINDOW) & DISPLAY_LIBRARIES, DISPLAY_LIBRARIES)

    def test_the_console_program_imports_none_of_them(self):
        self.assertEqual(imports(CONSOLE) & DISPLAY_LIBRARIES, set())


if __name__ == "__main__":
    CONSOLE, WINDOW = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1])
