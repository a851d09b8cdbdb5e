// Start-up: Qt's own buttons read in Spanish (the runtime folder's tests are the Linux room's).
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/SpanishQtTexts.h"
#include "platform/CrashExit.h"
#include "platform/RuntimeFolder.h"

namespace {

TEST(SpanishQtTexts, StandardButtonsReadInSpanish)
{
    ASSERT_TRUE(LoadSpanishQtTexts(*QCoreApplication::instance()))
        << "qtbase_es.qm missing: install qt6-translations-l10n";
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("Aceptar"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
}

}  // namespace

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ProvideRuntimeFolder();  // the build lists these tests: no warning in its output
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
