// The answers Debian's wsdd 0.7.0 gave in a namespace lab (tests/wsd/captured), read as the tests need them, and
// the pieces their hostile variants are made of.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace wsd_test {

// Captured with probe, resolve and get ids ...a1, ...b2 and ...c3; the responders were 198.18.45.21 ("WinBox",
// workgroup LabGroup, case kept) and 198.18.45.22 ("Member-PC" in domain corp.example, lower-cased by wsdd).
inline const std::string ProbeId = "urn:uuid:00000000-0000-0000-0000-0000000000a1";
inline const std::string ResolveId = "urn:uuid:00000000-0000-0000-0000-0000000000b2";
inline const std::string GetId = "urn:uuid:00000000-0000-0000-0000-0000000000c3";

inline std::string Captured(const std::string& file)
{
    std::ifstream in(std::string(WSD_CAPTURED_DIR) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// depth empty elements, each inside the one before.
inline std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    return text;
}

inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace wsd_test
