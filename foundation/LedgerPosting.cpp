#include "LedgerPosting.h"

namespace orv {

void ledgerinsert(const LedgerLine& line, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("insert into Ledger (sn, firm, vr_no, ddate, ddate1, ac_code, "
                             "inv_no, naration, debit, credit, vr_type  )\n"
                             "values (:sn, :firm, :vr_no, :ddate, :ddate1, :ac_code, :inv_no, "
                             ":naration, :debit, :credit, :vr_type  )"))
        .bind(QStringLiteral(":sn"), line.sn)
        .bind(QStringLiteral(":firm"), line.firm)
        .bind(QStringLiteral(":vr_no"), line.vrNo)
        .bind(QStringLiteral(":ddate"), line.date)
        .bind(QStringLiteral(":ddate1"), line.date1)
        .bind(QStringLiteral(":ac_code"), line.acCode)
        .bind(QStringLiteral(":inv_no"), line.invNo)
        .bind(QStringLiteral(":naration"), line.narration.left(50))
        .bind(QStringLiteral(":debit"), line.debit.toSql())
        .bind(QStringLiteral(":credit"), line.credit.toSql())
        .bind(QStringLiteral(":vr_type"), line.vrType)
        .exec();
}

} // namespace orv
