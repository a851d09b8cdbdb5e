// The help button: opens the help file beside the program, or its pages as HTML, or says what is missing.
#include <utility>

#include <QDir>

#include "lnrc/lnrc.h"
#include "window/HelpPath.h"
#include "outputs/Maker.h"
#include "window/principal.h"

void principal::Command1_Click()
{
    const QString folder = m_os.ProgramFolder();
    const QString helpPath = HelpPath(folder);
    const QString pagesPath = HelpPagesPath(folder);
    const bool helpThere = lnrc::FileExists(helpPath);
    const bool pagesThere = lnrc::FileExists(pagesPath);
    if (!helpThere && !pagesThere) {
        m_os.ShowMessage(this,
                         QStringLiteral("No encuentro el archivo de ayuda!\r\n\r\nDescarge el programa completo de  ") +
                             maker::WebAddress,
                         QStringLiteral("  Falta un archivo"));
        return;
    }
    // Most Linux desktops have no viewer for CHM files; the same pages as HTML open in any web browser.
    if (helpThere && m_os.OpenDocument(helpPath, folder))
        return;
    if (pagesThere && m_os.OpenDocument(pagesPath, folder))
        return;
    QString places;
    for (const auto& [there, path] : {std::pair{helpThere, helpPath}, std::pair{pagesThere, pagesPath}}) {
        if (there)
            places += QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
    }
    m_os.ShowMessage(this,
                     QStringLiteral("No he podido abrir la ayuda con ningún programa. Está en:\r\n") + places +
                         QStringLiteral("\r\n\r\n") + m_os.Advice(platform::AdviceTopic::OpenHelp),
                     QStringLiteral("   Vindra"));
}
