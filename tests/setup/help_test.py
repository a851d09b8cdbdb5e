#!/usr/bin/python3
"""The Linux help as the Debian package and `cmake --install` carry it: installed from the build into a throwaway
prefix, its pages and vindra.chm beside the program in libexec/vindra/ speak of Linux and of nothing of Windows's.

    help_test.py BUILD_DIR
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import help_pages  # noqa: E402

BUILD = ""


class LinuxHelp(unittest.TestCase):
    def test_the_installed_help_speaks_of_linux(self):
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True, capture_output=True)
            help_pages.check(self, "linux", os.path.join(prefix, "libexec", "vindra"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    BUILD = sys.argv.pop(1)
    unittest.main(verbosity=2)
