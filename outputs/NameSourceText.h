// Where a row's name came from, as the user reads it: in a row's hover and in the spreadsheet file's column.
#pragma once

#include <QString>

#include "platform/NameSource.h"

QString NameSourceText(platform::NameSource source);
