// The window's controls: one table places them all, the rest gives each its kind, caption, colours and picture.
#include "window/principal.h"

#include <QBitmap>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>

#include "window/FormStyle.h"
#include "window/NarrowFont.h"

namespace {

// Positions are in twips, from the top-left of the window's client area or of Frame1 for the two options.
// The order is the stacking order, topmost first; child windows (lists, buttons, the frame) lie above
// everything drawn on the window itself (labels, images, lines), whatever their place in the table.
// Each row reaches its control through the member that holds it, so a misspelt member fails the build rather than a
// lookup by name failing at start.
template <auto Member>
QWidget* ControlOf(principal& form)
{
    return form.*Member;
}

struct Placement {
    const char* name;  // the control's object name
    QWidget* (*control)(principal&);
    bool childWindow;
    int left, top, width, height;  // for a line: its end points x1, y1, x2, y2
    bool line = false;
};

constexpr Placement Places[] = {
    {"ListMAC", &ControlOf<&principal::ListMAC>, true, 2925, 1200, 1605, 1815},
    {"ListMACH", &ControlOf<&principal::ListMACH>, true, 75, 1200, 1545, 1815},
    {"cmdCopiar", &ControlOf<&principal::cmdCopiar>, true, 4725, 1690, 690, 615},
    {"Command1", &ControlOf<&principal::Command1>, true, 4725, 2400, 690, 615},
    {"Frame1", &ControlOf<&principal::Frame1>, true, 3525, 75, 1815, 690},
    {"opc_ap", &ControlOf<&principal::opc_ap>, true, 75, 375, 1590, 240},
    {"opc_pc", &ControlOf<&principal::opc_pc>, true, 75, 75, 1590, 240},
    {"ListPC", &ControlOf<&principal::ListPC>, true, 300, 4650, 2205, 255},
    {"ListIP", &ControlOf<&principal::ListIP>, true, 1620, 1200, 1305, 1815},
    {"cmdMac", &ControlOf<&principal::cmdMac>, true, 4725, 1000, 690, 615},
    {"Line4", &ControlOf<&principal::Line4>, false, 5335, 75, 5335, 760, true},
    {"Line3", &ControlOf<&principal::Line3>, false, 3510, 760, 5325, 760, true},
    {"Line2", &ControlOf<&principal::Line2>, false, 3510, 60, 3510, 750, true},
    {"Line1", &ControlOf<&principal::Line1>, false, 3510, 60, 5325, 60, true},
    {"bpara", &ControlOf<&principal::bpara>, false, 1500, 4500, 480, 480},
    {"bbusca", &ControlOf<&principal::bbusca>, false, 825, 4500, 480, 480},
    {"lblIP", &ControlOf<&principal::lblIP>, false, 1875, 150, 1440, 240},
    {"hPc", &ControlOf<&principal::hPc>, false, 495, 1000, 705, 195},
    {"hIp", &ControlOf<&principal::hIp>, false, 2152, 1000, 240, 195},
    {"hMac", &ControlOf<&principal::hMac>, false, 3510, 1000, 435, 195},
    {"xheader", &ControlOf<&principal::xheader>, false, 90, 975, 4440, 255},
    {"Label2", &ControlOf<&principal::Label2>, false, 0, 930, 5580, 2265},
};

constexpr int ClientWidth = 5550;
constexpr int ClientHeight = 3150;
constexpr int TwipsPerInch = 1440;

// Twips to pixels at the screen's logical resolution (15 twips a pixel at 96 dpi).
int Px(double twips, int dpi)
{
    return qRound(twips * dpi / TwipsPerInch);
}

// Edges are rounded, not sizes, so controls that touch in twips still touch in pixels.
QRect PixelRect(const Placement& p, int dpiX, int dpiY)
{
    if (p.line) {
        const int thickness = std::max(1, qRound(dpiX / 96.0));
        const int x1 = Px(p.left, dpiX), y1 = Px(p.top, dpiY), x2 = Px(p.width, dpiX), y2 = Px(p.height, dpiY);
        return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                     QSize(std::abs(x2 - x1) + thickness, std::abs(y2 - y1) + thickness));
    }
    const int left = Px(p.left, dpiX), top = Px(p.top, dpiY);
    return QRect(left, top, Px(p.left + p.width, dpiX) - left, Px(p.top + p.height, dpiY) - top);
}

