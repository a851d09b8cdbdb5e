#!/usr/bin/python3
"""Writes TerminalWidthTables.cpp, how many columns of a terminal each character takes, from the Unicode Character
Database files of Debian's unicode-data package, so the table the command line prints lines up the same on every OS
build (Windows has no wcwidth, and glibc's follows the locale the program happens to run in).

    terminal_width.py UCD_FOLDER OUTPUT.cpp

Ranges:
  wide   East_Asian_Width W or F (EastAsianWidth.txt): two columns
  zero   general categories Mn, Me (marks drawn over the character before) and the Hangul medial and final jamo
         (U+1160..U+11FF, drawn into the syllable they follow): no column of their own
"""

import os
import sys


def ranges(code_points):
    out = []
    for c in sorted(code_points):
        if out and out[-1][1] == c - 1:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def wide(folder):
    found = set()
    with open(os.path.join(folder, "EastAsianWidth.txt"), encoding="utf-8") as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            span, width = (field.strip() for field in line.split(";"))
            first, _, last = span.partition("..")
            if width in ("W", "F"):
                found.update(range(int(first, 16), int(last or first, 16) + 1))
    return found


def zero(folder):
    found = set(range(0x1160, 0x1200))
    start = None
    with open(os.path.join(folder, "UnicodeData.txt"), encoding="utf-8") as source:
        for line in source:
            fields = line.split(";")
            code, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                start = code
                continue
            first = start if name.endswith(", Last>") else code
            if category in ("Mn", "Me"):
                found.update(range(first, code + 1))
    return found


def table(name, spans):
    rows = ",\n".join("    {0x%X, 0x%X}" % (first, last) for first, last in spans)
    return "const Span %s[] = {\n%s,\n};\n" % (name, rows)


def main():
    folder, output = sys.argv[1], sys.argv[2]
    text = ("// Written by outputs/terminal_width.py from the Unicode Character Database: do not edit.\n"
            "#include \"outputs/TerminalWidth.h\"\n\n"
            "#include <algorithm>\n#include <iterator>\n\n"
            "namespace outputs {\n\nnamespace {\n\n"
            "struct Span {\n    char32_t First;\n    char32_t Last;\n};\n\n"
            + table("Wide", ranges(wide(folder))) + "\n"
            + table("Zero", ranges(zero(folder))) + "\n"
            "template <std::size_t N>\n"
            "bool In(const Span (&spans)[N], char32_t c)\n{\n"
            "    const auto after = std::upper_bound(std::begin(spans), std::end(spans), c,\n"
            "                                        [](char32_t value, const Span& span) { return value < span.First; });\n"
            "    return after != std::begin(spans) && c <= std::prev(after)->Last;\n}\n\n"
            "}  // namespace\n\n"
            "int TerminalWidth(char32_t c)\n{\n"
            "    if (In(Zero, c))\n        return 0;\n"
            "    return In(Wide, c) ? 2 : 1;\n}\n\n"
            "}  // namespace outputs\n")
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
