/*
 * Cleans typed own names for keeping and shapes them for showing.
 */
#include "window/OwnName.h"

#include "namerules/VisibleText.h"

QString CleanOwnName(const QString& typed)
{
    QString name = typed.simplified();
    if (name.size() > MaxOwnName) {
        qsizetype cut = MaxOwnName;
        // With 65 units whose 64th is a high surrogate, only 63 are kept, so no surrogate pair is
        // split.
        if (name[cut - 1].isHighSurrogate())
            --cut;
        name = name.left(cut).trimmed();
    }
    return name;
}

QString ShownOwnName(const QString& ownName)
{
    return namerules::VisibleText(ownName);
}

QString OwnNameLine(const QString& ownName)
{
    const QString shown = ShownOwnName(ownName);
    return shown.isEmpty() ? QString() : QStringLiteral("Nombre propio: ") + shown;
}
