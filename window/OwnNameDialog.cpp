#include "window/OwnNameDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "window/OwnName.h"

OwnNameDialog::OwnNameDialog(const QString& device, const QString& ownName, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nombre propio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Device = new QLabel(QStringLiteral("Nombre propio de %1; vacío para quitarlo:").arg(device), this);
    // The device's name came from the network: plain text, whatever markup it holds.
    Device->setTextFormat(Qt::PlainText);
    Line = new QLineEdit(ownName, this);
    Line->setMaxLength(MaxOwnName);
    Line->selectAll();
    Device->setBuddy(Line);
    Line->setAccessibleName(QStringLiteral("Nombre propio"));
    Line->setAccessibleDescription(Device->text());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // In the program's own words, whatever Qt texts are installed.
    Aceptar = buttons->button(QDialogButtonBox::Ok);
    Aceptar->setText(QStringLiteral("Aceptar"));
    Cancelar = buttons->button(QDialogButtonBox::Cancel);
    Cancelar->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Device);
    layout->addWidget(Line);
    layout->addWidget(buttons);
    // Wide enough for a whole name of the longest kind without scrolling the line.
    Line->setMinimumWidth(Line->fontMetrics().averageCharWidth() * 40);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString OwnNameDialog::OwnName() const
{
    return CleanOwnName(Line->text());
}
