/*
 * Checks and saves a client record and its contract rows. ClientPosting::validate gathers every
 * refusal without writing anything. post runs validate again inside its transaction. For a new
 * client it then numbers the keys, writes the contract row and its billing period, and turns the
 * rows waiting in the session's work table into further contract rows. It then writes the site
 * row, empties the work table, and stages the chosen document before the commit, moving it into
 * place after. The keys post took are kept in m_keys, so savedAfterFailure can check on its own
 * connection whether a failed save landed. ContractRowPosting does the same for one row, written
 * either to the work table or to client.
 */
#include "ClientPosting.h"

#include "Calendar.h"
#include "ClientFunction.h"
#include "ClientQueries.h"
#include "ConfigLookups.h"
#include "DataAccess.h"
#include "Session.h"

#include <QDir>
#include <QFile>

namespace orv {

namespace {

// Mode words passed to the save routines and to accodesave.
const QString kInsert = QStringLiteral("Insert");
const QString kEdit = QStringLiteral("Edit");

// Every mode other than Insert is written as Edit.
QString modeText(EditMode mode) {
    return mode == EditMode::Insert ? kInsert : kEdit;
}

// A key of 0 means nothing was chosen, so it adds the field's refusal. The field is the control's
// object name.
void checkChosen(Refusals& r, int key, const char* field, const char* message) {
    if (key == 0)
        r.append({QLatin1String(field), QLatin1String(message)});
}

// The text form: an empty text counts as not chosen. It serves the category and client type.
void checkChosen(Refusals& r, const QString& text, const char* field, const char* message) {
    if (text.isEmpty())
        r.append({QLatin1String(field), QLatin1String(message)});
}

// The code is in the ledger when ac_code has at least one row with it.
bool accountExists(int code, const QSqlDatabase& db) {
    return scalar(QStringLiteral("select count(*) from ac_code where ac_code=:ac_code"),
                  {{QStringLiteral(":ac_code"), code}}, db)
               .toInt() > 0;
}

// Reads the due column of the first row the due procedure returns. With no row the result is a
// default Amount, so the Deactive check in validate finds nothing owing.
Amount rowDue(const Dialect& d, int sn, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(clientqueries::clientDue(d, sn));
    return q.next() ? Amount::fromSql(q.value(QStringLiteral("due"))) : Amount();
}

// Refusal for a BS date text that bsdateexists cannot find in the calendar, captioned with the
// field's label.
Refusal notADay(const char* field, const QString& caption) {
    return {QLatin1String(field), caption + QStringLiteral(": not a day of the calendar.")};
}

} // namespace

// The user id and user-log number also name the work table of pending rows, through
// clientWorkTable(userId, sessionNo).
ClientDocument ClientDocument::forSession(const Session& session) {
    ClientDocument d;
    d.userId = session.gUserId;
    d.sessionNo = session.gLogNo;
    return d;
}

ClientPosting::ClientPosting(ClientDocument document, Dialect dialect)
    : m_doc(std::move(document)), m_dialect(dialect) {}

// True only for the sector named HO with a mobile whose length is not 10 characters. For example,
// an empty mobile or "9841" asks for confirmation.
bool ClientPosting::mobileWanted() const {
    return m_doc.sectorName == QLatin1String("HO") && m_doc.mobile.size() != 10;
}

Refusals ClientPosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const ClientDocument& d = m_doc;
    // A saved row's own due as it stands, not what the row last picked through the search
    // owed.
    if (d.status == QLatin1String("Deactive") &&
        (d.mode == EditMode::Edit ? rowDue(m_dialect, d.rowSn, db) : d.due) > Amount())
        r.append({QStringLiteral("cboStatus"), QStringLiteral("Please Due Clear")});
    // Each missing choice adds its own refusal, so one save lists all of them, in the screen's
    // order.
    checkChosen(r, d.staff, "cbostaff", "Check Staff ");
    checkChosen(r, d.platform, "cboplatform", "Check Platform ");
    checkChosen(r, d.programType, "cboProgram_type", "Check Program ");
    checkChosen(r, d.version, "cboVersion", "Check Version ");
    checkChosen(r, d.compile, "cboCompile", "Check Compile ");
    checkChosen(r, d.category, "cbocategory", "Check Category ");
    checkChosen(r, d.sector, "cbosector", "Check Sector ");
    checkChosen(r, d.firm, "cbofirm", "Check Firm ");
    checkChosen(r, d.clientType, "cboClientType", "Check Client Type");

