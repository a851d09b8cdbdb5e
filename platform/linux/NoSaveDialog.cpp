// The command line's save dialog: it has no window to ask in, so no file is ever chosen.
#include "platform/linux/SaveDialog.h"

namespace platform::sys {

QString ChooseFileToSave(QWidget*, const QString&, const QString&, const QString&)
{
    return {};
}

}  // namespace platform::sys
