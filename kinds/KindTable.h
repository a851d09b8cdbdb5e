// The one table of what each signal says a device is, and how strongly. Data, not code paths: a new signal is a
// row, and the rule in DeviceKind.h reads nothing else.
#pragma once

#include <span>
#include <string_view>

#include "kinds/Evidence.h"

namespace kinds {

// The kinds, as the user reads them. Chosen by what the signals can tell apart: a laptop and a desktop announce
// the same services, so both are "ordenador"; a phone and a tablet the same, so they share one kind.
inline constexpr std::string_view Router = "router";
inline constexpr std::string_view AccessPoint = "punto de acceso";
inline constexpr std::string_view Computer = "ordenador";
inline constexpr std::string_view PhoneOrTablet = "teléfono o tableta";
inline constexpr std::string_view Printer = "impresora";
inline constexpr std::string_view Scanner = "escáner";
inline constexpr std::string_view TvOrPlayer = "televisor o reproductor";
inline constexpr std::string_view Speaker = "altavoz";
inline constexpr std::string_view Camera = "cámara";
inline constexpr std::string_view NasOrServer = "NAS o servidor";
inline constexpr std::string_view HomeAutomation = "domótica";
inline constexpr std::string_view Unknown = "desconocido";

struct KindRow {
    Signal Kind;
    std::string_view Value;  // compared exactly (service types and DNS-SD TXT keys in lower case)
    std::string_view Device;
    int Strength;            // 2 (others sometimes announce it too) to 4 (only that kind does)
};

std::span<const KindRow> KindTable();

}  // namespace kinds
