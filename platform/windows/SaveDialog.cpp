#include "platform/windows/SaveDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include <QDir>
#include <QWidget>

#include "platform/windows/SaveDialogFilter.h"

namespace platform::win {

QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)
{
    const SaveDialogFilter types = SaveDialogFilterOf(filter);
    // Room for the longest path Windows' own calls take; the suggestion is where the dialog opens.
    std::vector<wchar_t> file(32768, L'\0');
    const QString start = QDir::toNativeSeparators(suggested).left(static_cast<qsizetype>(file.size()) - 1);
    start.toWCharArray(file.data());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    // Modal to the window that asked: its top-level window owns the dialog.
    dialog.hwndOwner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    dialog.lpstrFilter = reinterpret_cast<LPCWSTR>(types.Pairs.c_str());
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    const std::u16string caption = title.toStdU16String();
    dialog.lpstrTitle = reinterpret_cast<LPCWSTR>(caption.c_str());
    dialog.lpstrDefExt = types.Extension.empty() ? nullptr : reinterpret_cast<LPCWSTR>(types.Extension.c_str());
    // The program's working folder stays where it was; the folder must exist; a file there is replaced only after
    // the user says so.
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!::GetSaveFileNameW(&dialog))
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(file.data()));
}

}  // namespace platform::win
