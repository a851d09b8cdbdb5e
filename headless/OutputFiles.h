// The files --salida names, each written whole or not at all.
#pragma once

#include <vector>

#include <QString>

#include "headless/Arguments.h"
#include "outputs/ScanDocument.h"
#include "platform/Platform.h"

namespace headless {

// The bytes of one output: the report (the report button's very bytes for the rows that answered the echo, which are
// the rows the window lists, in the system's encoding and line ends), the spreadsheet file or the JSON document.
QByteArray OutputBytes(Format kind, const outputs::ScanDocument& scan, platform::Platform& os);

// Writes every file, each through a temporary file renamed over the old one once complete, so a file that cannot be
// written keeps what it held. Returns one line per file that could not be written, naming it and why, in Spanish.
std::vector<QString> WriteOutputs(const std::vector<OutputFile>& files, const outputs::ScanDocument& scan,
                                  platform::Platform& os);

}  // namespace headless
