/*
 * Holds the configuration-table helpers and the read, validate and post steps for the company
 * profile and the IRD setup. readitems fetches several items in one query, and a missing item
 * comes back as an empty string. writeconfigitem updates a row and adds it only when no row
 * matched. CompanyProfile maps firms rows 1 to kFirms onto its array and the contact and program
 * items onto fields. Its post() writes config items and firm rows in one transaction, keeping the
 * stored bulk values when they are not editable. IrdSetup does the same for six IRD items.
 */
#include "CompanyProfile.h"

#include "Db.h"
#include "Dialect.h"
#include "TextRoutines.h"

#include <QHash>

namespace orv {

namespace {

// The six items IrdSetup::read asks for.
const char* const kIrdItems[] = {"IRDSYNC",     "IRDURL",       "IRDUSERNAME",
                                 "IRDPASSWORD", "IRD_CBMS_URL", "IRD_START_DATE"};

QHash<QString, QString> readitems(const QSqlDatabase& db, const QStringList& items) {
    QHash<QString, QString> values;
    SqlQuery q(db);
    // The names are joined into an array literal, e.g. ADDRESS and EMAIL become "{ADDRESS,EMAIL}",
    // and matched with any(). They are joined unquoted, so names must not hold commas, braces or
    // quotes.
    q.prepare(QStringLiteral("select item, value from config where item = any(:items)"))
        .bind(QStringLiteral(":items"),
              QStringLiteral("{") + items.join(QLatin1Char(',')) + QStringLiteral("}"))
        .exec();
    while (q.next())
        values.insert(q.value(0).toString(), q.value(1).toString());
    return values;
}

QString firmField(int n) {
    // Company 2's box carries the upper-case R of its control name.
    return n == 2 ? QStringLiteral("txtfiRm2") : QStringLiteral("txtfirm%1").arg(n);
}

} // namespace

bool secretconfigitem(const QString& item) {
    // Case and blanks are ignored. For example, " irdPassword " becomes "IRDPASSWORD", which
    // contains PASSWORD and so is secret; MASTER counts only as the whole name.
    const QString name = item.trimmed().toUpper();
    return name.contains(QLatin1String("PASSWORD")) || name == QLatin1String("MASTER");
}

void writeconfigitem(const QSqlDatabase& db, const QString& item, const QString& value,
                     const QString& description) {
    SqlQuery q(db);
    // An existing row only gets its value changed; its description stays.
    q.prepare(QStringLiteral("update config set value=:value where item=:item"))
        .bind(QStringLiteral(":value"), value)
        .bind(QStringLiteral(":item"), item)
        .exec();
    if (q.numRowsAffected() > 0)
        return;
    // The new sn is max(sn)+1, or 1 on an empty table, taken after lockKeys on config. If the item
    // appeared since the update, on conflict turns the insert into a value update.
    lockKeys(QStringLiteral("config"), db);
    q.prepare(QStringLiteral("insert into config (sn, item, value, description, edited) "
                             "select coalesce(max(sn), 0) + 1, :item, :value, :description, 0 "
                             "from config on conflict (item) do update set value = "
                             "excluded.value"))
        .bind(QStringLiteral(":item"), item)
        .bind(QStringLiteral(":value"), value)
        .bind(QStringLiteral(":description"), description)
        .exec();
}

// Never adds a row; the result tells whether any row matched. The item is trimmed here, unlike in
// writeconfigitem.
bool updateconfigvalue(const QSqlDatabase& db, const QString& item, const QString& value) {
    Transaction t(db);
    SqlQuery q(db);
    q.prepare(QStringLiteral("update config set value=:value where item=:item"))
        .bind(QStringLiteral(":value"), value)
        .bind(QStringLiteral(":item"), item.trimmed())
        .exec();
    const bool found = q.numRowsAffected() > 0;
    t.commit();
    return found;
}

// --- Company setup ---

CompanyProfile CompanyProfile::read(const QSqlDatabase& db) {
    CompanyProfile p;
    SqlQuery q(db);
    // Rows outside 1 to kFirms are skipped below even when the query returns them.
    q.exec(QStringLiteral("select * from firms where firm<=10 order by firm "));
    while (q.next()) {
        const int n = q.value(QStringLiteral("firm")).toInt();
        if (n < 1 || n > kFirms)
            continue;
        // Firm n is stored at index n-1.
        CompanyRow& row = p.firms[n - 1];
        row.name = q.value(QStringLiteral("firmname")).toString().trimmed();
        row.shortName = q.value(QStringLiteral("shortfirm")).toString();
        row.regNo = q.value(QStringLiteral("regno")).toString();
        row.pan = q.value(QStringLiteral("firm_pan")).toString();
        row.inUse = q.value(QStringLiteral("active")).toInt() == 1;
        row.store = q.value(QStringLiteral("store")).toInt() == 1;
        // A null ac_code reads as 0 and so shows as "0".
        row.count = QString::number(q.value(QStringLiteral("ac_code")).toInt());
    }
    const QHash<QString, QString> c = readitems(
        db, {QStringLiteral("ADDRESS"), QStringLiteral("TELEPHONE1"), QStringLiteral("MOBILE"),
             QStringLiteral("EMAIL"), QStringLiteral("WEBSITE"), QStringLiteral("VENUE"),
             QStringLiteral("SUPERVISOR"), QStringLiteral("BACKUP"), QStringLiteral("VERSION"),
             QStringLiteral("COMPILE"), QStringLiteral("DOS2VISUAL")});
    const auto item = [&c](const char* name) { return c.value(QLatin1String(name)); };
    p.address = item("ADDRESS");
    p.telephone = item("TELEPHONE1");
    p.mobile = item("MOBILE");
    p.email = item("EMAIL");
    p.website = item("WEBSITE");
    p.venue = item("VENUE");
    p.supervisor = item("SUPERVISOR");
    p.backup = item("BACKUP");
    p.version = item("VERSION");
    p.compile = item("COMPILE");
    p.dos2visual = item("DOS2VISUAL");
    return p;
}

Refusals CompanyProfile::validate() const {
    Refusals r;
    // Firm 1's PAN is always required; the names of firms 2 and 3 are required only when they are
    // in use.
    if (firms[0].pan.trimmed().isEmpty())
        r.append({QStringLiteral("txtpan1"), QStringLiteral("PAN 1 Empty")});
    if (firms[1].inUse && firms[1].name.trimmed().isEmpty())
        r.append({firmField(2), QStringLiteral("Firm2 Empty")});
    if (firms[2].inUse && firms[2].name.trimmed().isEmpty())
        r.append({firmField(3), QStringLiteral("Firm3 Empty")});
    if (telephone.trimmed().isEmpty())
        r.append({QStringLiteral("txttel"), QStringLiteral("Telehone No. Empty")});
    if (mobile.trimmed().isEmpty())
        r.append({QStringLiteral("txtmobile"), QStringLiteral("Mobile No. Empty")});
    for (int n = 1; n <= kFirms; ++n) {
        const CompanyRow& f = firms[n - 1];
        checkText(r, firmField(n), QStringLiteral("Company %1").arg(n), f.name.trimmed(), 200);
        checkText(r, QStringLiteral("txtshort%1").arg(n), QStringLiteral("Short Name %1").arg(n),
                  f.shortName);
        checkText(r, QStringLiteral("txtreg%1").arg(n), QStringLiteral("Register %1").arg(n),
                  f.regNo);
        checkText(r, QStringLiteral("txtpan%1").arg(n), QStringLiteral("PAN %1").arg(n), f.pan);
        // The firm keeps a PAN of 9 characters or none.
        if (n <= 3 && !f.pan.trimmed().isEmpty() && f.pan.size() != 9)
            r.append({QStringLiteral("txtpan%1").arg(n),
                      QStringLiteral("PAN %1: 9 characters, or leave it empty.").arg(n)});
        checkText(r, QStringLiteral("txtcnt%1").arg(n), QStringLiteral("Bulk System %1").arg(n),
                  f.count);
        // An empty count passes; otherwise toInt must succeed, so "12" passes and "1.5" is
        // refused.
        bool whole = f.count.trimmed().isEmpty();
        if (!whole)
            f.count.trimmed().toInt(&whole);
        if (!whole)
            r.append({QStringLiteral("txtcnt%1").arg(n),
                      QStringLiteral("Bulk System %1: a whole number, or leave it empty.").arg(n)});
    }
    // texts and captions pair by index; each has 11 entries, and a new item needs both.
    const std::pair<const char*, const QString*> texts[] = {
        {"txtaddress", &address},     {"txttel", &telephone},        {"txtmobile", &mobile},
        {"txtemail", &email},         {"txtweb", &website},          {"txtvenue", &venue},
        {"txtsuper", &supervisor},    {"txtbackup", &backup},        {"cbotype", &version},
        {"cboCompileType", &compile}, {"cboDos2visual", &dos2visual}};
    const char* const captions[] = {"Address",       "Telephone", "Mobile No.",  "E-mail",
                                    "Web Site",      "Venue",     "Supervisor",  "Backup Name",
                                    "Programe Type", "Compile",   "DOS 2 VISUAL"};
    for (size_t i = 0; i < std::size(texts); ++i)
        checkText(r, QLatin1String(texts[i].first), QLatin1String(captions[i]), *texts[i].second);
    return r;
}

FirmSettings CompanyProfile::firmSettings(int n) const {
    // n is 1-based and must lie in 1 to kFirms.
    const CompanyRow& f = firms[n - 1];
    FirmSettings s;
    s.firm = n;
    if (f.inUse) {
        s.firmname = f.name.trimmed();
        s.active = true;
        s.regno = f.regNo;
        s.shortname = f.shortName;
        s.store = f.store;
        s.count = safestrtoint(f.count.trimmed());
        // Only firms 1 to 3 carry a PAN; higher firms keep the default.
        if (n <= 3)
            s.pan = f.pan;
    } else {
        // An unused firm 1 keeps its typed name; any other unused firm is renamed, e.g. n 4 gives
        // "PROVISION 4", and its other settings stay at their defaults.
        s.firmname = n == 1 ? f.name.trimmed() : QStringLiteral("PROVISION %1").arg(n);
    }
    return s;
}

void CompanyProfile::post(const QSqlDatabase& db) const {
    Transaction t(db);
    writeconfigitem(db, QStringLiteral("COMPANY1"), firms[0].name.trimmed(),
                    QStringLiteral("NAME OF COMPANY 1"));
    // Kept by the configuration editor once it is there.
    SqlQuery dos(db);
    lockKeys(QStringLiteral("config"), db);
    // On conflict nothing happens, so an existing DOS2VISUAL value is never overwritten from this
    // screen.
    dos.prepare(QStringLiteral("insert into config (sn, item, value, description, edited) "
                               "select coalesce(max(sn), 0) + 1, 'DOS2VISUAL', :value, "
                               "'CONVERT DOS TO VISUAL', 0 from config on conflict (item) do "
                               "nothing"))
        .bind(QStringLiteral(":value"), dos2visual)
        .exec();
    const std::pair<const char*, const QString*> items[] = {
        {"VERSION", &version}, {"TELEPHONE1", &telephone},  {"MOBILE", &mobile},
        {"ADDRESS", &address}, {"COMPILE", &compile},       {"VENUE", &venue},
        {"EMAIL", &email},     {"SUPERVISOR", &supervisor}, {"WEBSITE", &website},
        {"BACKUP", &backup}};
    for (const auto& [item, value] : items)
        writeconfigitem(db, QLatin1String(item), *value);

    QHash<int, std::pair<bool, int>> storedBulk;
    // When the bulk fields are not editable, active firms keep their stored store flag and count;
    // a firm without a row gets false and 0.
    if (!bulkEditable) {
        SqlQuery q(db);
        q.exec(QStringLiteral("select firm, store, ac_code from firms where firm<=10"));
        while (q.next())
            storedBulk.insert(q.value(0).toInt(), {q.value(1).toInt() == 1, q.value(2).toInt()});
    }
    for (int n = 1; n <= kFirms; ++n) {
        FirmSettings s = firmSettings(n);
        if (!bulkEditable && s.active) {
            const auto [store, count] = storedBulk.value(n, {false, 0});
            s.store = store;
            s.count = count;
        }
        // Every firm 1 to kFirms is written, whether in use or not.
        updatefirms(Dialect(), s, db);
    }
    t.commit();
}

// --- IRD setup ---

IrdSetup IrdSetup::read(const QSqlDatabase& db) {
    QStringList names;
    for (const char* item : kIrdItems)
        names << QLatin1String(item);
    const QHash<QString, QString> c = readitems(db, names);
    IrdSetup s;
    // Sync is trimmed both here and in post(), so blanks never reach the stored value.
    s.sync = c.value(QStringLiteral("IRDSYNC")).trimmed();
    s.url = c.value(QStringLiteral("IRDURL"));
    s.username = c.value(QStringLiteral("IRDUSERNAME"));
    s.password = c.value(QStringLiteral("IRDPASSWORD"));
    s.cbmsUrl = c.value(QStringLiteral("IRD_CBMS_URL"));
    s.startDate = c.value(QStringLiteral("IRD_START_DATE"));
    return s;
}

Refusals IrdSetup::validate() const {
    Refusals r;
    checkText(r, QStringLiteral("txtirdsync"), QStringLiteral("Sync"), sync);
    checkText(r, QStringLiteral("txtirduser"), QStringLiteral("User"), username);
    checkText(r, QStringLiteral("txtirdpw"), QStringLiteral("Password"), password);
    checkText(r, QStringLiteral("txtirdurl"), QStringLiteral("Local URL"), url);
    checkText(r, QStringLiteral("txtcbmsurl"), QStringLiteral("CBMS URL"), cbmsUrl);
    checkText(r, QStringLiteral("txtirdstart"), QStringLiteral("Start Date"), startDate);
    return r;
}

void IrdSetup::post(const QSqlDatabase& db) const {
    Transaction t(db);
    // A description is stored only when the item is newly added; an existing row keeps its own.
    writeconfigitem(db, QStringLiteral("IRDSYNC"), sync.trimmed(),
                    QStringLiteral("IRD SYNCHRONISATION (YES/NO)"));
    writeconfigitem(db, QStringLiteral("IRDUSERNAME"), username, QStringLiteral("IRD USER"));
    writeconfigitem(db, QStringLiteral("IRDPASSWORD"), password, QStringLiteral("IRD PASSWORD"));
    writeconfigitem(db, QStringLiteral("IRDURL"), url, QStringLiteral("IRD LOCAL URL"));
    writeconfigitem(db, QStringLiteral("IRD_CBMS_URL"), cbmsUrl, QStringLiteral("IRD CBMS URL"));
    writeconfigitem(db, QStringLiteral("IRD_START_DATE"), startDate,
                    QStringLiteral("IRD START DATE"));
    t.commit();
}

} // namespace orv
