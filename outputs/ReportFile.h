// Where the report goes and how it replaces the previous one.
#pragma once

#include <QByteArray>
#include <QString>

// The report's full path inside the folder the platform gives for it.
QString ReportPath(const QString& folder);

// Empty on success; otherwise, in Spanish, why the report could not be written. The previous report, if any, is then
// left as it was: the new one is written beside it and takes its place only once complete.
QString WriteReportFile(const QString& path, const QByteArray& bytes);
