/*
 * Builds the directory's list statement as text and writes the house's own entries with bound
 * values. The list joins two selects, own entries and clients, into one result with the same six
 * columns. The save picks an insert or an update by mode.
 */
#include "TelephoneFunction.h"

#include "Dialect.h"
#include "Errors.h"
#include "TextRoutines.h"

namespace orv {

QString telephonelist(const Dialect& d, const QString& search) {
    // The search text becomes a pattern for the dialect's like operator and is used in both
    // branches.
    const QString pattern = likepattern(d, search);
    const QString like = QLatin1Char(' ') + d.likeOperator() + QLatin1Char(' ');
    // Joins the telephone, a comma and the mobile; the mobile goes through the dialect's null
    // function with '' as fallback.
    const QString tel = d.concat({QStringLiteral("b.telephone"), QStringLiteral("','"),
                                  d.nullFunction() + QStringLiteral("(b.mobile,'')")});
    // The client branch renames id, firmname and supervisor so that its columns line up by
    // position with the first branch. It takes only clients with a non-empty telephone. union all
    // keeps duplicates, and the final order by sorts the combined rows by name.
    return QStringLiteral(" select sn, name, address, telno, note, ''  as type from telephone ") +
           QStringLiteral(" where name") + like + pattern + QStringLiteral(" union all ") +
           QStringLiteral(" select a.id as sn, a.firmname as name, b.address, ") + tel +
           QStringLiteral(" as tel , b.supervisor as note, 'C' as type ") +
           QStringLiteral(" from client a ") +
           QStringLiteral(" left join clientinfo b on a.id=b.id ") +
           QStringLiteral(" where a.firmname") + like + pattern +
           QStringLiteral(" and  len(b.telephone)>0 ") + QStringLiteral(" order by name");
}

void telephonesave(const Dialect& d, const QString& mode, const QString& name, const QString& email,
                   int sn, const QString& note, const QString& telno, const QString& address,
                   const QSqlDatabase& db) {
    // The column name goes through the dialect's identifier form; the other columns are written as
    // they are.
    const QString nameColumn = d.identifier(QStringLiteral("name"));
    QString text;
    if (mode == QLatin1String("Insert"))
        text = QStringLiteral(" insert into telephone (sn, ") + nameColumn +
               QStringLiteral(", address, telno, note, email ) values (:sn, :Cname, :address, "
                              ":telno, :note, :email ) ");
    else if (mode == QLatin1String("Edit"))
        text = QStringLiteral(" update telephone set ") + nameColumn +
               QStringLiteral("=:Cname, address=:address, telno=:telno, note=:note, "
                              "email=:email where sn=:sn ");
    else
        throw DbError(QStringLiteral("Unknown mode ") + mode);
    // Both modes bind the same six values: for Insert, :sn is the new key; for Edit, it selects
    // the row to change.
    SqlQuery(db)
        .prepare(text)
        .bind(QStringLiteral(":sn"), sn)
        .bind(QStringLiteral(":Cname"), name)
        .bind(QStringLiteral(":address"), address)
        .bind(QStringLiteral(":telno"), telno)
        .bind(QStringLiteral(":note"), note)
        .bind(QStringLiteral(":email"), email)
        .exec();
}

} // namespace orv
