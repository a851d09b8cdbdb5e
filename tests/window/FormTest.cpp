// The window as it opens: every control's place, caption, colours, state, stacking and focus order, and the pictures.
#include <QBitmap>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QScreen>

#include "WindowTest.h"
#include "window/NarrowFont.h"

namespace {

enum class Kind { List, PictureButton, Frame, Option, Line, Image, Label };

struct Control {
    const char* name;
    Kind kind;
    int left, top, width, height;  // twips; a line's two end points
    const char* caption;
    std::optional<QRgb> back;  // set and opaque when given
    std::optional<QRgb> text;
    bool visible;
    bool enabled;
};

constexpr QRgb Grey = 0xE0E0E0;

const Control Controls[] = {
    {"ListMAC", Kind::List, 2925, 1200, 1605, 1815, nullptr, Grey, {}, true, true},
    {"ListMACH", Kind::List, 75, 1200, 1545, 1815, nullptr, Grey, {}, true, true},
    {"cmdCopiar", Kind::PictureButton, 4725, 1690, 690, 615, "", {}, {}, true, false},
    {"Command1", Kind::PictureButton, 4725, 2400, 690, 615, "", {}, {}, true, true},
    {"Frame1", Kind::Frame, 3525, 75, 1815, 690, nullptr, 0x000000, {}, true, true},
    {"opc_ap", Kind::Option, 75, 375, 1590, 240, "PC's  y AP's", 0x000000, 0x00FF00, true, true},
    {"opc_pc", Kind::Option, 75, 75, 1590, 240, "PC's  conectadas.", 0x000000, 0x00FF00, true, true},
    {"ListPC", Kind::List, 300, 4650, 2205, 255, nullptr, {}, {}, false, true},
    {"ListIP", Kind::List, 1620, 1200, 1305, 1815, nullptr, Grey, {}, true, true},
    {"cmdMac", Kind::PictureButton, 4725, 1000, 690, 615, "", {}, {}, true, true},
    {"Line4", Kind::Line, 5335, 75, 5335, 760, nullptr, 0x404040, {}, true, true},
    {"Line3", Kind::Line, 3510, 760, 5325, 760, nullptr, 0x404040, {}, true, true},
    {"Line2", Kind::Line, 3510, 60, 3510, 750, nullptr, 0xFFFFFF, {}, true, true},
    {"Line1", Kind::Line, 3510, 60, 5325, 60, nullptr, 0xFFFFFF, {}, true, true},
    {"bpara", Kind::Image, 1500, 4500, 480, 480, nullptr, {}, {}, true, true},
    {"bbusca", Kind::Image, 825, 4500, 480, 480, nullptr, {}, {}, true, true},
    {"lblIP", Kind::Label, 1875, 150, 1440, 240, "192.168.1.198", {}, 0x000000, false, true},
    {"hPc", Kind::Label, 495, 1000, 705, 195, " Maquina ", {}, {}, true, true},
    {"hIp", Kind::Label, 2152, 1000, 240, 195, " IP ", {}, {}, true, true},
    {"hMac", Kind::Label, 3510, 1000, 435, 195, " MAC ", {}, {}, true, true},
    {"xheader", Kind::Image, 90, 975, 4440, 255, nullptr, {}, {}, true, true},
    {"Label2", Kind::Label, 0, 930, 5580, 2265, "", 0x4394C8, {}, true, true},
};

// Edges at the screen's resolution, 15 twips a pixel at 96 dpi.
int Px(double twips, int dpi)
{
    return qRound(twips * dpi / 1440);
}

class Form : public WindowTest {
protected:
    QWidget* Find(const char* name) { return window->findChild<QWidget*>(QString::fromLatin1(name)); }

    QRect Expected(const Control& c)
    {
        const int dx = window->logicalDpiX(), dy = window->logicalDpiY();
        if (c.kind == Kind::Line)
            return QRect(QPoint(Px(c.left, dx), Px(c.top, dy)), QPoint(Px(c.width, dx), Px(c.height, dy)));
        return QRect(QPoint(Px(c.left, dx), Px(c.top, dy)),
                     QPoint(Px(c.left + c.width, dx) - 1, Px(c.top + c.height, dy) - 1));
    }

