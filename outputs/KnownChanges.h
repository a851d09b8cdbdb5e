// The memory's changes as the outputs write them: the same texts on the terminal, in the files, the log and the
// known-devices window.
#pragma once

#include "known/Records.h"
#include "outputs/ChangeLog.h"
#include "outputs/ScanDocument.h"

namespace outputs {

// "nuevo", "vuelve", "ausente", "cambia de dirección", "cambia de nombre".
QString ChangeKindText(known::ChangeKind kind);
// started: the start of the scan that told it, from which a returning device's time away is counted.
ChangeRow ChangeRowOf(const known::Change& change, const QDateTime& started);
LoggedChangeRow LoggedChangeRowOf(const known::LoggedChange& change);

}  // namespace outputs
