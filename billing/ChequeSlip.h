#pragma once

#include "Db.h"
#include "Posting.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace orv {

// The positions of one bank account's cheque leaf (table cheque_slip_print): distances in
// layout pixels, 96 to the inch, from the band's top or left edge; the top margin in inches.
struct ChequeSlipLayout {
    // The stored columns in the order the setup screen and sp_ChequeSlipPrintSetup take them,
    // from top_margin to year4.
    enum Position {
        TopMargin,
        LeftDateTop,
        LeftDateLeft,
        LeftPartyTop,
        LeftPartyLeft,
        LeftNarationTop,
        LeftNarationLeft,
        LeftAmountTop,
        LeftAmountLeft,
        RightDateTop,
        RightDateLeft,
        RightPartyTop,
        RightPartyLeft,
        RightInwordsTop,
        RightInwordsLeft,
        RightAmountTop,
        RightAmountLeft,
        Day1,
        Day2,
        Month1,
        Month2,
        Year1,
        Year2,
        Year3,
        Year4,
        Count
    };
    struct Column {
        const char* column;  // in cheque_slip_print
        const char* field;   // control name on the setup screen
        const char* caption; // its caption there
        const char* initial; // what the setup screen opens with; empty for the digits
    };
    static const std::array<Column, Count>& columns();

    int acCode = 0;
    std::array<double, Count> at{};
    double addressTop = 0;
    double addressLeft = 0;

    // The row of that account; nothing when there is none. Throws DbError.
    static std::optional<ChequeSlipLayout> read(int acCode, const QSqlDatabase& db = mainDb());
    // The row the cheque prints with: the lowest account code's. Throws DbError.
    static std::optional<ChequeSlipLayout> first(const QSqlDatabase& db = mainDb());
};

// "&Update" of the setup: the fields' texts, parsed as numbers before anything is written.
struct ChequeSlipSetup {
    QString acCode;
    std::array<QString, ChequeSlipLayout::Count> texts;

    // Each empty, non-numeric or negative field named; the account code a whole number.
    Refusals validate() const;
    // The numbers of a setup that passed validate().
    ChequeSlipLayout layout() const;
    // sp_ChequeSlipPrintSetup in one transaction. Throws DbError; nothing is kept then.
    void post(const QSqlDatabase& db = mainDb()) const;
};

// The grid of the setup screen: account code, its name and the stored positions.
QString chequeslipsetuplist();

} // namespace orv
