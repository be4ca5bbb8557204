#pragma once

#include <QStringList>

namespace orv {

// The report program: orvante-report [--pdf OUT] [REQUEST]. Without REQUEST the request
// file of the workstation folder is read. Returns the exit code: 0 drawn, 1 refused (a
// message says why), 2 bad arguments.
int runReportProgram(const QStringList& arguments);

} // namespace orv