    // An edit needs both keys. A zero or negative key means no contract row was loaded.
    if (d.mode == EditMode::Edit && (d.clientId <= 0 || d.rowSn <= 0))
        r.append({QString(), QStringLiteral("First Select Firm")});
    // A new client with Auto Create gets its account from post. Only in the other cases must a
    // code be chosen and already be in ac_code.
    const bool newAccount = d.mode == EditMode::Insert && d.createAccount;
    if (!newAccount) {
        if (d.accountCode <= 0)
            r.append({QStringLiteral("txtac_code"),
                      d.mode == EditMode::Insert
                          ? QStringLiteral("*Account: choose the client's ledger account, or "
                                           "tick Auto Create Account Code.")
                          : QStringLiteral("*Account: choose the client's ledger account.")});
        else if (!accountExists(d.accountCode, db))
            r.append(
                {QStringLiteral("txtac_code"),
                 QStringLiteral("*Account: account %1 is not in the ledger.").arg(d.accountCode)});
    }

    // The start date must be a day of the calendar; post converts it with bstoad.
    if (!bsdateexists(d.startDateText, db))
        r.append(notADay("txtdate", QStringLiteral("Start Date")));
    // The sub firm date is checked only for a new client with rows waiting in the work table,
    // since only those rows take it in post.
    if (d.mode == EditMode::Insert &&
        countrows(m_dialect, clientWorkTable(d.userId, d.sessionNo), {}, db) > 0 &&
        !bsdateexists(d.newRowsDateText, db))
        r.append(notADay("txtdate1", QStringLiteral("Sub Firm Start Date")));

    checkAmountRange(r, QStringLiteral("txtannualfee"), QStringLiteral("Annual Fee"), d.annualFee);
    // An empty name from billperiodname means the months value is not a known billing period.
    if (billperiodname(d.billPeriod).isEmpty())
        r.append({QStringLiteral("cbobillperiod"),
                  QStringLiteral("Billing Period: choose how the annual fee is billed.")});
    checkAmountRange(r, QStringLiteral("txtrate"), QStringLiteral("Program Rate"), d.programRate);
    checkAmountRange(r, QStringLiteral("txtmilage"), QStringLiteral("Milage"), d.mileage);

    // Length limits: name 200, address 100, mobile 10, remarks 50. The other fields use
    // checkText's own default.
    checkText(r, QStringLiteral("txtclientname"), QStringLiteral("Client Name"), d.name, 200);
    checkText(r, QStringLiteral("txtsupervisor"), QStringLiteral("Supervisor"), d.supervisor);
    checkText(r, QStringLiteral("txtaddress"), QStringLiteral("Address"), d.address, 100);
    checkText(r, QStringLiteral("txttel"), QStringLiteral("Telephone"), d.telephone);
    checkText(r, QStringLiteral("txtmobile"), QStringLiteral("Mobile"), d.mobile, 10);
    checkText(r, QStringLiteral("txtemail"), QStringLiteral("Em@il"), d.email);
    checkText(r, QStringLiteral("txtremarks"), QStringLiteral("Remarks"), d.remarks, 50);
    checkText(r, QStringLiteral("txtregno"), QStringLiteral("PAN"), d.pan);
    checkText(r, QStringLiteral("txtdda"), QStringLiteral("DDA"), d.dda);
    return r;
}

