#!/usr/bin/python3
"""tools/deb-src-sources against made-up apt source files: the deb-src twin of every binary source, in deb822
stanzas, with the same mirrors, suites, components and keys, whatever the format the machine's apt uses."""

import os
import subprocess
import tempfile
import unittest

SOURCE = os.environ.get("VINDRA_SOURCE_DIR", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
SCRIPT = os.path.join(SOURCE, "tools", "deb-src-sources")


def stanzas(text):
    """The stanzas of a deb822 text as lists of (field, value) pairs; comment lines dropped, continued lines
    joined to their field."""
    result = []
    for block in text.split("\n\n"):
        fields = []
        for line in block.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t":
                name, value = fields[-1]
                fields[-1] = (name, value + "\n" + line)
            else:
                name, _, value = line.partition(":")
                fields.append((name, value.strip()))
        if fields:
            result.append(fields)
    return result


# (what the case shows, the main list, {part file: text}, the stanzas expected)
CASES = [
    ("deb822 parts keep every field, the key's continued lines too, and only change the types",
     None,
     {"debian.sources": "Types: deb\n# a snapshot\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n"
                        "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
                        "Types: deb deb-src\nURIs: http://mirror.example/security\nSuites: bookworm-security\n"
                        "Components: main contrib\nSigned-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n abc\n",
      "off.sources": "Enabled: no\nTypes: deb\nURIs: http://off.example/\nSuites: stable\nComponents: main\n"},
     [[("Types", "deb-src"), ("URIs", "http://deb.debian.org/debian"), ("Suites", "bookworm bookworm-updates"),
       ("Components", "main"), ("Signed-By", "/usr/share/keyrings/debian-archive-keyring.gpg")],
      [("Types", "deb-src"), ("URIs", "http://mirror.example/security"), ("Suites", "bookworm-security"),
       ("Components", "main contrib"), ("Signed-By", "\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n abc")],
      [("Enabled", "no"), ("Types", "deb-src"), ("URIs", "http://off.example/"), ("Suites", "stable"),
       ("Components", "main")]]),
    ("one-line entries, with and without options, become stanzas; comments and deb-src lines add nothing",
     "# the main mirror\ndeb [ arch=amd64 signed-by=/k.gpg ] http://m.example/debian bookworm main contrib # old\n"
     "deb-src http://m.example/debian bookworm main\n#deb http://gone.example/ bullseye main\n"
     "deb http://m.example/security bookworm-security main\n",
     {"flat.list": "deb [signed-by=/k2.gpg trusted=yes] http://flat.example/ ./\n"},
     [[("Types", "deb-src"), ("URIs", "http://m.example/debian"), ("Suites", "bookworm"),
       ("Components", "main contrib"), ("Signed-By", "/k.gpg")],
      [("Types", "deb-src"), ("URIs", "http://m.example/security"), ("Suites", "bookworm-security"),
       ("Components", "main")],
      [("Types", "deb-src"), ("URIs", "http://flat.example/"), ("Suites", "./"), ("Signed-By", "/k2.gpg"),
       ("Trusted", "yes")]]),
    ("no sources at all give nothing",
     None, {"notes.txt": "deb http://not.a.list/ stable main\n"}, []),
]


class DebSrcSourcesTest(unittest.TestCase):
    def test_cases(self):
        for what, main_list, parts, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="deb-src-test-") as folder:
                list_file = os.path.join(folder, "sources.list")
                if main_list is not None:
                    with open(list_file, "w") as out:
                        out.write(main_list)
                parts_dir = os.path.join(folder, "sources.list.d")
                os.mkdir(parts_dir)
                for name, text in parts.items():
                    with open(os.path.join(parts_dir, name), "w") as out:
                        out.write(text)
                run = subprocess.run([SCRIPT, list_file, parts_dir], capture_output=True, text=True, timeout=30)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(stanzas(run.stdout), expected)


if __name__ == "__main__":
    unittest.main()
