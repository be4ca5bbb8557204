#pragma once

#include "BandedReport.h"
#include "RequestFile.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

namespace orv {

// The report names the program draws, as the request file's REPORT= gives them.
QStringList reportNames();

// The named report of a request, computed on db. Throws Error (also DbError and
// ConversionError) with a message for the user: an unknown name, a date that cannot be
// read, a failed statement.
BandedReport buildReport(const RequestFile& request, const QSqlDatabase& db,
                         const QDateTime& printed = QDateTime::currentDateTime());

} // namespace orv