void Paint(QWidget* widget, QPalette::ColorRole role, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void PaintBack(QWidget* widget, QColor colour)
{
    Paint(widget, QPalette::Window, colour);
    widget->setAutoFillBackground(true);
}

// A two-colour pointer file: the first image's colour and mask bits, and the hot spot its directory entry holds.
QCursor PointerFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QCursor(Qt::PointingHandCursor);
    const QByteArray data = file.readAll();
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    if (data.size() < 22 || u16(2) != 2 || u16(4) < 1)
        return QCursor(Qt::PointingHandCursor);
    const int width = static_cast<quint8>(data[6]) ? static_cast<quint8>(data[6]) : 256;
    const int height = static_cast<quint8>(data[7]) ? static_cast<quint8>(data[7]) : 256;
    const QPoint hotSpot(u16(10), u16(12));
    const qsizetype image = u32(18);
    const qsizetype stride = ((width + 31) / 32) * 4;
    if (image < 0 || image + 48 > data.size())
        return QCursor(Qt::PointingHandCursor);
    const qsizetype header = u32(image);
    const qsizetype colourBits = image + header + 8;  // after the two palette entries
    const qsizetype maskBits = colourBits + stride * height;
    if (u16(image + 14) != 1 || maskBits + stride * height > data.size())
        return QCursor(Qt::PointingHandCursor);
    const auto dark = [&](int index) {
        const qsizetype entry = image + header + 4 * index;
        return qGray(static_cast<quint8>(data[entry + 2]), static_cast<quint8>(data[entry + 1]),
                     static_cast<quint8>(data[entry])) < 128;
    };
    const auto bit = [&](qsizetype base, int x, int y) {
        const qsizetype row = base + stride * (height - 1 - y);  // rows are stored bottom-up
        return (static_cast<quint8>(data[row + x / 8]) & (0x80 >> (x % 8))) != 0;
    };
    // Qt's pointer bitmaps: black where the pointer is black, and the mask black where it is drawn at all.
    QImage colour(width, height, QImage::Format_RGB32);
    QImage mask(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool shown = !bit(maskBits, x, y);
            const bool black = shown && dark(bit(colourBits, x, y) ? 1 : 0);
            colour.setPixel(x, y, black ? 0xFF000000 : 0xFFFFFFFF);
            mask.setPixel(x, y, shown ? 0xFF000000 : 0xFFFFFFFF);
        }
    return QCursor(QBitmap::fromImage(colour), QBitmap::fromImage(mask), hotSpot.x(), hotSpot.y());
}

QPushButton* PictureButton(QWidget* parent, const QIcon& picture, const QCursor& pointer)
{
    auto* button = new QPushButton(parent);
    // The form's buttons act only when pressed or when they have the focus: no button is the dialog's default.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setIcon(picture);
    button->setIconSize(QSize(32, 32));
    button->setCursor(pointer);
    return button;
}

QLabel* Caption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

