#pragma once

#include "FirmSettings.h"
#include "Posting.h"

#include <QSqlDatabase>
#include <QString>
#include <array>

namespace orv {

// One company as the company setup shows it.
struct CompanyRow {
    QString name;
    QString shortName;
    QString regNo;
    QString pan; // 9 characters or none; companies 1 to 3 only
    bool inUse = false;
    bool store = false;
    QString count; // the "Bulk System" number, a whole number; empty is 0
};

// "&Save" of the company setup: the house's configuration items and companies 1 to 10 in
// one transaction, the texts as typed. A company out of use keeps only its name.
struct CompanyProfile {
    static constexpr int kFirms = 10;

    std::array<CompanyRow, kFirms> firms;
    QString address;
    QString telephone;
    QString mobile;
    QString email;
    QString website;
    QString venue;
    QString supervisor;
    QString backup;
    QString version;
    QString compile;
    QString dos2visual;
    // The "Bulk System" boxes are user 1's: for anyone else the stored ones are kept.
    bool bulkEditable = false;

    // Throws DbError.
    static CompanyProfile read(const QSqlDatabase& db);

    Refusals validate() const;
    // What sp_update_firms receives for company n (1 to 10).
    FirmSettings firmSettings(int n) const;
    // Throws DbError; nothing is kept then.
    void post(const QSqlDatabase& db) const;
};

// "IRD Setup Save": the six items of the tax authority's connection in one transaction.
struct IrdSetup {
    QString sync;
    QString username;
    QString password; // stored as typed: the other programs send it to the tax authority
    QString url;
    QString cbmsUrl;
    QString startDate;

    static IrdSetup read(const QSqlDatabase& db);
    Refusals validate() const;
    void post(const QSqlDatabase& db) const;
};

// Items whose value is a password or a key: never shown in the clear.
bool secretconfigitem(const QString& item);

// Sets one item's value; an item the database lacks is added with the description, so
// that what the user typed is never dropped. Runs inside the caller's transaction.
void writeconfigitem(const QSqlDatabase& db, const QString& item, const QString& value,
                     const QString& description = {});
// "&Update Value" and the configuration list's editor: the value, as typed, of an existing
// item in its own transaction. Throws DbError; false when no such item is stored.
bool updateconfigvalue(const QSqlDatabase& db, const QString& item, const QString& value);

} // namespace orv
