// Every caption fits its control, and a full address or MAC fits its column beside the scroll bar. ctest runs this
// suite at 96 dpi, at 144 dpi and at 150 % scaling; each text is measured with its control's font against the
// rectangle it is drawn in.
#include <QApplication>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyleOptionButton>

#include "WindowTest.h"

namespace {

class Fit : public WindowTest {
protected:
    Fit()
    {
        window->show();
        RecordProperty("logicalDpi", window->logicalDpiX());
        RecordProperty("devicePixelRatio", QString::number(window->devicePixelRatioF()).toStdString());
    }

    // The text's ink, drawn from the rectangle's top-left as a left-aligned caption is, stays inside it.
    static void ExpectInside(const QWidget* control, const QString& text, const QRect& drawnIn)
    {
        SCOPED_TRACE(control->objectName().toStdString() + " \"" + text.toStdString() + "\" at " +
                     std::to_string(control->logicalDpiX()) + " dpi");
        const QFontMetricsF metrics(control->font(), control);
        const QRectF ink = metrics.tightBoundingRect(text);
        EXPECT_GE(ink.left(), 0.0);
        EXPECT_LE(ink.right(), drawnIn.width()) << "clipped by " << ink.right() - drawnIn.width() << " px";
        EXPECT_LE(metrics.height(), drawnIn.height());
    }
};

TEST_F(Fit, EveryCaptionFitsItsControl)
{
    for (QLabel* label : {window->hPc, window->hIp, window->hMac, window->lblIP})
        ExpectInside(label, label->text(), label->contentsRect());
    // The address label shows every address the sweep probes; the widest has twelve digits.
    ExpectInside(window->lblIP, QStringLiteral("255.255.255.255"), window->lblIP->contentsRect());

    for (QRadioButton* option : {window->opc_pc, window->opc_ap}) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        ExpectInside(option, option->text(),
                     option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option));
    }
}

TEST_F(Fit, AFullAddressAndMacFitTheirColumnsBesideTheScrollBar)
{
    const QString widestAddress = QStringLiteral("255.255.255.255");
    const QString macs[] = {QStringLiteral("02-13-00-00-05-01"), QStringLiteral("00-1A-2B-3C-4D-5E"),
                            QStringLiteral("88-88-88-88-88-88"), QStringLiteral("B8-27-EB-12-34-56")};
    for (int row = 0; row < 20; ++row) {
        window->ListMACH->addItem(QStringLiteral("host"));
        window->ListIP->addItem(widestAddress);
        window->ListMAC->addItem(macs[row % std::size(macs)]);
    }
    QApplication::processEvents();
    for (QListWidget* list : {window->ListIP, window->ListMAC}) {
        ASSERT_TRUE(list->verticalScrollBar()->isVisible()) << list->objectName().toStdString();
        // A row's text keeps this margin from each side of the list.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const QRect text = list->viewport()->rect().adjusted(margin, 0, -margin, 0);
        ASSERT_GT(text.height(), 0);
        for (int row = 0; row < 4; ++row)
            ExpectInside(list, list->item(row)->text(), QRect(0, 0, text.width(), text.height()));
    }
}

}  // namespace
