// Qt's Windows platform takes its font engine as a platform argument.
#include "platform/FontRenderer.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void ChooseFontRenderer()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
}

}  // namespace platform
