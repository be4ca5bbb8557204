/*
 * Checks and saves one user account described by a UserDocument. validate() collects every refusal
 * it finds against the session's rules: who may edit user 1, text lengths, percent ranges, the
 * photo folder and the password rules. post() runs validate(), builds an Insert or an Update over
 * one column list, binds every value by column name and then copies the photo. The flag part of
 * that list comes from userFlagColumns(), so the statement and its binds stay in the same order.
 * The photo is copied before commit(), so a failed copy throws before the transaction is
 * committed.
 */
#include "UserPosting.h"

#include "DataAccess.h"
#include "Dialect.h"
#include "Scrambler.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QDir>
#include <QFile>

namespace orv {

namespace {

// Builds the photo file name under the image folder. For example, user 7 gives
// <imagePath>/USER/U-7.jpg. Tuseraddeditfrm::startEdit reads the photo back from the same pattern.
QString photoPath(const QString& imagePath, int userId) {
    return QDir(imagePath).filePath(QStringLiteral("USER/U-%1.jpg").arg(userId));
}

} // namespace

// The list is built once, on the first call. Its order fixes both the column order in the
// statement and the order of the bind loop in post(). It holds 21 columns, matching the 21 check
// boxes on the record screen.
const QStringList& userFlagColumns() {
    static const QStringList columns{
        QStringLiteral("discount"),    QStringLiteral("c_price"),
        QStringLiteral("supervisor"),  QStringLiteral("opdcredit"),
        QStringLiteral("ipdcredit"),   QStringLiteral("gencredit"),
        QStringLiteral("salreturn"),   QStringLiteral("opensales"),
        QStringLiteral("blocklastyr"), QStringLiteral("user_inv_return"),
        QStringLiteral("refund"),      QStringLiteral("sample_collection"),
        QStringLiteral("testresult"),  QStringLiteral("verify"),
        QStringLiteral("report"),      QStringLiteral("setup"),
        QStringLiteral("ipdcash"),     QStringLiteral("gencash"),
        QStringLiteral("auto_backup"), QStringLiteral("memberedit"),
        QStringLiteral("cashreport")};
    return columns;
}

// Every flag starts ticked, then six are turned off. That leaves 15 of the 21 flags ticked for a
// new user.
QMap<QString, bool> newUserFlags() {
    QMap<QString, bool> flags;
    for (const QString& c : userFlagColumns())
        flags[c] = true;
    for (const char* off :
         {"discount", "c_price", "supervisor", "blocklastyr", "memberedit", "cashreport"})
        flags[QLatin1String(off)] = false;
    return flags;
}

UserPosting::UserPosting(UserDocument doc, const Session& session, quint8 databaseKey)
    : m_doc(std::move(doc)), m_session(session), m_key(databaseKey) {}

Refusals UserPosting::validate() const {
    Refusals r;
    // The checks add to one list rather than stopping at the first problem, so the screen can show
    // the first one and the caller can see them all. Only the password checks below stop early.
    if (m_doc.mode == EditMode::Edit && m_doc.userid == 1 && m_session.gUserId != 1)
        r.append({QString(), QStringLiteral("Only user 1 may edit user 1.")});
    if (m_doc.username.trimmed().isEmpty())
        r.append({QStringLiteral("txtusername"), QStringLiteral("Please enter the User Name.")});
    checkText(r, QStringLiteral("txtloginid"), QStringLiteral("Login Id"), m_doc.loginid);
    checkText(r, QStringLiteral("txtusername"), QStringLiteral("User Name"), m_doc.username);
    checkText(r, QStringLiteral("txtdesignation"), QStringLiteral("Designation"), m_doc.designation,
              50);
    checkText(r, QStringLiteral("txtnmcno"), QStringLiteral("Reg No."), m_doc.nmcno, 20);
    checkText(r, QStringLiteral("txtbimaid"), QStringLiteral("Bima UserId"), m_doc.bimaid);
    if (m_doc.opddisc < 0 || m_doc.opddisc > 100)
        r.append({QStringLiteral("txtopddisc"),
                  QStringLiteral("Opd Max Disc must be a percent from 0 to 100.")});
    if (m_doc.pharmadisc < 0 || m_doc.pharmadisc > 100)
        r.append({QStringLiteral("txtUserPharmaDisc"),
                  QStringLiteral("Pharma Disc must be a percent from 0 to 100.")});
    if (!m_doc.photoFile.isEmpty() && m_session.gImagePath.trimmed().isEmpty())
        r.append({QStringLiteral("btnUpload"),
                  QStringLiteral("The photo cannot be kept: no image folder (IMAGEPATH) is set.")});
    // An edit without "Password Change" has its password fields cleared and read-only on the
    // screen, so none of the password rules apply to it.
    if (m_doc.mode == EditMode::Edit && !m_doc.passwordChange)
        return r;
    // The message's wording is kept; the rule is a minimum of 5.
    if (m_doc.password.size() < 5) {
        r.append({QStringLiteral("edtPw"), QStringLiteral("Password Length Maximum 5")});
        return r;
    }
    // Stopping here keeps a mismatch from also drawing the character-class refusal on the same
    // field.
    if (m_doc.password != m_doc.verify) {
        r.append({QStringLiteral("edtverify"), QStringLiteral("Please Verify Password!")});
        return r;
    }
    // When the session requires it, countcharclass must find at least two characters with its
    // "YES" argument and at least two with its "NO" argument.
    if (m_session.gPassword_Check == QLatin1String("YES") &&
        (countcharclass(m_doc.password, QStringLiteral("YES")) < 2 ||
         countcharclass(m_doc.password, QStringLiteral("NO")) < 2))
        r.append({QStringLiteral("edtPw"),
                  QStringLiteral("Compulsory Numeric / Alpha Value (More Than One)")});
    return r;
}

int UserPosting::post(const QSqlDatabase& db) {
    const Refusals refusals = validate();
    if (!refusals.isEmpty())
        throw PostingRefused(refusals.first());
    const Dialect d = Dialect::of(m_session);
    const bool insert = m_doc.mode == EditMode::Insert;
    // In Insert mode the password is always written. In Edit mode it is written only when
    // "Password Change" is ticked. This one value decides both whether the column is in the
    // statement and whether it is bound.
    const bool withPassword = insert || m_doc.passwordChange;
    // USERNAME must stay second in this list, because the Update branch replaces sets[1] by
    // position.
    QStringList columns{QStringLiteral("loginid"), QStringLiteral("USERNAME"),
                        QStringLiteral("LOGEDIN")};
    if (withPassword)
        columns << QStringLiteral("PASSWORD");
    columns << userFlagColumns()
            << QStringList{QStringLiteral("status"),         QStringLiteral("opddisc"),
                           QStringLiteral("UserPharmaDisc"), QStringLiteral("bimaid"),
                           QStringLiteral("bimapw"),         QStringLiteral("designation"),
                           QStringLiteral("nmcno"),          QStringLiteral("refid"),
                           QStringLiteral("created_userid")};

    // The transaction covers the new-id lookup, the statement and the photo copy, and commit() is
    // its last step.
    Transaction t(db);
    int userId = m_doc.userid;
    QString text;
    if (insert) {
        // Under the key lock: two administrators adding at once get different ids.
        userId = nextnumber(d, QStringLiteral("userlist"), QStringLiteral("userid"), {}, db);
        // Each placeholder is the column name with a leading ':', so the binds below can address
        // every column by its own name.
        QStringList params;
        for (const QString& c : columns)
            params << QLatin1Char(':') + c;
        text = QStringLiteral("Insert Into USERLIST( USERID, ") +
               columns.join(QStringLiteral(", ")) +
               QStringLiteral(", create_datetime ) values (:USERID, ") +
               params.join(QStringLiteral(", ")) + QStringLiteral(", getdate() )");
    } else {
        // Each entry reads "col=:col". Index 1 is USERNAME because of the order of the columns
        // list above.
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral("=:") + c;
        // User 1's name never changes, whatever the screen sends.
        sets[1] = QStringLiteral("USERNAME=case when USERID=1 then USERNAME else :USERNAME end");
        // An edit also stamps create_datetime with the server time and binds created_userid to the
        // current session user, as an insert does.
        text = QStringLiteral(" Update USERLIST set ") + sets.join(QStringLiteral(", ")) +
               QStringLiteral(", create_datetime=getdate() where USERID=:USERID ");
    }
    SqlQuery q(db);
    // The login id is stored in upper case, and the user name is trimmed and then uppercased.
    // LOGEDIN is reset to 0 on every save.
    q.prepare(text)
        .bind(QStringLiteral(":USERID"), userId)
        .bind(QStringLiteral(":loginid"), m_doc.loginid.toUpper())
        .bind(QStringLiteral(":USERNAME"), m_doc.username.trimmed().toUpper())
        .bind(QStringLiteral(":LOGEDIN"), 0);
    if (withPassword)
        q.bind(QStringLiteral(":PASSWORD"), storedpassword(m_doc.password.toUpper(), m_key));
    for (const QString& c : userFlagColumns())
        q.bind(QLatin1Char(':') + c, m_doc.flags.value(c) ? 1 : 0);
    q.bind(QStringLiteral(":status"), m_doc.status)
        .bind(QStringLiteral(":opddisc"), m_doc.opddisc)
        .bind(QStringLiteral(":UserPharmaDisc"), m_doc.pharmadisc)
        .bind(QStringLiteral(":bimaid"), m_doc.bimaid)
        // As typed: the house's other programs that share the table read it so.
        .bind(QStringLiteral(":bimapw"), m_doc.bimapw)
        .bind(QStringLiteral(":designation"), m_doc.designation)
        .bind(QStringLiteral(":nmcno"), m_doc.nmcno)
        .bind(QStringLiteral(":refid"), m_doc.refid)
        .bind(QStringLiteral(":created_userid"), m_session.gUserId)
        .exec();
    // An update that matches no row means the user id is no longer in USERLIST. The throw also
    // keeps commit() from running.
    if (!insert && q.numRowsAffected() == 0)
        throw PostingRefused({QString(), QStringLiteral("User %1 no longer exists.").arg(userId)});
    // The photo is copied after the row is written and before commit(), so a FileError here leaves
    // the transaction uncommitted.
    copyPhoto(userId);
    t.commit();
    return userId;
}

void UserPosting::copyPhoto(int userId) const {
    // An empty photoFile keeps whatever photo is already on disk.
    if (m_doc.photoFile.isEmpty())
        return;
    const QString target = photoPath(m_session.gImagePath, userId);
    // mkpath creates the USER folder if it does not exist yet.
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy does not overwrite an existing file, so the old photo is removed first.
    QFile::remove(target);
    if (!QFile::copy(m_doc.photoFile, target))
        throw FileError(QStringLiteral("The photo could not be copied to %1.").arg(target));
}

} // namespace orv
