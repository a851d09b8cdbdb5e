#!/usr/bin/python3
"""Writes NameTables.cpp, the character tables of the shown-name rule, from the Unicode Character Database files
of Debian's unicode-data package, so both OS builds follow one maintained source of one version; and, in a file of
its own, PrototypeTable.cpp, the look-alike table from Unicode's confusables (UTS #39) as Debian's
python3-confusable-homoglyphs ships them: only the window compares names, so a program that only shows them (the
command line's) links that table's object neither.

    name_tables.py UCD_FOLDER CONFUSABLES_JSON OUTPUT.cpp PROTOTYPES.cpp

Tables:
  hidden      general categories Cc, Cf, Zl, Zp; Default_Ignorable_Code_Point; and the characters that draw
              nothing though they are letters or symbols: those whose name's last word is FILLER or BLANK,
              punctuation aside (a gap filler draws a mark), e.g. U+2800 BRAILLE PATTERN BLANK
  pictographs Extended_Pictographic (emoji/emoji-data.txt)
  modifiers   Emoji_Modifier (skin tones), which may stand between a pictograph and its joiner
  indic       letters and marks (L*, M*) of the Indic scripts that spell with the zero-width (non-)joiner, with
              their script
  prototypes  each confusable character's prototype, the text UTS #39's skeleton puts in its place
  blanks      what reads as a blank: White_Space (PropList.txt) and the fillers above that draw nothing
"""

import collections
import json
import os
import sys

# A table's entry for c: the range that holds it, or for a table of single characters the one that is c.
FIND = """
template <typename Range, std::size_t N>
const Range* Find(const Range (&table)[N], char32_t c)
{
    const Range* end = table + N;
    const Range* at = std::upper_bound(table, end, c, [](char32_t value, const Range& range) {
        return value < range.First;
    });
    if (at == table)
        return nullptr;
    --at;
    if constexpr (requires { at->Last; })
        return c <= at->Last ? at : nullptr;
    else
        return c == at->First ? at : nullptr;
}
"""

INDIC = ["Devanagari", "Bengali", "Gurmukhi", "Gujarati", "Oriya", "Tamil", "Telugu", "Kannada", "Malayalam",
         "Sinhala"]


def property_lines(path):
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [field.strip() for field in line.split(";")]
            first, _, last = fields[0].partition("..")
            yield int(first, 16), int(last or first, 16), fields[1]


def unicode_data(path):
    """(code point, name, category) for every assigned code point, ranges expanded."""
    start = None
    with open(path, encoding="utf-8") as source:
        for line in source:
            fields = line.rstrip("\n").split(";")
            code, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                start = code
                continue
            if name.endswith(", Last>"):
                for c in range(start, code + 1):
                    yield c, name, category
                continue
            yield code, name, category


def confusable_prototypes(path):
    """{code point: prototype} from the confusables JSON. It keeps each line of confusables.txt ("source ; prototype")
    both ways, so every class of look-alikes is a star around its prototype: the one member linked to all others, or
    of two members the longer (a prototype may be several characters, a source never is). Of two single characters
    either does, as both then map to one text. Right-to-left members come wrapped in left-to-right marks, which are
    not part of them."""
    with open(path, encoding="utf-8") as source:
        data = json.load(source)
    links = collections.defaultdict(set)
    for key, entries in data.items():
        for entry in entries:
            a, b = key.strip("\u200e\u200f"), entry["c"].strip("\u200e\u200f")
            if a and b and a != b:
                links[a].add(b)
                links[b].add(a)
    prototypes, seen = {}, set()
    for start in sorted(links):
        if start in seen:
            continue
        members, stack = [], [start]
        seen.add(start)
        while stack:
            member = stack.pop()
            members.append(member)
            for other in links[member] - seen:
                seen.add(other)
                stack.append(other)
        hubs = [m for m in members if len(links[m]) == len(members) - 1]
        if len(members) == 2:
            hub = max(sorted(members), key=len)
        elif len(hubs) == 1:
            hub = hubs[0]
        else:
            raise SystemExit(f"{path}: a class of look-alikes without one prototype: {members}")
        for member in members:
            if member != hub and len(member) == 1:
                prototypes[ord(member)] = hub
    return prototypes


def escaped(text):
    """text as the inside of a C++ U"" literal, every character escaped."""
    return "".join(f"\\U{ord(c):08X}" for c in text)


