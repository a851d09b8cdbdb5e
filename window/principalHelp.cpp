// The help button: opens the help file beside the program, or says where to get it.
#include "lnrc/lnrc.h"
#include "window/HelpPath.h"
#include "window/Maker.h"
#include "window/principal.h"

void principal::Command1_Click()
{
    const QString folder = m_os.ProgramFolder();
    const QString helpPath = HelpPath(folder);
    if (lnrc::FileExists(helpPath)) {
        m_os.OpenDocument(helpPath, folder);
        return;
    }
    m_os.ShowMessage(this,
                     QStringLiteral("No encuentro el archivo de ayuda!\r\n\r\nDescarge el programa completo de  ") +
                         maker::WebAddress,
                     QStringLiteral("  Falta un archivo"));
}
