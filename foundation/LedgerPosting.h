#pragma once

#include "Amount.h"
#include "Db.h"

#include <QDate>
#include <QList>
#include <QString>

namespace orv {

// One line of the Ledger table. The narration keeps its first 50 characters; debit and
// credit are written exactly. Receipts call it inside their transactions.
struct LedgerLine {
    int sn = 0;
    int firm = 0;
    int acCode = 0;
    QString vrNo;
    QString invNo;
    QString narration;
    QString vrType;
    QDate date;
    QDate date1;
    Amount debit;
    Amount credit;
};

void ledgerinsert(const LedgerLine& line, const QSqlDatabase& db = mainDb());
// A voucher's lines in one statement, in their order.
void ledgerinsert(const QList<LedgerLine>& lines, const QSqlDatabase& db = mainDb());

} // namespace orv
