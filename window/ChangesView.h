// The "Cambios" view of the known-devices window: every change the memory kept, the latest first, filtered by kind,
// device and day, the rows shown exported as CSV, and how many came since the view was last looked at.
#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "known/Records.h"
#include "platform/Platform.h"

class ChangesModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class ChangesView : public QWidget {
    Q_OBJECT

public:
    explicit ChangesView(platform::Platform& os, QWidget* parent = nullptr);

    // What the memory gave (the latest first), why it could not be read (empty when it was), and how many of them
    // came since the view was last looked at.
    void SetChanges(std::vector<known::LoggedChange> changes, const QString& trouble, int unseen);
    void Export();  // "Exportar…": the rows shown, in their order, as CSV

    QComboBox* Kinds = nullptr;
    QLineEdit* Device = nullptr;
    QLineEdit* Since = nullptr;  // a day, "14/03/2026" or "2026-03-14"; empty or unreadable: any day
    QTableView* Table = nullptr;
    QLabel* Status = nullptr;
    QPushButton* Exportar = nullptr;
    ChangesModel* Model = nullptr;

private:
    void Refilter();
    void ShowStatus();

    platform::Platform& m_os;
    QString m_trouble;
    QString m_done;
    int m_unseen = 0;
};
