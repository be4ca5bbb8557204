#pragma once

#include "QueryFill.h"

#include <QString>
#include <optional>

// The statements of the companywise client report and the staffwise monthly report.
namespace orv {

// The companywise outline: per company a heading (kind 1), each client site's main account
// (2) followed by its further accounts (3, indented), and the company's total (4); active
// accounts only. firm 0 lists every company; an empty client type lists every type.
Statement firmwiseclientreport(int firm, const QString& clientType);

// The period the monthly procedure takes, "YYYY/MM", from the year list's text and the
// month entry ("04 SHRAWAN"); nothing when they do not make one.
std::optional<QString> staffwiseperiod(const QString& year, const QString& monthEntry);
Statement staffwisemonthlycollectiontarget(const QString& period);

} // namespace orv