void principal::BuildForm()
{
    Q_INIT_RESOURCE(pictures);  // the pictures live in a static library, so their registration is called for

    setWindowTitle(QStringLiteral("  Buscador de IP's  y  Mac's"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/vindra.ico")));
    // A fixed dialog border with the close box only: no minimise, maximise or help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    PaintBack(this, QColor(0xD3, 0xD8, 0xDC));
    // A row's hover text is read also while the user works in another window beside this one; Qt shows the tips of
    // an inactive window only when asked.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The controls were laid out for the small sans-serif dialog font of the system they were designed on; the
    // toolkit's own default here is larger and would clip the captions and the MAC column. Arial's metric twin at
    // 8 points takes its place as the default every control but lblIP inherits; Windows has Arial itself.
    QFont dialogFont;
    dialogFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    dialogFont.setPointSizeF(8);
    setFont(dialogFont);

    bbuscaPicture = QIcon(QStringLiteral(":/pictures/busca.ico"));
    bparaPicture = QIcon(QStringLiteral(":/pictures/para.ico"));
    const QCursor pointer = PointerFromFile(QStringLiteral(":/pictures/puntero.cur"));

    // The window's own picture, at its natural size, under everything else.
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("fondo"));
    background->setPixmap(QPixmap(QStringLiteral(":/pictures/fondo.bmp")));
    background->setGeometry(QRect(QPoint(0, 0), background->pixmap().size()));

    Label2 = new QLabel(this);
    PaintBack(Label2, QColor(0x43, 0x94, 0xC8));

    xheader = new QLabel(this);
    xheader->setPixmap(QPixmap(QStringLiteral(":/pictures/cabecera.gif")));
    xheader->setScaledContents(true);

    hPc = Caption(this, QStringLiteral(" Maquina "));
    hIp = Caption(this, QStringLiteral(" IP "));
    hMac = Caption(this, QStringLiteral(" MAC "));

    lblIP = Caption(this, QStringLiteral("192.168.1.198"));
    // Linux desktops give Times New Roman's metric twin for its name; where no font answers to that name, the twin
    // is asked for by its own.
    QFont serif;
    serif.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    serif.setPointSizeF(9.75);
    serif.setBold(true);
    lblIP->setFont(serif);
    Paint(lblIP, QPalette::WindowText, Qt::black);
    lblIP->hide();

    bbusca = new QLabel(this);
    bbusca->setPixmap(bbuscaPicture.pixmap(32, 32));
    bpara = new QLabel(this);
    bpara->setPixmap(bparaPicture.pixmap(32, 32));

    const QColor lineColours[] = {QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF), QColor(0x40, 0x40, 0x40),
                                  QColor(0x40, 0x40, 0x40)};
    QWidget** lines[] = {&Line1, &Line2, &Line3, &Line4};
    for (int i = 0; i < 4; ++i) {
        *lines[i] = new QWidget(this);
        PaintBack(*lines[i], lineColours[i]);
    }

    const QColor listBack(0xE0, 0xE0, 0xE0);
    // A full MAC or dotted address must fit its column beside the scroll bar that more than nine rows bring: in the
    // dialog font it does not, so the columns take that font's narrow cut at the same size. A Windows without
    // Arial Narrow (it comes with Office) gets Arial drawn narrower by the same ratio.
    const QFont columnFont =
        NarrowFont({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")}, dialogFont);
    for (QListWidget** list : {&ListMAC, &ListMACH, &ListIP}) {
        *list = new QListWidget(this);
        (*list)->setFont(columnFont);
        Paint(*list, QPalette::Base, listBack);
        // A plain list box clips long rows rather than scrolling sideways.
        (*list)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        (*list)->setTextElideMode(Qt::ElideNone);
    }
    ListPC = new QListWidget(this);
    ListPC->hide();

    cmdCopiar = PictureButton(this, QIcon(QPixmap(QStringLiteral(":/pictures/informe.gif"))), pointer);
    cmdCopiar->setEnabled(false);
    Command1 = PictureButton(this, QIcon(QStringLiteral(":/pictures/ayuda.ico")), pointer);
    // Designed with the stop face; loading the window gives it the search face.
    cmdMac = PictureButton(this, bparaPicture, pointer);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::NoFrame);
    PaintBack(Frame1, Qt::black);
    // Two options with one parent form one exclusive group.
    opc_ap = new QRadioButton(QStringLiteral("PC's  y AP's"), Frame1);
    opc_pc = new QRadioButton(QStringLiteral("PC's  conectadas."), Frame1);
    for (QRadioButton* option : {opc_ap, opc_pc}) {
        PaintBack(option, Qt::black);
        Paint(option, QPalette::Button, Qt::black);  // a button fills its background with this role
        Paint(option, QPalette::WindowText, QColor(0x00, 0xFF, 0x00));
    }
    opc_pc->setChecked(true);

    // Made after every control, so the window deletes it after the controls that use it.
    auto* style = new FormStyle;
    style->setParent(this);
    for (QWidget* w : std::initializer_list<QWidget*>{ListMAC, ListMACH, ListIP, opc_ap, opc_pc})
        w->setStyle(style);

    for (const Placement& p : Places)
        p.control(*this)->setObjectName(QString::fromLatin1(p.name));

    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    for (const Placement& p : Places)
        p.control(*this)->setGeometry(PixelRect(p, dpiX, dpiY));
    // Raising from the bottom of the table up leaves its first row on top: drawn controls first, then windows.
    for (bool windows : {false, true})
        for (auto p = std::rbegin(Places); p != std::rend(Places); ++p)
            if (p->childWindow == windows)
                p->control(*this)->raise();

    setFixedSize(Px(ClientWidth, dpiX), Px(ClientHeight, dpiY));

    QWidget* focusOrder[] = {cmdMac, ListIP, opc_pc, opc_ap, Command1, cmdCopiar, ListMACH, ListMAC};
    for (std::size_t i = 0; i + 1 < std::size(focusOrder); ++i)
        setTabOrder(focusOrder[i], focusOrder[i + 1]);
    for (QWidget* w : {static_cast<QWidget*>(ListPC), static_cast<QWidget*>(Frame1)})
        w->setFocusPolicy(Qt::NoFocus);
    cmdMac->setFocus();
}

void principal::Form_Load()
{
    // The outer height includes the title bar and borders, which took 480 twips where the form was designed.
    // Qt sizes the client area and the window manager adds its own frame, so the client keeps that allowance off.
    constexpr int OuterHeight = 3630;
    constexpr int TitleAndBorders = 480;
    setFixedHeight(Px(OuterHeight - TitleAndBorders, logicalDpiY()));
    SetFace(bbuscaPicture);
}
