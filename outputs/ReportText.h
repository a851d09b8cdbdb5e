// The text of the report: one record per host, then the date of writing and the maker's footer.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The date and time as the locale writes them: short date, a blank, the time with seconds; the date alone at midnight.
QString ReportDateTime(const QDateTime& when, const QLocale& locale);

// One record per row of names (rows missing from ips or macs read as empty), every line ended by CR LF.
QString ReportText(const QStringList& names, const QStringList& ips, const QStringList& macs, const QDateTime& when,
                   const QLocale& locale);
