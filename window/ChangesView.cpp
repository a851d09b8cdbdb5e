/*
 * Builds the filter row, the change table and a status line with an export button, and keeps the
 * model in step with the three filter widgets. Any edit to them calls Refilter, which passes the
 * kind, device text and day to the model and rewrites the status. SetChanges replaces the rows
 * with what the memory gave, together with any read trouble and the unseen count. ShowStatus
 * builds the status from these, the model's counts and the last export note, and enables export
 * only while rows are shown. Export writes the shown rows through ExportCsv.
 */
#include "window/ChangesView.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "outputs/ChangeLog.h"
#include "outputs/KnownChanges.h"
#include "window/ChangesModel.h"
#include "window/CsvExport.h"
#include "window/ListTable.h"

namespace {

// The day the "Desde" box holds, as the user writes one; invalid for an empty box or one it cannot read.
QDate DayOf(const QString& text)
{
    // The day-first form is tried before the year-first one, so "14/03/2026" and "2026-03-14" both
    // read as the same day. A day still being typed that neither form reads gives an invalid date,
    // which the model takes as any day.
    for (const QString& form : {QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-M-d")}) {
        const QDate day = QDate::fromString(text.trimmed(), form);
        if (day.isValid())
            return day;
    }
    return {};
}
// Their order is the combo box's order after its first item: item k stands for KindsListed[k - 1].
constexpr known::ChangeKind KindsListed[] = {known::ChangeKind::New, known::ChangeKind::Returned,
                                             known::ChangeKind::Absent, known::ChangeKind::AddressChanged,
                                             known::ChangeKind::NameChanged};

}  // namespace

ChangesView::ChangesView(platform::Platform& os, QWidget* parent) : QWidget(parent), m_os(os)
{
    Kinds = new QComboBox(this);
    Kinds->setAccessibleName(QStringLiteral("Cambio"));
    // Item 0 means no filter; Refilter relies on it being first.
    Kinds->addItem(QStringLiteral("todos"));
    for (const known::ChangeKind kind : KindsListed)
        Kinds->addItem(outputs::ChangeKindText(kind));
    auto* kindLabel = new QLabel(QStringLiteral("Cam&bio:"), this);
    kindLabel->setBuddy(Kinds);

    Device = new QLineEdit(this);
    Device->setAccessibleName(QStringLiteral("Equipo"));
    Device->setPlaceholderText(QStringLiteral("nombre, dirección o MAC"));
    Device->setClearButtonEnabled(true);
    auto* deviceLabel = new QLabel(QStringLiteral("E&quipo:"), this);
    deviceLabel->setBuddy(Device);

    // A line, not a date box: the Windows build's Qt leaves the date widgets out.
    Since = new QLineEdit(this);
    Since->setAccessibleName(QStringLiteral("Desde"));
    Since->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    Since->setClearButtonEnabled(true);
    // Sixteen average characters fit a typed day with room to spare.
    Since->setMaximumWidth(Since->fontMetrics().averageCharWidth() * 16);
    auto* sinceLabel = new QLabel(QStringLiteral("&Desde:"), this);
    sinceLabel->setBuddy(Since);

    Model = new ChangesModel(this);
    Table = new QTableView(this);
    Table->setAccessibleName(QStringLiteral("Cambios"));
    Table->setModel(Model);
    SetUpListTable(Table);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->horizontalHeader()->setStretchLastSection(true);

    Status = new QLabel(this);
    Status->setTextFormat(Qt::PlainText);
    Status->setWordWrap(true);
    Status->setAccessibleName(QStringLiteral("Estado de los cambios"));
    Exportar = new QPushButton(QStringLiteral("E&xportar cambios…"), this);
    Exportar->setAutoDefault(false);
    Exportar->setAccessibleName(QStringLiteral("Exportar cambios"));

    auto* top = new QHBoxLayout;
    top->addWidget(kindLabel);
    top->addWidget(Kinds);
    top->addWidget(deviceLabel);
    top->addWidget(Device, 1);
    top->addWidget(sinceLabel);
    top->addWidget(Since);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Status, 1);
    bottom->addWidget(Exportar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(Table, 1);
    layout->addLayout(bottom);

    connect(Kinds, &QComboBox::currentIndexChanged, this, &ChangesView::Refilter);
    connect(Device, &QLineEdit::textChanged, this, &ChangesView::Refilter);
    connect(Since, &QLineEdit::textChanged, this, &ChangesView::Refilter);
    connect(Exportar, &QPushButton::clicked, this, &ChangesView::Export);

    const QFontMetrics cells(Table->font());
    // One sample per column, in Column order. Each column is made as wide as its sample plus two
    // average characters.
    const QString samples[] = {QStringLiteral("00/00/0000 00:00"), QStringLiteral("cambia de dirección"),
                               QStringLiteral("impresora de recepción"), QStringLiteral("portatil-contabilidad"),
                               QStringLiteral("255.255.255.255"), QStringLiteral("00-00-00-00-00-00"),
                               QStringLiteral("255.255.255.255"), QStringLiteral("192.168.100.0/24")};
    for (int column = 0; column < ChangesModel::ColumnCount; ++column)
        Table->setColumnWidth(column, cells.horizontalAdvance(samples[column]) + cells.averageCharWidth() * 2);
    // Sets the first status, which says there are no changes yet, and disables export before any
    // changes are given.
    ShowStatus();
}

void ChangesView::SetChanges(std::vector<known::LoggedChange> changes, const QString& trouble, int unseen)
{
    m_trouble = trouble;
    m_unseen = unseen;
    // The export note spoke of the old rows, so it is dropped.
    m_done.clear();
    Model->SetChanges(std::move(changes));
    ShowStatus();
}

void ChangesView::Refilter()
{
    const int kind = Kinds->currentIndex();
    // Index 0 gives no kind filter; index 2, for example, gives KindsListed[1], Returned.
    Model->SetFilter(kind > 0 ? std::optional<known::ChangeKind>(KindsListed[kind - 1]) : std::nullopt, Device->text(),
                     DayOf(Since->text()));
    // A new filter shows other rows, so the export note no longer applies.
    m_done.clear();
    ShowStatus();
}

void ChangesView::ShowStatus()
{
    const int shown = Model->rowCount();
    const int all = Model->All();
    QString text;
    // When the memory could not be read, its trouble text takes the place of the counts; the
    // unseen count and the export note are still appended after it.
    if (!m_trouble.isEmpty())
        text = m_trouble;
    else if (all == 0)
        text = QStringLiteral("Aún no hay cambios guardados: aparecen aquí los que vean los escaneos.");
    else if (shown == all)
        text = all == 1 ? QStringLiteral("1 cambio guardado.") : QStringLiteral("%1 cambios guardados.").arg(all);
    else
        text = QStringLiteral("Se ven %1 de %2 cambios.").arg(shown).arg(all);
    if (m_unseen > 0)
        text += m_unseen == 1 ? QStringLiteral(" 1 cambio desde la última vez que miró esta lista.")
                              : QStringLiteral(" %1 cambios desde la última vez que miró esta lista.").arg(m_unseen);
    if (!m_done.isEmpty())
        text += u' ' + m_done;
    Status->setText(text);
    // Export is offered only while at least one row is shown.
    Exportar->setEnabled(shown > 0);
}

void ChangesView::Export()
{
    const int shown = Model->rowCount();
    if (shown == 0)
        return;
    // The rows are built in the lambda, which ExportCsv calls only after a file is chosen, so a
    // cancelled dialog builds nothing. The rows follow the table's order.
    const QString file = ExportCsv(m_os, this, QStringLiteral("Exportar cambios"), QStringLiteral("cambios.csv"), [&] {
        std::vector<outputs::LoggedChangeRow> rows;
        rows.reserve(static_cast<std::size_t>(shown));
        for (int row = 0; row < shown; ++row)
            rows.push_back(outputs::LoggedChangeRowOf(Model->Change(row)));
        return outputs::ChangeLogCsv(rows);
    });
    // The result is empty for a cancel, and also for a failure that ExportCsv has already shown in
    // a message; in both cases the status is left as it was.
    if (file.isEmpty())
        return;
    m_done = shown == 1 ? QStringLiteral("1 cambio exportado a %1.").arg(QDir::toNativeSeparators(file))
                        : QStringLiteral("%1 cambios exportados a %2.").arg(shown).arg(QDir::toNativeSeparators(file));
    ShowStatus();
}
