// The command line's save dialog: it has no window to ask in, so no file is ever chosen.
#include "platform/windows/SaveDialog.h"

namespace platform::win {

QString ChooseFileToSave(QWidget*, const QString&, const QString&, const QString&)
{
    return {};
}

}  // namespace platform::win
