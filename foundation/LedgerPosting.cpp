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

} // namespace orv
