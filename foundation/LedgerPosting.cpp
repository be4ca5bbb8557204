/*
 * Writes Ledger rows for vouchers, either one line per call or all lines of a voucher in one
 * multi-row insert. Both paths bind every value, cut the narration to 50 characters, and pass
 * amounts as their exact SQL form, so the two forms store the same columns alike.
 */
#include "LedgerPosting.h"

namespace orv {

void ledgerinsert(const LedgerLine& line, const QSqlDatabase& db) {
    // Kept prepared on the connection: a voucher writes its lines one after another.
    lookupRow(QStringLiteral("insert into Ledger (sn, firm, vr_no, ddate, ddate1, ac_code, "
                             "inv_no, naration, debit, credit, vr_type  )\n"
                             "values (:sn, :firm, :vr_no, :ddate, :ddate1, :ac_code, :inv_no, "
                             ":naration, :debit, :credit, :vr_type  )"),
              {{QStringLiteral(":sn"), line.sn},
               {QStringLiteral(":firm"), line.firm},
               {QStringLiteral(":vr_no"), line.vrNo},
               {QStringLiteral(":ddate"), line.date},
               {QStringLiteral(":ddate1"), line.date1},
               {QStringLiteral(":ac_code"), line.acCode},
               {QStringLiteral(":inv_no"), line.invNo},
               {QStringLiteral(":naration"), line.narration.left(50)},
               {QStringLiteral(":debit"), line.debit.toSql()},
               {QStringLiteral(":credit"), line.credit.toSql()},
               {QStringLiteral(":vr_type"), line.vrType}},
              db);
}

// An empty list returns before anything is built, because an insert with no value groups would be
// a broken statement.
void ledgerinsert(const QList<LedgerLine>& lines, const QSqlDatabase& db) {
    if (lines.isEmpty())
        return;
    QString text = QStringLiteral("insert into Ledger (sn, firm, vr_no, ddate, ddate1, ac_code, "
                                  "inv_no, naration, debit, credit, vr_type) values ");
    QVariantMap binds;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LedgerLine& l = lines.at(i);
        const QString n = QString::number(i);
        QStringList names;
        const auto add = [&](const char* column, const QVariant& value) {
            const QString name = QLatin1Char(':') + QLatin1String(column) + n;
            names << name;
            binds.insert(name, value);
        };
        add("sn", l.sn);
        add("firm", l.firm);
        add("vr_no", l.vrNo);
        add("ddate", l.date);
        add("ddate1", l.date1);
        add("ac_code", l.acCode);
        add("inv_no", l.invNo);
        add("naration", l.narration.left(50));
        add("debit", l.debit.toSql());
        add("credit", l.credit.toSql());
        add("vr_type", l.vrType);
        // Groups are joined with commas in list order. Two lines give "values (:sn0, …,
        // :vr_type0), (:sn1, …, :vr_type1)".
        text += (i > 0 ? QStringLiteral(", (") : QStringLiteral("(")) +
                names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    lookupRow(text, binds, db);
}

} // namespace orv
