#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The statements of the receivable reports.
namespace orv {

class Dialect;

namespace receivablequeries {

// Active contract rows without an invoice dated start..end (an invalid end leaves the year
// open), as an outline per billing firm: heading (sn1 1), each client's first contract row
// of that firm (2) with its other rows indented under it (3), and the firm's total (4).
// firm 0 and an empty client type take all.
QString amcBillNotRaised(const Dialect& d, const QDate& start, const QDate& end, int firm,
                         const QString& clientType);

struct BalanceFilter {
    int staff = 0;
    QString search;
    int sector = 0;
    QString status = QStringLiteral("--All--");
    bool noInvoice = false;
    bool invoice = false;
    bool paid = false;
};
QString clientBalanceFy(const Dialect& d, const BalanceFilter& filter);

QString clientMultipleInvoice(const Dialect& d);

} // namespace receivablequeries

// The heads of the fiscal-year columns from the current year's label (FY8081): "8081",
// "7980", "7879", "7778", "7677" for the current year and the four before it. Each half
// keeps two digits across a century. Empty when the label holds no such years.
QStringList fiscalyeartitles(const QString& label);

} // namespace orv
