#pragma once

#include "Amount.h"
#include "Db.h"
#include "Dialect.h"
#include "Posting.h"

#include <QString>
#include <optional>

namespace orv {

struct Session;

// The client record as the client screen saves it: the contract row shown, the client's site
// row and, for a new client, its ledger account and the contract rows typed before the save
// (waiting in the session's work table tClient<userid>_<session>).
struct ClientDocument {
    // From the session.
    int userId = 0;
    int sessionNo = 0; // the login's user-log number: the pending rows are its own

    EditMode mode = EditMode::Insert;
    int clientId = 0; // Edit: the client changed
    int rowSn = 0;    // Edit: the contract row shown
    Amount due;       // Insert: what the new client owes; an edited row's due is read at the save

    // A client is saved with a ledger account: a new one made with it (Insert only) or the
    // one chosen.
    bool createAccount = false;
    int accountCode = 0;

    // The contract row.
    QString name;
    QString pan;
    QString dda;
    QString remarks;
    int firm = 0;
    QString startDateText; // BS, as typed
    QString status;
    Amount annualFee;
    int billPeriod = 12; // months; the rows typed before the save take it too
    // The rows typed before a new client is saved take this date (BS, as typed) and status.
    QString newRowsDateText;
    QString newRowsStatus;
    // Chosen with Document Add: filed under the contract row's serial before the commit.
    QString documentFile;

    // The site row. A key 0 means nothing chosen.
    int staff = 0;
    int sector = 0;
    QString sectorName;
    int district = 0;
    int platform = 0;
    int programType = 0;
    int version = 0;
    int compile = 0;
    int area = 0;
    QString category;
    QString clientType;
    int groupId = 0;
    bool dos2visual = false;
    QString supervisor;
    QString address;
    QString telephone;
    QString mobile;
    QString email;
    Amount mileage;
    Amount programRate;

    static ClientDocument forSession(const Session& session);
};

struct ClientPosted {
    int clientId = 0;
    int rowSn = 0;
    int accountCode = 0;
    // Set when the saved record's document could not be put in its place.
    QString documentProblem;
};

class ClientPosting {
public:
    ClientPosting(ClientDocument document, Dialect dialect);

    const ClientDocument& document() const { return m_doc; }

    // A head-office client without a mobile number of 10 characters: the user confirms.
    bool mobileWanted() const;

    // Every refusal in the order the user corrects them; reads, writes nothing.
    Refusals validate(const QSqlDatabase& db = mainDb()) const;

    // One transaction: for a new client its id, serial and account under the key locks, the
    // account, the contract row and the rows typed before it, the site row, the work table
    // emptied and the document filed. Throws PostingRefused (nothing written), DbError or
    // FileError.
    ClientPosted post(const QSqlDatabase& db = mainDb());

    // The keys the last post took, even when its commit failed.
    const ClientPosted& keys() const { return m_keys; }

    // After a failed post: whether this record is in the database as the document has it,
    // asked on a connection of its own; empty when that could not be found out.
    std::optional<bool> savedAfterFailure(const QSqlDatabase& like) const;

    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    void step(PostStep s) const {
        if (m_hook)
            m_hook(s);
    }
    // A copy of the chosen document beside the row's own, or nothing when none was chosen.
    // Throws FileError.
    QString stageDocument(int rowSn, const QSqlDatabase& db) const;
    // After the commit: the staged copy takes the document's place. What went wrong, if
    // anything; the record is saved either way.
    static QString placeDocument(const QString& staged, const QString& target);

    ClientDocument m_doc;
    Dialect m_dialect;
    ClientPosted m_keys;
    StepHook m_hook;
};

// A contract row typed in the new-row panel: for a client not saved yet it waits in the
// user's work table until the client's save; for a saved client it is written at once with
// the client's account.
struct ContractRowDocument {
    int userId = 0;
    int sessionNo = 0;
    bool pending = true;
    int clientId = 0;
    QString name;
    Amount fee;
    // A saved client's row only.
    int firm = 0;
    int accountCode = 0;
    QString dateText; // BS, as typed
    QString status;
};

class ContractRowPosting {
public:
    ContractRowPosting(ContractRowDocument document, Dialect dialect);

    const ContractRowDocument& document() const { return m_doc; }
    Refusals validate(const QSqlDatabase& db = mainDb()) const;
    // The row's serial, taken under the key lock of its table. Throws PostingRefused or
    // DbError.
    int post(const QSqlDatabase& db = mainDb());
    // The serial the last post took, even when its commit failed.
    int serial() const { return m_sn; }
    std::optional<bool> savedAfterFailure(const QSqlDatabase& like) const;

private:
    QString table() const;

    ContractRowDocument m_doc;
    Dialect m_dialect;
    int m_sn = 0;
};

} // namespace orv