ClientPosted ClientPosting::post(const QSqlDatabase& db) {
    const ClientDocument& d = m_doc;
    // Cleared first, so a failure before numbering leaves rowSn at 0 and savedAfterFailure answers
    // false.
    m_keys = {};
    // Everything up to t.commit() below runs in this one transaction.
    Transaction t(db);
    // Checked again inside the transaction: a screen that skipped validate() writes nothing.
    if (const Refusals refusals = validate(db); !refusals.isEmpty())
        throw PostingRefused(refusals.first());

    ClientPosted keys;
    const QString mode = modeText(d.mode);
    // A new client's id and contract serial come from nextnumber on client. Its account is either
    // the chosen code or, with Auto Create, a new code saved by accodesave from the client's name,
    // PAN, address and contacts.
    if (d.mode == EditMode::Insert) {
        keys.clientId =
            nextnumber(m_dialect, QStringLiteral("client"), QStringLiteral("id"), {}, db);
        keys.rowSn = nextnumber(m_dialect, QStringLiteral("client"), QStringLiteral("sn"), {}, db);
        keys.accountCode = d.accountCode;
        if (d.createAccount) {
            keys.accountCode =
                nextnumber(m_dialect, QStringLiteral("ac_code"), QStringLiteral("ac_code"), {}, db);
            accodesave(m_dialect, kInsert,
                       clientAccount(keys.accountCode, d.name, d.pan, d.address, d.supervisor,
                                     d.telephone, d.mobile, d.email, d.dda),
                       db);
        }
    } else {
        // An edit keeps the keys the screen loaded; documentProblem starts empty.
        keys = {d.clientId, d.rowSn, d.accountCode, {}};
    }
    // Stored before any row is written, so a later failure still reports the keys taken.
    m_keys = keys;
    // step() passes each stage reached to the hook, when one is set.
    step(PostStep::Numbered);

    ClientRow row;
    row.id = keys.clientId;
    row.sn = keys.rowSn;
    // The contract row carries group 0; the client's group is written on the site row
    // (site.grpid).
    row.grpid = 0;
    row.ac_code = keys.accountCode;
    row.dda = d.dda;
    row.remarks = d.remarks;
    row.regno = d.pan;
    row.firm = d.firm;
    row.ddate = bstoad(d.startDateText, db);
    row.status = d.status;
    row.annualfee = d.annualFee;
    row.firmname = d.name;
    clientsave(row, mode, db);
    clientbillperiodsave(row.sn, d.billPeriod, db);

    const QString pending = clientWorkTable(d.userId, d.sessionNo);
    // Only for a new client. The pending rows copy the main row's id, account, firm, PAN, DDA and
    // remarks. They take their own name and fee, plus the new-rows date and status. Their serials
    // follow keys.rowSn in work table order: with main row 500 and two typed rows, they become 501
    // and 502.
    if (d.mode == EditMode::Insert) {
        // The rows typed before the save follow the main row's serial in their typed order.
        QList<ClientRow> typed;
        {
            // Read before the rows are fetched: a forward-only read streams its rows.
            const QDate day = bstoad(d.newRowsDateText, db);
            SqlQuery q(db);
            q.exec(QStringLiteral("select sn, firmname, annualfee from ") + pending +
                   QStringLiteral(" order by sn"));
            int next = keys.rowSn;
            while (q.next()) {
                ClientRow r = row;
                r.sn = ++next;
                r.firmname = q.value(QStringLiteral("firmname")).toString();
                r.annualfee = Amount::fromSql(q.value(QStringLiteral("annualfee")));
                r.ddate = day;
                r.status = d.newRowsStatus;
                typed << r;
            }
        }
        // Written only after the read has finished. Each row gets the document's billing period as
        // well.
        for (const ClientRow& r : typed) {
            clientsave(r, kInsert, db);
            clientbillperiodsave(r.sn, d.billPeriod, db);
        }
    }

    // The site row is keyed by the client id and written in the same mode as the contract row.
    SiteRow site;
    site.id = keys.clientId;
    site.staff = d.staff;
    site.sector = d.sector;
    site.dis_id = d.district;
    site.firm = d.firm;
    site.compile_type_id = d.compile;
    site.program_type_id = d.programType;
    site.program_version_id = d.version;
    site.platform_id = d.platform;
    site.supervisor = d.supervisor;
    site.address = d.address;
    site.telephone = d.telephone;
    site.mobile = d.mobile;
    site.email = d.email;
    site.category = d.category;
    site.grpid = d.groupId;
    site.dos2visual = d.dos2visual;
    site.clienttype = d.clientType;
    site.milage = d.mileage;
    site.prog_rate = d.programRate;
    site.area_id = d.area;
    clientinfosave(site, mode, db);

    // The work table is emptied on every save, edits included.
    deleterows(pending, {}, db);
    step(PostStep::DocumentWritten);
    // The new copy is made beside the old document first; the old one is replaced only
    // once the record is committed, and a failed commit leaves no file behind.
    const QString staged = stageDocument(keys.rowSn, db);
    // A failed commit removes the staged copy and passes the error on.
    try {
        step(PostStep::Committing);
        t.commit();
    } catch (...) {
        if (!staged.isEmpty())
            QFile::remove(staged);
        throw;
    }
    // The record is committed by now, so a document that cannot be placed is reported in
    // documentProblem rather than thrown.
    if (!staged.isEmpty())
        keys.documentProblem = placeDocument(staged, clientdocumentpath(keys.rowSn, db));
    m_keys = keys;
    return keys;
}

// Returns an empty string when no document was chosen. Otherwise the copy is named after the row's
// document path with ".new" added.
QString ClientPosting::stageDocument(int rowSn, const QSqlDatabase& db) const {
    if (m_doc.documentFile.isEmpty())
        return {};
    const QString folder = clientdocumentfolder(db);
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("Cannot create the folder %1").arg(folder));
    const QString staged = clientdocumentpath(rowSn, db) + QStringLiteral(".new");
    // Any leftover copy is removed first, since QFile::copy does not overwrite an existing file.
    QFile::remove(staged);
    if (!QFile::copy(m_doc.documentFile, staged)) {
        QFile::remove(staged);
        throw FileError(QStringLiteral("Cannot copy %1 to %2").arg(m_doc.documentFile, folder));
    }
    return staged;
}

