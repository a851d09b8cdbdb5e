// The small dialog that gives a device its own name: one line, prefilled with the name it has, Aceptar and
// Cancelar. What it names is told above the line, so the user sees which device they are naming.
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

class OwnNameDialog : public QDialog {
    Q_OBJECT

public:
    // device: the device as the row shows it ("impresora, 192.168.1.20, 00-1A-2B-3C-4D-5E"); ownName: its own name.
    OwnNameDialog(const QString& device, const QString& ownName, QWidget* parent = nullptr);

    // The own name to keep, cleaned; empty removes it.
    QString OwnName() const;

    QLabel* Device = nullptr;
    QLineEdit* Line = nullptr;
    QPushButton* Aceptar = nullptr;
    QPushButton* Cancelar = nullptr;
};