    // Position among its siblings, bottom first: a later sibling is drawn over an earlier one.
    int Stack(const char* name)
    {
        QWidget* w = Find(name);
        return static_cast<int>(w->parentWidget()->children().indexOf(w));
    }
};

TEST_F(Form, EveryControlHasItsPlaceCaptionColoursAndState)
{
    for (const Control& c : Controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = Find(c.name);
        ASSERT_NE(w, nullptr);
        switch (c.kind) {
        case Kind::List: EXPECT_TRUE(w->inherits("QListWidget")); break;
        case Kind::PictureButton: EXPECT_TRUE(w->inherits("QPushButton")); break;
        case Kind::Frame: EXPECT_TRUE(w->inherits("QFrame")); break;
        case Kind::Option: EXPECT_TRUE(w->inherits("QRadioButton")); break;
        case Kind::Image: EXPECT_FALSE(qobject_cast<QLabel*>(w)->pixmap().isNull()); break;
        case Kind::Label:
        case Kind::Line: break;
        }
        EXPECT_EQ(w->geometry(), Expected(c));
        EXPECT_EQ(w->parentWidget(), c.kind == Kind::Option ? static_cast<QWidget*>(window->Frame1) : window.get());
        if (c.caption) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_EQ(label->text().toStdString(), c.caption);
            }
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_EQ(button->text().toStdString(), c.caption);
            }
        }
        if (c.back) {
            EXPECT_TRUE(w->autoFillBackground() || c.kind == Kind::List);
            const auto role = c.kind == Kind::List ? QPalette::Base : QPalette::Window;
            EXPECT_EQ(w->palette().color(role).rgb() & 0xFFFFFF, *c.back);
        } else if (c.kind == Kind::Label) {
            EXPECT_FALSE(w->autoFillBackground());  // transparent
        }
        if (c.text) {
            EXPECT_EQ(w->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, *c.text);
        }
        EXPECT_EQ(!w->isHidden(), c.visible);
        EXPECT_EQ(w->isEnabled(), c.enabled);
    }
}

TEST_F(Form, WindowIsAFixedDialogWithTheCloseBoxOnly)
{
    EXPECT_EQ(window->windowTitle().toStdString(), "  Buscador de IP's  y  Mac's");
    const int dx = window->logicalDpiX(), dy = window->logicalDpiY();
    // Designed client area; its outer height of 3630 twips keeps 480 for the title bar and borders.
    EXPECT_EQ(window->size(), QSize(Px(5550, dx), Px(3150, dy)));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(window->palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xD3D8DCu);
    EXPECT_TRUE(window->autoFillBackground());
    const QList<QSize> iconSizes = window->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));

    window->show();
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - screen.center().y()), 1);
}

TEST_F(Form, DrawnControlsStackCaptionsOverTheStripOverThePanelAndWindowsOverAll)
{
    for (const char* caption : {"hPc", "hIp", "hMac"})
        EXPECT_GT(Stack(caption), Stack("xheader")) << caption;
    EXPECT_GT(Stack("xheader"), Stack("Label2"));
    EXPECT_GT(Stack("Label2"), Stack("fondo"));  // the window's own picture is under everything
    for (const char* child : {"ListMAC", "ListMACH", "ListIP", "cmdMac", "cmdCopiar", "Command1", "Frame1"})
        for (const char* drawn : {"hPc", "hIp", "hMac", "xheader", "Label2", "lblIP", "Line1", "Line4"})
            EXPECT_GT(Stack(child), Stack(drawn)) << child << " over " << drawn;
}

TEST_F(Form, FocusGoesInTheDesignedOrderStartingAtTheScanButton)
{
    std::vector<std::string> order;
    QWidget* w = window->cmdMac;
    do {
        if (w->focusPolicy() & Qt::TabFocus && !w->isHidden())
            order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != window->cmdMac);
    EXPECT_EQ(order, (std::vector<std::string>{"cmdMac", "ListIP", "opc_pc", "opc_ap", "Command1", "cmdCopiar",
                                               "ListMACH", "ListMAC"}));
    window->show();
    EXPECT_EQ(window->focusWidget(), window->cmdMac);
}

