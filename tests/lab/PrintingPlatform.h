// The real platform of an OS for drivers that run the window in a lab: nobody is there to close a message box or
// look at an opened file, so each is printed instead.
#pragma once

#include <cstdio>

#include <QString>

template <class Os>
class PrintingPlatform : public Os {
public:
    void ShowMessage(QWidget*, const QString& text, const QString& title) override
    {
        QString oneLine = text;
        oneLine.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
        std::printf("MESSAGE %s|%s\n", title.toUtf8().constData(), oneLine.toUtf8().constData());
        std::fflush(stdout);
    }

    bool OpenDocument(const QString& path, const QString&) override
    {
        std::printf("OPEN %s\n", path.toUtf8().constData());
        std::fflush(stdout);
        return true;
    }
};
