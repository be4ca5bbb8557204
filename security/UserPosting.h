#pragma once

#include "Posting.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>

namespace orv {

struct Session;

// One user account as the user record screen fills it.
struct UserDocument {
    EditMode mode = EditMode::Insert;
    int userid = 0; // the user edited; a new one's id is taken when posting
    bool passwordChange = false;
    QString loginid;
    QString username;
    QString password;
    QString verify;
    QString status = QStringLiteral("Active");
    // Check boxes by column name (discount, c_price, supervisor, opdcredit, ...).
    QMap<QString, bool> flags;
    double opddisc = 0;
    double pharmadisc = 0;
    QString bimaid;
    QString bimapw;
    QString designation;
    QString nmcno;
    int refid = 0;
    QString photoFile; // a picture chosen with "&Upload"; empty keeps the photo
};

// The check boxes of a new user: the ones the screen shows ticked.
QMap<QString, bool> newUserFlags();
// Every flag column the record screen keeps, in the statement's order.
const QStringList& userFlagColumns();

// Saves a user account in one transaction: the row, its password in the stored form (only
// in Insert or with "Password Change"), and the photo. New ids are taken under the key lock.
class UserPosting {
public:
    UserPosting(UserDocument doc, const Session& session, quint8 databaseKey);

    // Each refusal names the field to correct.
    Refusals validate() const;
    // Runs validate() first and throws PostingRefused on its first refusal. Returns the
    // user id saved.
    int post(const QSqlDatabase& db);

private:
    void copyPhoto(int userId) const;

    UserDocument m_doc;
    const Session& m_session;
    quint8 m_key;
};

} // namespace orv