// The old file is removed before the rename, since QFile::rename fails when the target exists. On
// either failure the staged copy stays and its path is named in the message.
QString ClientPosting::placeDocument(const QString& staged, const QString& target) {
    if (QFile::exists(target) && !QFile::remove(target))
        return QStringLiteral("The old document %1 could not be replaced; the new one is %2.")
            .arg(target, staged);
    if (!QFile::rename(staged, target))
        return QStringLiteral("The document could not be filed as %1; it is %2.")
            .arg(target, staged);
    return {};
}

// A serial of 0 or less means post never got as far as numbering. Otherwise the check asks, on a
// connection of its own, for a row matching the keys and the document's name, fee, status, account
// and address. The coalesce calls let an empty text match a null column.
std::optional<bool> ClientPosting::savedAfterFailure(const QSqlDatabase& like) const {
    if (m_keys.rowSn <= 0)
        return false;
    return askAside(like, QStringLiteral("orvante_client_lookup"), [this](const QSqlDatabase& db) {
        return scalar(QStringLiteral(
                          "select count(*) from client a join clientinfo b on a.id=b.id "
                          "where a.sn=:sn and a.id=:id and coalesce(a.firmname,'')=:name and "
                          "a.annualfee=:fee and coalesce(a.status,'')=:status and "
                          "a.ac_code=:ac_code and coalesce(b.address,'')=:address"),
                      {{QStringLiteral(":sn"), m_keys.rowSn},
                       {QStringLiteral(":id"), m_keys.clientId},
                       {QStringLiteral(":name"), m_doc.name},
                       {QStringLiteral(":fee"), m_doc.annualFee.toSql()},
                       {QStringLiteral(":status"), m_doc.status},
                       {QStringLiteral(":ac_code"), m_keys.accountCode},
                       {QStringLiteral(":address"), m_doc.address}},
                      db)
                   .toInt() > 0;
    });
}

// ---------------------------------------------------------------------------------------

ContractRowPosting::ContractRowPosting(ContractRowDocument document, Dialect dialect)
    : m_doc(std::move(document)), m_dialect(dialect) {}

// Pending rows go to the session's work table, other rows go to client.
QString ContractRowPosting::table() const {
    return m_doc.pending ? clientWorkTable(m_doc.userId, m_doc.sessionNo)
                         : QStringLiteral("client");
}

// A pending row needs neither a client nor a date; it takes the main record's when the client is
// saved. Its name limit drops to the work table's 50.
Refusals ContractRowPosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const ContractRowDocument& d = m_doc;
    if (!d.pending && d.clientId <= 0)
        r.append({QString(), QStringLiteral("First Select Firm")});
    if (!d.pending && !bsdateexists(d.dateText, db))
        r.append(notADay("txtdate1", QStringLiteral("Sub Firm Start Date")));
    checkAmountRange(r, QStringLiteral("txtannualfee1"), QStringLiteral("Sub Firm Fee"), d.fee);
    // The work table keeps 50 characters of a name.
    checkText(r, QStringLiteral("txtnewfirm"), QStringLiteral("Sub Firm"), d.name,
              d.pending ? 50 : 200);
    return r;
}

int ContractRowPosting::post(const QSqlDatabase& db) {
    const ContractRowDocument& d = m_doc;
    m_sn = 0;
    Transaction t(db);
    if (const Refusals refusals = validate(db); !refusals.isEmpty())
        throw PostingRefused(refusals.first());
    // The serial is numbered within the chosen table, so pending rows count separately from
    // client.
    const int sn = nextnumber(m_dialect, table(), QStringLiteral("sn"), {}, db);
    m_sn = sn;
    if (d.pending) {
        tclientsave(d.userId, d.sessionNo, d.clientId, sn, 0, d.fee, kInsert, d.name, db);
    } else {
        ClientRow row;
        row.id = d.clientId;
        row.sn = sn;
        row.ac_code = d.accountCode;
        row.firm = d.firm;
        row.ddate = bstoad(d.dateText, db);
        row.status = d.status;
        row.annualfee = d.fee;
        row.firmname = d.name;
        clientsave(row, kInsert, db);
    }
    t.commit();
    return sn;
}

// The same check as the client's, matching on the serial and name in the row's own table.
std::optional<bool> ContractRowPosting::savedAfterFailure(const QSqlDatabase& like) const {
    if (m_sn <= 0)
        return false;
    return askAside(
        like, QStringLiteral("orvante_contract_row_lookup"), [this](const QSqlDatabase& db) {
            return scalar(QStringLiteral("select count(*) from ") + table() +
                              QStringLiteral(" where sn=:sn and "
                                             "coalesce(firmname,'')=:name"),
                          {{QStringLiteral(":sn"), m_sn}, {QStringLiteral(":name"), m_doc.name}},
                          db)
                       .toInt() > 0;
        });
}

} // namespace orv
