// What Windows' save dialog takes for the file types a caller names as Qt does ("Valores separados (*.csv)").
#pragma once

#include <string>

#include <QString>

namespace platform::win {

struct SaveDialogFilter {
    std::u16string Pairs;      // "Valores separados (*.csv)\0*.csv\0" then the list's closing "\0"
    std::u16string Extension;  // "csv": added to a name typed without one; empty for none
};

// filter: "Description (*.ext *.other)", or several of them joined by ";;". A description without patterns in
// brackets stands for every file.
SaveDialogFilter SaveDialogFilterOf(const QString& filter);

}  // namespace platform::win