def ranges(points):
    out = []
    for c in sorted(set(points)):
        if out and out[-1][1] == c - 1:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def main():
    folder, confusables, output, prototypes_output = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    categories = {}
    hidden, fillers = set(), set()
    for code, name, category in unicode_data(os.path.join(folder, "UnicodeData.txt")):
        categories[code] = category
        words = name.split()
        if category in ("Cc", "Cf", "Zl", "Zp"):
            hidden.add(code)
        elif words and words[-1] in ("FILLER", "BLANK") and not category.startswith("P"):
            fillers.add(code)
    hidden |= fillers
    blanks = set(fillers)
    for first, last, prop in property_lines(os.path.join(folder, "PropList.txt")):
        if prop == "White_Space":
            blanks.update(range(first, last + 1))
    for first, last, prop in property_lines(os.path.join(folder, "DerivedCoreProperties.txt")):
        if prop == "Default_Ignorable_Code_Point":
            hidden.update(range(first, last + 1))
    pictographs, modifiers = set(), set()
    for first, last, prop in property_lines(os.path.join(folder, "emoji", "emoji-data.txt")):
        if prop == "Extended_Pictographic":
            pictographs.update(range(first, last + 1))
        elif prop == "Emoji_Modifier":
            modifiers.update(range(first, last + 1))
    indic = {}
    for first, last, script in property_lines(os.path.join(folder, "Scripts.txt")):
        if script in INDIC:
            for c in range(first, last + 1):
                if categories.get(c, "Cn")[0] in "LM":
                    indic[c] = INDIC.index(script) + 1
    version = "unknown"
    with open(os.path.join(folder, "DerivedCoreProperties.txt"), encoding="utf-8") as source:
        first_line = source.readline().strip()
        if first_line.startswith("# DerivedCoreProperties-"):
            version = first_line[len("# DerivedCoreProperties-"):].removesuffix(".txt")

    def table(name, points):
        rows = ",\n".join(f"    {{0x{a:X}, 0x{b:X}}}" for a, b in ranges(points))
        return f"const CodeRange {name}[] = {{\n{rows}\n}};\n"

    indic_rows = []
    for script in range(1, len(INDIC) + 1):
        for a, b in ranges(c for c, s in indic.items() if s == script):
            indic_rows.append((a, b, script))
    indic_rows.sort()
    indic_text = ",\n".join(f"    {{0x{a:X}, 0x{b:X}, {s}}}" for a, b, s in indic_rows)
    prototype_text = ",\n".join(f"    {{0x{c:X}, U\"{escaped(prototype)}\"}}"
                                 for c, prototype in sorted(confusable_prototypes(confusables).items()))
    text = f"""// Generated by name_tables.py from the Unicode Character Database {version}; do not edit.
#include "namerules/NameTables.h"

#include <algorithm>
#include <iterator>

namespace namerules {{

namespace {{

struct CodeRange {{
    char32_t First;
    char32_t Last;
}};

struct ScriptRange {{
    char32_t First;
    char32_t Last;
    int Script;
}};

{table("Hidden", hidden)}
{table("Pictographs", pictographs)}
{table("Modifiers", modifiers)}
{table("Blanks", blanks)}
const ScriptRange Indic[] = {{
{indic_text}
}};

{FIND}
}}  // namespace

bool IsHiddenCharacter(char32_t c)
{{
    return Find(Hidden, c) != nullptr;
}}

bool IsExtendedPictographic(char32_t c)
{{
    return Find(Pictographs, c) != nullptr;
}}

bool IsEmojiModifier(char32_t c)
{{
    return Find(Modifiers, c) != nullptr;
}}

int IndicScriptOf(char32_t c)
{{
    const ScriptRange* range = Find(Indic, c);
    return range ? range->Script : 0;
}}

bool IsBlankCharacter(char32_t c)
{{
    return Find(Blanks, c) != nullptr;
}}

}}  // namespace namerules
"""
    prototypes_text = f"""// Generated by name_tables.py from Unicode's confusables; do not edit.
#include "namerules/NameTables.h"

#include <algorithm>
#include <iterator>

namespace namerules {{

namespace {{

struct Prototype {{
    char32_t First;  // one character, found as a range of one
    const char32_t* Text;
}};

const Prototype Prototypes[] = {{
{prototype_text}
}};
{FIND}
}}  // namespace

std::u32string_view PrototypeOf(char32_t c)
{{
    const Prototype* prototype = Find(Prototypes, c);
    return prototype ? std::u32string_view(prototype->Text) : std::u32string_view();
}}

}}  // namespace namerules
"""
    for path, content in ((output, text), (prototypes_output, prototypes_text)):
        with open(path + ".tmp", "w", encoding="utf-8") as target:
            target.write(content)
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