TEST_F(Form, LoadingGivesTheScanButtonTheSearchPictureItselfAndOpensInTheNeighbourhoodMode)
{
    EXPECT_TRUE(ShowsSearchFace());
    EXPECT_NE(window->bbuscaPicture.cacheKey(), window->bparaPicture.cacheKey());
    // A copy with the same looks is not the face: identity decides.
    const QIcon lookalike(window->bbuscaPicture.pixmap(32, 32));
    window->cmdMac->setIcon(lookalike);
    EXPECT_FALSE(ShowsSearchFace());
    EXPECT_TRUE(window->opc_pc->isChecked());
    EXPECT_FALSE(window->opc_ap->isChecked());
    EXPECT_FALSE(window->TimerShow->Enabled());
}

TEST_F(Form, OptionsFormOneExclusiveGroup)
{
    window->opc_ap->click();
    EXPECT_TRUE(window->opc_ap->isChecked());
    EXPECT_FALSE(window->opc_pc->isChecked());
    window->opc_pc->click();
    EXPECT_FALSE(window->opc_ap->isChecked());
}

TEST_F(Form, PicturesHaveTheirSizesAndThePointerItsHotSpot)
{
    for (const QIcon& face : {window->bbuscaPicture, window->bparaPicture, window->Command1->icon(),
                              window->cmdCopiar->icon()})
        EXPECT_TRUE(face.availableSizes().contains(QSize(32, 32)) || face.pixmap(32, 32).size() == QSize(32, 32));
    EXPECT_EQ(window->findChild<QLabel*>("fondo")->pixmap().size(), QSize(153, 66));
    EXPECT_EQ(window->findChild<QLabel*>("fondo")->pos(), QPoint(0, 0));
    EXPECT_EQ(window->xheader->pixmap().size(), QSize(123, 17));
    EXPECT_TRUE(window->xheader->hasScaledContents());
    for (QPushButton* button : {window->cmdMac, window->cmdCopiar, window->Command1}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QCursor pointer = button->cursor();
        EXPECT_EQ(pointer.hotSpot(), QPoint(7, 1));
        const QBitmap bits = pointer.bitmap();
        const QBitmap mask = pointer.mask();
        ASSERT_EQ(bits.size(), QSize(32, 32));
        // Mask black where the pointer is drawn; bitmap black where it is black: a white tip in a black outline.
        const QImage b = bits.toImage(), m = mask.toImage();
        EXPECT_EQ(QColor(m.pixel(7, 1)), QColor(Qt::black));
        EXPECT_EQ(QColor(m.pixel(31, 31)), QColor(Qt::white));
        EXPECT_EQ(QColor(b.pixel(7, 1)), QColor(Qt::white));
        EXPECT_EQ(QColor(b.pixel(5, 1)), QColor(Qt::black));
    }
}

TEST_F(Form, AddressLabelUsesABoldSerifFace)
{
    const QFont font = window->lblIP->font();
    EXPECT_EQ(font.family().toStdString(), "Times New Roman");
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
    EXPECT_TRUE(font.bold());
    const std::string used = QFontInfo(font).family().toStdString();
    EXPECT_TRUE(used == "Times New Roman" || used == "Liberation Serif") << used;
}

// The columns take the dialog font's narrow cut; where the system has none, the dialog font drawn narrower still
// fits a full MAC where the plain one would not.
TEST(NarrowFont, TheNarrowCutWhereItExistsElseTheBaseDrawnNarrower)
{
    QFont base;
    base.setFamilies({QStringLiteral("Liberation Sans")});
    base.setPointSizeF(8);
    const QString mac = QStringLiteral("02-13-00-00-05-01");

    const QFont cut = NarrowFont({QStringLiteral("Liberation Sans Narrow")}, base);
    EXPECT_EQ(QFontInfo(cut).family().toStdString(), "Liberation Sans Narrow");
    EXPECT_DOUBLE_EQ(cut.pointSizeF(), 8);

    const QFont drawnNarrower = NarrowFont({QStringLiteral("No Such Narrow Font")}, base);
    EXPECT_EQ(QFontInfo(drawnNarrower).family().toStdString(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(drawnNarrower.pointSizeF(), 8);
    const double plainWidth = QFontMetricsF(base).horizontalAdvance(mac);
    const double narrowerWidth = QFontMetricsF(drawnNarrower).horizontalAdvance(mac);
    EXPECT_LT(narrowerWidth, plainWidth * 0.9) << narrowerWidth << " against " << plainWidth;
    EXPECT_NEAR(narrowerWidth, QFontMetricsF(cut).horizontalAdvance(mac), plainWidth * 0.06);
}

}  // namespace
