// Installs qtbase_es.qm: the copy the program carries where it has one (Windows), else Qt's translations folder.
#include "app/SpanishQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadSpanishQtTexts(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    const auto load = [&](const QString& folder) {
        return translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    };
    if (!load(QStringLiteral(":/translations")) && !load(QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
