/*
 * Fills an empty database with several fiscal years of invented but repeatable business history:
 * staff and users, reference lists, client sites and contracts, support visits, invoices,
 * receipts, ledger lines, attendance and staff targets. fillDemoData checks the scale and runs a
 * Builder, whose run() works inside one transaction: it locks and checks the client tables, reads
 * the fiscal years, calendar and highest keys, builds all rows in memory one step after another,
 * then streams them out with CopyWriter. Each step draws from its own Rng stream of the one seed,
 * so the same seed and scale give the same rows. Until write(), rows refer to one another by
 * vector index; keys come from the maxima read at the start.
 */
#include "DemoData.h"

#include "AppSettings.h"
#include "ConfigLookups.h"
#include "CopyWriter.h"
#include "Db.h"
#include "DemoNames.h"
#include "Errors.h"
#include "FirmSettings.h"
#include "Scrambler.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace orv {

namespace {

using Paisa = qint64;
// Open end for leave and contract days: any real day compares below it, so activeOn holds and "end
// <= today" is false.
constexpr int kNever = std::numeric_limits<int>::max();
// Money is kept in paisa, hundredths of a rupee: rupees(5000) is 500000.
constexpr Paisa rupees(qint64 r) {
    return r * 100;
}

// xoshiro256**: fast, and the same sequence on every platform and library, which the
// standard distributions do not promise.
class Rng {
public:
    // Folds seed and stream into one word, then fills the four state words from it through a
    // mixing step, so each stream number gives its own sequence. A draw added to one build step
    // therefore leaves the others unchanged.
    Rng(quint64 seed, quint64 stream) {
        quint64 x = seed * 0x9E3779B97F4A7C15ull ^ (stream + 1) * 0xD1B54A32D192ED03ull;
        for (auto& s : m_s) {
            x += 0x9E3779B97F4A7C15ull;
            quint64 z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }

    // Output comes from the second state word before the words are stirred.
    quint64 next() {
        const quint64 result = rotl(m_s[1] * 5, 7) * 9;
        const quint64 t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }
    // 0 <= result < n
    int below(int n) { return n <= 1 ? 0 : int(((next() >> 32) * quint64(n)) >> 32); }
    // lo <= result <= hi
    int range(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    // The top 53 bits scaled by 2^-53 give a double in [0, 1), so chance(1) is always true and
    // chance(0) never.
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
    // For small lambda, uniforms are multiplied until the product drops to e^-lambda, and k counts
    // the factors after the first. With lambda 1 the limit is about 0.368: draws 0.5 then 0.6 give
    // 0.5, which passes (k 1), then 0.3, which stops, so the result is 1.
    int poisson(double lambda) {
        if (lambda <= 0)
            return 0;
        // Above 30, the loop would need many draws; a normal draw with mean lambda and spread
        // sqrt(lambda) is rounded and clamped at zero instead.
        if (lambda > 30) // normal approximation; plenty for counts of events
            return std::max(0, int(std::lround(lambda + std::sqrt(lambda) * gauss())));
        const double limit = std::exp(-lambda);
        int k = 0;
        for (double p = unit(); p > limit; p *= unit())
            ++k;
        return k;
    }
    // Box–Muller from two uniforms; the first is kept at least 1e-12 so the log stays finite.
    double gauss() {
        const double u = std::max(unit(), 1e-12);
        return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * unit());
    }
    template <class T> const T& pick(const std::vector<T>& v) {
        return v[std::size_t(below(int(v.size())))];
    }
    template <class T> const T& pick(std::span<const T> v) {
        return v[std::size_t(below(int(v.size())))];
    }
    // Index drawn by weight.
    int weighted(std::span<const double> weights) {
        // Weights need not sum to one. With {0.6, 0.25, 0.1, 0.05} and r 0.9: 0.9 passes 0.6 and
        // leaves 0.3, passes 0.25 and leaves 0.05, and falls below 0.1, giving index 2.
        const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
        double r = unit() * total;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return int(i);
            r -= weights[i];
        }
        // Reached when rounding leaves r at or past the last weight, or when all weights are zero.
        return int(weights.size()) - 1;
    }

private:
    // Called only with shifts of 7 and 45, so neither shift reaches 64.
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<quint64, 4> m_s{};
};

// Julian day numbers: day 0 was a Monday.
bool isSaturday(int jd) {
    return jd % 7 == 5;
}

std::string upper(std::string s) {
    // Goes through unsigned char so that bytes above 127 are valid input to toupper.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keeps at most n bytes, to fit column widths.
std::string cut(const std::string& s, std::size_t n) {
    return s.size() <= n ? s : s.substr(0, n);
}

// n random decimal digits; a leading zero is allowed.
std::string digits(Rng& r, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(char('0' + r.below(10)));
    return s;
}

// Left-pads with zeros: 7 with width 3 gives "007"; a wider number is left whole.
std::string padded(int value, int width) {
    std::string s = std::to_string(value);
    return std::string(std::size_t(std::max(0, width - int(s.size()))), '0') + s;
}

// Splits a comma list, keeping empty items: "a,,b" gives three items, and an empty string gives
// one empty item.
std::vector<std::string> split(const char* list) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = list; *p; ++p) {
        if (*p == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(*p);
        }
    }
    out.push_back(cur);
    return out;
}

// Rounds to the nearest multiple of step, halves upward: 2610000 with step 100000 becomes (2610000
// + 50000) / 100000 * 100000 = 2600000.
Paisa roundTo(Paisa v, Paisa step) {
    return (v + step / 2) / step * step;
}

// "hh:nn:ss AM" with the figures of the 24-hour clock, as the program's time text writes.
std::string timeText(int secs) {
    // 47100 seconds gives "13:05:00 PM".
    return padded(secs / 3600, 2) + ":" + padded(secs / 60 % 60, 2) + ":" + padded(secs % 60, 2) +
           (secs >= 12 * 3600 ? " PM" : " AM");
}

// Same figures without the suffix; written as the visit's bill time.
std::string clockText(int secs) {
    return padded(secs / 3600, 2) + ":" + padded(secs / 60 % 60, 2) + ":" + padded(secs % 60, 2);
}

// Hours and minutes only, as attendance punch times.
std::string hhmm(int secs) {
    return padded(secs / 3600, 2) + ":" + padded(secs / 60 % 60, 2);
}

// ---------------------------------------------------------------------------------------
// The model

struct FiscalYear {
    // Prefix goes into every document number and into the fy columns; start and end are Julian
    // days.
    std::string prefix;
    std::string label;
    int start = 0;
    int end = 0; // inclusive
};

struct Firm {
    int firm = 0;
    std::string type;
    std::string shortName;
};

// Values are written to emplist.department as they stand.
enum Dept { Technical = 1, Accounts = 2, Marketing = 3, Management = 4 };
// Indexes m_teamStaff and kTeamNames; TeamCount sizes both.
enum Team {
    ValleySupport,
    OutsideSupport,
    HospitalSystems,
    HardwareTeam,
    AccountsTeam,
    MarketingTeam,
    ManagementTeam,
    TeamCount
};
constexpr const char* kTeamNames[TeamCount] = {
    "Valley Support", "Outside Valley Support", "Hospital Systems", "Hardware & Network",
    "Accounts",       "Sales & Marketing",      "Management"};

// id is the emplist key and userId the userlist key; join and leave are Julian days.
struct Staff {
    int id = 0;
    std::string name;
    std::string login;
    int dept = Technical;
    int team = ValleySupport;
    int userId = 0;
    int join = 0;
    int leave = kNever; // last working day
    std::string designation;
    bool supervisor = false;
    std::string email;
    std::string mobile;
    // Both ends count as working days.
    bool activeOn(int day) const { return join <= day && day <= leave; }
};

enum Kind {
    RetailPharmacy,
    WholesalePharmacy,
    HospitalKind,
    NursingHome,
    Polyclinic,
    Diagnostic,
    Clinic,
    KindCount
};
// Weights in Kind order, drawn by Rng::weighted.
constexpr double kKindShare[KindCount] = {0.55, 0.10, 0.10, 0.05, 0.08, 0.07, 0.05};
// Support contacts a year, before the client type's factor.
constexpr double kKindVisits[KindCount] = {8, 10, 26, 16, 14, 14, 8};

// Weights in Platform order: Windows, Web, DOS.
constexpr double kPlatformShare[] = {0.80, 0.12, 0.08};
// Annual, visit and no-charge clients: shops and clinics, then hospitals and nursing homes.
constexpr double kClientTypeShare[2][3] = {{0.66, 0.23, 0.11}, {0.88, 0.09, 0.03}};
// Prompt, normal, slow payers and defaulters.
constexpr double kPayerShare[] = {0.5, 0.35, 0.12, 0.03};
// Billing firms 1 to 3: pharmacy products, then health-care products.
constexpr double kFirmShare[2][3] = {{0.80, 0.15, 0.05}, {0.25, 0.70, 0.05}};

// Hospitals, nursing homes and polyclinics go to the hospital team, get a client-server build on
// Windows and take their client-type, payer and cheque odds from the care side.
bool isCare(Kind k) {
    return k == HospitalKind || k == NursingHome || k == Polyclinic;
}

// The name is a random core, or the town one time in ten, plus a kind-specific ending; retail
// pharmacies sometimes get a leading word too. used holds every name given so far.
std::string siteName(Kind kind, const std::string& town, Rng& r, std::set<std::string>& used) {
    std::string core = r.pick(demo::siteNameCores());
    if (r.chance(0.1))
        core = town;
    std::string name;
    switch (kind) {
    case RetailPharmacy: {
        static const std::vector<std::string> ends = {
            "Pharmacy", "Medical Hall", "Medicos", "Pharma Centre", "Medical Store", "Drug House"};
        name = (r.chance(0.35) ? std::string(r.pick(demo::siteNameStarts())) + " " : "") + core +
               " " + r.pick(ends);
        break;
    }
    case WholesalePharmacy: {
        static const std::vector<std::string> ends = {"Pharmaceuticals", "Drug Distributors",
                                                      "Pharma Suppliers", "Medical Suppliers"};
        name = core + " " + r.pick(ends);
        break;
    }
    case HospitalKind: {
        static const std::vector<std::string> ends = {"Hospital", "Community Hospital",
                                                      "City Hospital", "Hospital Pvt. Ltd.",
                                                      "Teaching Hospital"};
        name = core + " " + r.pick(ends);
        break;
    }
    case NursingHome:
        name = core + " Nursing Home";
        break;
    case Polyclinic:
        name = core + " Polyclinic";
        break;
    case Diagnostic: {
        static const std::vector<std::string> ends = {"Diagnostic Centre", "Pathology Lab",
                                                      "Diagnostic & Research Centre"};
        name = core + " " + r.pick(ends);
        break;
    }
    default: {
        static const std::vector<std::string> ends = {"Dental Clinic", "Eye Care Centre",
                                                      "Skin Clinic", "Child Clinic"};
        name = core + " " + r.pick(ends);
        break;
    }
    }
    // Names repeat across the country; the town tells them apart.
    if (!used.insert(name).second) {
        // A second "X Pharmacy" in town T becomes "X Pharmacy, T", and a third there "X Pharmacy,
        // T 2".
        const std::string plain = name;
        name = plain + ", " + town;
        for (int n = 2; !used.insert(name).second; ++n)
            name = plain + ", " + town + " " + std::to_string(n);
    }
    return name;
}

// Values index m_platformIds and the platform names written out.
enum Platform { Windows, Web, Dos };

struct ProgramType {
    int sn = 0;
    const char* name;
    Platform platform;
};
// rateRupees is the list price; the program rate of a site is derived from it.
struct Version {
    int sn = 0;
    const char* name;
    int rateRupees;
    int type; // index into program types
};
struct CompileType {
    int sn = 0;
    const char* name;
    Platform platform;
};

// Indexes refer to m_staff, m_versions, m_compiles and m_types; days are Julian.
struct Site {
    int id = 0;
    Kind kind = RetailPharmacy;
    std::string name;
    int district = 0;
    std::string town;
    int staff = 0; // index into staff
    int sector = 0;
    int firm = 1;
    Platform platform = Windows;
    int programType = 0;
    int version = 0;
    int compile = 0;
    std::string supervisor;
    std::string address;
    std::string telephone;
    std::string mobile;
    std::string email;
    char category = 'C';
    // 1 means no chain; makeContracts claims only sites still at 1.
    int group = 1;
    bool dos2visual = false;
    int clientType = 1; // 1 annual, 2 visit, 3 no charge
    int milage = 0;
    Paisa progRate = 0;
    // Ledger account code of the client, allocated after the deposit accounts.
    int acCode = 0;
    std::string pan;
    std::string dda;
    int start = 0;
    int end = kNever;
    // Draws the delay before each payment in settle.
    int payer = 0; // 0 prompt, 1 normal, 2 slow, 3 defaulter
    bool tdsPayer = false;
    // Chance that a paid piece arrives as a cheque.
    double chequeShare = 0.15;
    // Indexes into m_contracts in serial order; the main contract is always first, since it starts
    // with the site and sorts before its branches.
    std::vector<int> contracts;
    bool outside() const;
};

// sn is the key of a client row; site indexes m_sites; fee is the annual charge, 0 for non-annual
// clients.
struct Contract {
    int sn = 0;
    int site = 0;
    std::string name;
    int firm = 1;
    Paisa fee = 0;
    int start = 0;
    int end = kNever;
    std::string regno;
    std::string remarks;
    std::string dda;
    bool activeOn(int day) const { return start <= day && day <= end; }
};

// contract and staff are indexes; staff1 is a helper index or -1; method is 1 site, 2 remote, 3
// telephone, 4 extra; category indexes the service categories; fy indexes m_years.
struct Visit {
    int day = 0;
    int secs = 0;
    int contract = 0;
    int method = 1;
    int category = 0;
    const char* text = "";
    // Bit f fills the f-th yes/no column of the visit row.
    unsigned flags = 0;
    int quarters = 4; // hours in quarters
    Paisa charge = 0;
    int staff = 0;
    int staff1 = -1;
    bool solved = true;
    const char* note = "";
    std::string number;
    int fy = 0;
};

// contract and staff are indexes; paid is set by settle; number and fy are set by numberDocuments;
// the follow-up fields by makeFollowUps.
struct Invoice {
    int day = 0;
    int secs = 0;
    int contract = 0;
    int staff = 0;
    std::string salestype;
    std::string naration;
    std::string period;
    std::string remarks;
    Paisa amount = 0;
    Paisa paid = 0;
    std::string number;
    int fy = 0;
    bool distribute = false;
    bool original = false;
    int issueDay = 0;
    int payDay = 0; // expected-payment follow-up, 0 when none
    int payEntry = 0;
    int payUser = 0;
};

struct Receipt {
    int day = 0;
    int secs = 0;
    // Position in m_invoices, remapped when numberDocuments sorts the invoices.
    int invoice = 0;
    Paisa total = 0;
    Paisa discount = 0;
    Paisa tds = 0;
    bool cash = true;
    bool withInvoice = false; // taken on the invoice screen
    bool paper = false;       // has a paper receipt number
    std::string bankname;
    std::string chequeno;
    int chequeDay = 0;
    int depositDay = 0;
    int clearDay = 0; // cheque posted to the ledger on this day, 0 when still waiting
    int account = 0;  // ac_code of the deposit account
    int collector = 0;
    int userId = 1;
    std::string remarks;
    std::string number;
    std::string docno;
    int fy = 0;
    // What the receipt clears of the invoice: money received, discount allowed and tax kept back.
    Paisa amount() const { return total + discount + tds; }
};

struct Account {
    int code = 0;
    int group = 0;
    int subgroup = 0;
    std::string name;
    std::string shortName;
    // 0 for accounts shared by all firms.
    int firm = 0;
    bool bank = false;
    std::string paymode;
};

// Highest key of each table read at the start; every new row takes ++key, so the demo ids continue
// after existing ones.
struct Keys {
    int emp = 0, team = 0, district = 0, area = 0, sector = 0, platform = 0, programType = 0,
        version = 0, compile = 0, group = 0, account = 0, phone = 0, user = 0, usermenu = 0,
        acGroup = 0, acSubgroup = 0, userlists = 0;
};

// ---------------------------------------------------------------------------------------

class Builder {
public:
    Builder(const QSqlDatabase& db, double scale, quint32 seed,
            const std::function<void(const QString&)>& progress)
        : m_db(db), m_scale(scale), m_seed(seed), m_progress(progress) {}

    DemoSummary run();

private:
    void say(const QString& text) {
        if (m_progress)
            m_progress(text);
    }
    // The seed is shared; each build step passes a fixed stream number of its own.
    Rng rng(quint64 stream) const { return Rng(m_seed, stream); }
    // Scales a count with a floor: count(500, 5) is 250 at scale 0.5, and 5 at scale 0.001, where
    // lround(0.5) gives only 1.
    int count(double atScaleOne, int minimum) const {
        return std::max(minimum, int(std::lround(atScaleOne * m_scale)));
    }

    void refuseWhenNotEmpty();
    void readContext();
    void prepareFirms();
    void makeStaff();
    void makeReference();
    void makeSites();
    void makeContracts();
    void makeVisits();
    void makeInvoices();
    void makeReceipts();
    void numberDocuments();
    void makeFollowUps();
    void write();

    int fyOf(int day) const;
    const std::string& bs(int day) const;
    int pickStaff(int preferred, int team, int day, Rng& r) const;
    int userOfAccountsOn(int day, Rng& r) const;
    int contractOn(const Site& s, int day, Rng& r) const;
    void addInvoice(Invoice inv) { m_invoices.push_back(std::move(inv)); }
    void settle(int invoiceIndex, Rng& r);

    QSqlDatabase m_db;
    double m_scale;
    quint32 m_seed;
    std::function<void(const QString&)> m_progress;

    // Server's today as a Julian day; no generated day goes beyond it.
    int m_today = 0;
    std::vector<FiscalYear> m_years; // the years of the demo, oldest first
    // First day of the oldest demo year.
    int m_windowStart = 0;
    int m_calendarFrom = 0;
    std::vector<std::string> m_bs; // BS text by day from m_calendarFrom
    Keys m_keys;
    std::vector<Firm> m_firms;
    std::vector<int> m_menus;
    // Used to make the stored passwords of the new users.
    quint8 m_dbKey = 0;

    std::vector<Staff> m_staff;
    std::vector<std::vector<int>> m_teamStaff; // indexes by team
    // Sector key of each site Kind.
    std::vector<int> m_sectorOfKind;
    // Key of the head-office sector, existing or made in makeReference.
    int m_hoSector = 0;
    std::vector<int> m_districtIds;
    std::vector<int> m_areaIds;
    std::vector<ProgramType> m_types;
    std::vector<Version> m_versions;
    std::vector<CompileType> m_compiles;
    std::vector<int> m_platformIds;
    std::vector<std::pair<int, std::string>> m_groups;
    std::vector<Account> m_accounts;
    int m_cashAccount = 0;
    int m_tdsAccount = 0;
    // Deposit bank accounts of each firm; receipts banked for a firm pick among them.
    std::map<int, std::vector<int>> m_bankOfFirm;

    std::vector<Site> m_sites;
    std::vector<Contract> m_contracts;
    std::vector<Visit> m_visits;
    std::vector<Invoice> m_invoices;
    std::vector<Receipt> m_receipts;

    DemoSummary m_summary;
};

// Any district whose area index is not 0 counts as outside, which sends its sites to the outside
// support team and raises visit charges.
bool Site::outside() const {
    return demo::districts()[std::size_t(district)].area != 0;
}

// Latest year starting on or before day, searched from the newest; days before the first year give
// 0.
int Builder::fyOf(int day) const {
    for (int i = int(m_years.size()) - 1; i >= 0; --i)
        if (day >= m_years[std::size_t(i)].start)
            return i;
    return 0;
}

// The BS text comes from the table loaded in readContext; a day outside that range throws.
const std::string& Builder::bs(int day) const {
    const int i = day - m_calendarFrom;
    if (i < 0 || i >= int(m_bs.size()))
        throw DbError(QStringLiteral("The calendar has no row for %1")
                          .arg(QDate::fromJulianDay(day).toString(Qt::ISODate)));
    return m_bs[std::size_t(i)];
}

// ---------------------------------------------------------------------------------------

void Builder::refuseWhenNotEmpty() {
    // Taken before the check so that a client saved meanwhile cannot slip in between.
    execScript(m_db,
               QStringLiteral("lock table client, clientinfo, invoice, cashreceipt, clientvisit "
                              "in share row exclusive mode"),
               QStringLiteral("lock"));
    // Any row in any of the five tables refuses the run.
    const bool used =
        scalar(QStringLiteral("select exists (select 1 from client) or exists (select 1 "
                              "from clientinfo) or exists (select 1 from invoice) or "
                              "exists (select 1 from cashreceipt) or exists (select 1 "
                              "from clientvisit)"),
               {}, m_db)
            .toBool();
    if (used)
        throw DemoDataRefused(QStringLiteral(
            "The database already has clients or bills; demo data goes only into a new database."));
}

void Builder::readContext() {
    // Today comes from the server, so every generated day is measured against the database's
    // clock.
    m_today = int(servertoday(Dialect(), m_db).toJulianDay());

    std::vector<FiscalYear> all;
    {
        SqlQuery q(m_db);
        // Each year's start is a BS date; the join gives its AD day.
        q.exec(QStringLiteral(
            "select f.prefix, f.fiscalyear, c.ad_date from fiscalyr f join calendar c "
            "on c.bs_date = f.startdate order by f.startdate"));
        while (q.next()) {
            FiscalYear y;
            y.prefix = q.value(0).toString().toStdString();
            y.label = q.value(1).toString().toStdString();
            y.start = int(q.value(2).toDate().toJulianDay());
            all.push_back(y);
        }
    }
    // A year ends the day before the next starts; the last known year is taken as 365 days long.
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i].end = i + 1 < all.size() ? all[i + 1].start - 1 : all[i].start + 364;
    // The newest year that has begun by today.
    int current = -1;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].start <= m_today)
            current = int(i);
    if (current < 0)
        throw DbError(QStringLiteral("No fiscal year has started by today; is this a database made "
                                     "by orvante-db init?"));
    // Number of demo years: 3 at scale 1, at least 2 (scale 0.2 would give 1), at most 10.
    const int wanted = std::clamp(int(std::lround(3 * m_scale)), 2, 10);
    const int first = std::max(0, current - wanted + 1);
    // Years from first through current, oldest first; fewer when the database holds fewer.
    m_years.assign(all.begin() + first, all.begin() + current + 1);
    m_windowStart = m_years.front().start;
    for (const auto& y : m_years)
        m_summary.fiscalYears << QString::fromStdString(y.label);

    // The loaded calendar spans one day either side of the demo years.
    m_calendarFrom = m_windowStart - 1;
    const int calendarTo = m_years.back().end + 1;
    m_bs.assign(std::size_t(calendarTo - m_calendarFrom + 1), std::string());
    {
        SqlQuery q(m_db);
        q.prepare(QStringLiteral(
                      "select bs_date, ad_date from calendar where ad_date between :a and :b"))
            .bind(QStringLiteral(":a"), QDate::fromJulianDay(m_calendarFrom))
            .bind(QStringLiteral(":b"), QDate::fromJulianDay(calendarTo))
            .exec();
        // Rows go by offset from m_calendarFrom; days without a calendar row keep an empty string.
        while (q.next())
            m_bs[std::size_t(q.value(1).toDate().toJulianDay() - m_calendarFrom)] =
                q.value(0).toString().toStdString();
    }

    auto maxOf = [this](const char* sql) {
        return scalar(QString::fromLatin1(sql), {}, m_db).toInt();
    };
    m_keys.emp = maxOf("select coalesce(max(id), 0) from emplist");
    m_keys.team = maxOf("select coalesce(max(team_id), 0) from team");
    m_keys.district = maxOf("select coalesce(max(dis_id), 0) from district");
    m_keys.area = maxOf("select coalesce(max(area_id), 0) from client_area");
    m_keys.sector = maxOf("select coalesce(max(sect_code), 0) from sector");
    m_keys.platform = maxOf("select coalesce(max(sn), 0) from platform_type");
    m_keys.programType = maxOf("select coalesce(max(sn), 0) from program_type");
    m_keys.version = maxOf("select coalesce(max(sn), 0) from program_version");
    m_keys.compile = maxOf("select coalesce(max(sn), 0) from compile_type");
    // Defaults to 1 on an empty table, so new groups start at 2 and never clash with the no-chain
    // value of Site::group.
    m_keys.group = maxOf("select coalesce(max(grpid), 1) from clientgroup");
    m_keys.account = maxOf("select coalesce(max(ac_code), 0) from ac_code");
    m_keys.phone = maxOf("select coalesce(max(sn), 0) from telephone");
    // With the default 1, staff user ids start at 2; 1 is the fallback and creator id used in
    // write().
    m_keys.user = maxOf("select coalesce(max(userid), 1) from userlist");
    m_keys.usermenu = maxOf("select coalesce(max(nouseid), 0) from usermenu");
    // The defaults match the group and subgroup codes written for client accounts; makeReference
    // takes the next codes for the TDS account.
    m_keys.acGroup = maxOf("select coalesce(max(gr_code), 101) from ac_group");
    m_keys.acSubgroup = maxOf("select coalesce(max(sb_code), 102) from ac_subgroup");
    m_keys.userlists = maxOf("select coalesce(max(emp_code), 0) from userlists");
    // 0 when no HO sector exists, which makes makeReference allocate one.
    m_hoSector = maxOf("select coalesce(min(sect_code), 0) from sector where upper(sector) = 'HO'");
    {
        SqlQuery q(m_db);
        q.exec(QStringLiteral("select menuid from menusys order by menuid"));
        while (q.next())
            m_menus.push_back(q.value(0).toInt());
    }
    // Key that storedpassword combines with each login.
    m_dbKey = AppSettings().databaseKey();
}

// The house bills through three companies; the first comes with the database.
void Builder::prepareFirms() {
    struct Wanted {
        int firm;
        const char* name;
        const char* shortName;
        const char* regno;
        const char* pan;
    };
    // Firms 2 and 3 are filled in unless already active.
    const Wanted wanted[] = {
        {2, "Orvante Health Systems Pvt. Ltd.", "OHSPL", "2218/071/072", "606781245"},
        {3, "Himshikhar Infotech Pvt. Ltd.", "HIPL", "3140/074/075", "609954310"},
    };
    for (const Wanted& w : wanted) {
        // Invalid when the firm has no row.
        const QVariant active = scalar(QStringLiteral("select active from firms where firm = :f"),
                                       {{QStringLiteral(":f"), w.firm}}, m_db);
        if (active.isValid() && active.toInt() == 1)
            continue; // a firm the site set up itself stays as it is
        // Saved as the company profile saves a firm, which gives it a receipt letter of its
        // own.
        FirmSettings f;
        f.firm = w.firm;
        f.firmname = QString::fromLatin1(w.name);
        f.shortname = QString::fromLatin1(w.shortName);
        f.regno = QString::fromLatin1(w.regno);
        f.pan = QString::fromLatin1(w.pan);
        f.active = true;
        updatefirms(Dialect(), f, m_db);
    }
    SqlQuery q(m_db);
    // Only active firms 1 to 3 are billed through; sites drawn to another firm fall back to firm
    // 1.
    q.exec(
        QStringLiteral("select firm, firmtype, shortfirm from firms where active = 1 and firm <= 3 "
                       "order by firm"));
    while (q.next())
        m_firms.push_back({q.value(0).toInt(), q.value(1).toString().toStdString(),
                           q.value(2).toString().toStdString()});
    if (m_firms.empty() || m_firms.front().firm != 1)
        throw DbError(QStringLiteral("Firm 1 is missing or inactive."));
    // The one-letter type goes into receipt numbers and visit numbers.
    for (const Firm& f : m_firms)
        if (f.type.size() != 1)
            throw DbError(QStringLiteral("Firm %1 has no type letter.").arg(f.firm));
}

// ---------------------------------------------------------------------------------------
// Staff

void Builder::makeStaff() {
    Rng r = rng(1);
    // At scale 1: total 17; accounts 1; marketing 2; management 2; technical 12, split into
    // hardware 2, hospital 2, outside 4 and valley 4; former technical staff lround(12 * 0.035 *
    // 3) = 1.
    const int total = std::max(8, int(std::lround(12 + 5.3 * m_scale)));
    const int accounts = std::max(1, int(std::lround(total * 0.08)));
    const int marketing = std::max(1, int(std::lround(total * 0.1)));
    const int management = m_scale >= 5 ? 3 : 2;
    const int technical = std::max(4, total - accounts - marketing - management);
    const int hardware = std::max(1, int(std::lround(technical * 0.15)));
    const int hospital = std::max(1, int(std::lround(technical * 0.2)));
    const int outside = std::max(1, int(std::lround(technical * 0.3)));
    const int valley = std::max(1, technical - hardware - hospital - outside);
    const int years = int(m_years.size());
    const int formerTech = int(std::lround(technical * 0.035 * years));

    std::set<std::string> names, logins;
    // Draws until the full name is unused.
    auto person = [&](bool female) {
        for (;;) {
            const std::string first =
                female ? r.pick(demo::femaleNames()) : r.pick(demo::maleNames());
            const std::string last = r.pick(demo::surnames());
            if (names.insert(first + " " + last).second)
                return std::make_pair(first, last);
        }
    };
    auto add = [&](int dept, int team, const char* designation, bool current) {
        Staff s;
        s.id = ++m_keys.emp;
        const auto [first, last] = person(r.chance(dept == Technical ? 0.2 : 0.45));
        s.name = first + " " + last;
        // The login is the upper-cased first name, then first name plus surname initial, then the
        // full name when the shorter ones are taken.
        s.login = upper(first);
        if (!logins.insert(s.login).second) {
            s.login = upper(first + last.substr(0, 1));
            if (!logins.insert(s.login).second) {
                s.login = upper(first + last);
                logins.insert(s.login);
            }
        }
        s.dept = dept;
        s.team = team;
        s.designation = designation;
        s.email = lower(first) + "." + lower(last) + "@orvante.com.np";
        s.mobile = (r.chance(0.7) ? "984" : "986") + digits(r, 7);
        const int teamSoFar = int(m_teamStaff[std::size_t(team)].size());
        // Former staff joined before the window and left between 60 days after its start and 30
        // days before today, when the window allows it.
        if (!current) {
            s.join = m_windowStart - r.range(100, 1500);
            s.leave = r.range(m_windowStart + 60, std::max(m_windowStart + 61, m_today - 30));
        } else if (teamSoFar == 0 || r.chance(0.65)) {
            // The first of a team was there from the start, so each team always has someone.
            s.join = m_windowStart - r.range(60, 3000);
        } else {
            // Later joiners arrive between the window start and 45 days before today.
            s.join = r.range(m_windowStart, std::max(m_windowStart, m_today - 45));
        }
        m_teamStaff[std::size_t(team)].push_back(int(m_staff.size()));
        m_staff.push_back(std::move(s));
    };
    // Must come before the first add, which reads and grows these lists.
    m_teamStaff.assign(TeamCount, {});
    // Management goes first so it always holds the first emplist ids.
    add(Management, ManagementTeam, "Managing Director", true);
    add(Management, ManagementTeam, "Operations Manager", true);
    if (management > 2)
        add(Management, ManagementTeam, "Technical Manager", true);
    for (int i = 0; i < accounts; ++i)
        add(Accounts, AccountsTeam, i == 0 ? "Senior Accountant" : "Account Assistant", true);
    for (int i = 0; i < marketing; ++i)
        add(Marketing, MarketingTeam, i == 0 ? "Marketing Manager" : "Marketing Officer", true);
    const std::pair<int, int> techTeams[] = {{ValleySupport, valley},
                                             {OutsideSupport, outside},
                                             {HospitalSystems, hospital},
                                             {HardwareTeam, hardware}};
    for (auto [team, n] : techTeams)
        for (int i = 0; i < n; ++i)
            add(Technical, team,
                i == 0                    ? "Team Leader"
                : team == HardwareTeam    ? "Hardware Technician"
                : team == HospitalSystems ? "Implementation Engineer"
                : r.chance(0.3)           ? "Senior Support Engineer"
                                          : "Support Engineer",
                true);
    for (int i = 0; i < formerTech; ++i)
        add(Technical,
            r.pick(std::vector<int>{ValleySupport, OutsideSupport, HospitalSystems, HardwareTeam}),
            "Support Engineer", false);
    // User ids are handed out after everyone exists, in m_staff order.
    for (Staff& s : m_staff) {
        s.userId = ++m_keys.user;
        s.supervisor = s.dept == Management || s.designation == std::string("Senior Accountant") ||
                       s.designation == std::string("Team Leader");
        m_summary.users << QString::fromStdString(s.login);
    }
}

// Returns the preferred staff when active that day, else tries six random members of the team,
// then the first active member of any technical team in a fixed order. The last resort is the
// first valley member, even when inactive; makeStaff always puts someone there.
int Builder::pickStaff(int preferred, int team, int day, Rng& r) const {
    if (preferred >= 0 && m_staff[std::size_t(preferred)].activeOn(day))
        return preferred;
    const auto& members = m_teamStaff[std::size_t(team)];
    for (int tries = 0; tries < 6 && !members.empty(); ++tries) {
        const int i = r.pick(members);
        if (m_staff[std::size_t(i)].activeOn(day))
            return i;
    }
    for (int t : {ValleySupport, OutsideSupport, HospitalSystems, HardwareTeam})
        for (int i : m_teamStaff[std::size_t(t)])
            if (m_staff[std::size_t(i)].activeOn(day))
                return i;
    return m_teamStaff[ValleySupport].front();
}

// One random accountant draws; when that one is not active that day the user falls back to 1.
int Builder::userOfAccountsOn(int day, Rng& r) const {
    const auto& members = m_teamStaff[AccountsTeam];
    const int i = r.pick(members);
    return m_staff[std::size_t(i)].activeOn(day) ? m_staff[std::size_t(i)].userId : 1;
}

// ---------------------------------------------------------------------------------------
// Reference rows: places, sectors, products, groups, accounts

void Builder::makeReference() {
    for (std::size_t i = 0; i < demo::areas().size(); ++i)
        m_areaIds.push_back(++m_keys.area);
    for (std::size_t i = 0; i < demo::districts().size(); ++i)
        m_districtIds.push_back(++m_keys.district);
    m_sectorOfKind.resize(KindCount);
    for (int k = 0; k < KindCount; ++k)
        m_sectorOfKind[std::size_t(k)] = ++m_keys.sector;
    // Allocated after the kind sectors, so an HO sector made here has the highest code.
    if (m_hoSector == 0)
        m_hoSector = ++m_keys.sector;

    // Three ids in Platform order.
    for (int p = 0; p < 3; ++p)
        m_platformIds.push_back(++m_keys.platform);
    // The order matters: makeSites picks program types by position, 0 to 8.
    m_types = {
        {0, "Pharmacy Retail", Windows},
        {0, "Pharmacy Wholesale", Windows},
        {0, "Hospital Management", Windows},
        {0, "Clinic & OPD", Windows},
        {0, "Pathology Lab", Windows},
        {0, "Cloud Pharmacy", Web},
        {0, "Cloud Hospital", Web},
        {0, "DOS Pharmacy", Dos},
        {0, "DOS Billing", Dos},
    };
    for (auto& t : m_types)
        t.sn = ++m_keys.programType;
    // The last number is the type index; within a type the last listed counts as the newest.
    m_versions = {
        {0, "Orvi Pharma Lite 4.2", 18000, 0},  {0, "Orvi Pharma Pro 5.0", 30000, 0},
        {0, "Orvi Pharma Pro 6.1", 38000, 0},   {0, "Orvi Distributor 3.5", 45000, 1},
        {0, "Orvi Distributor 4.0", 60000, 1},  {0, "Orvi HMS 2.4", 150000, 2},
        {0, "Orvi HMS 3.0", 250000, 2},         {0, "Orvi Clinic 2.0", 35000, 3},
        {0, "Orvi Clinic 2.5", 45000, 3},       {0, "Orvi Lab 1.8", 40000, 4},
        {0, "Orvi Lab 2.2", 55000, 4},          {0, "Orvi Cloud Pharma 1.0", 24000, 5},
        {0, "Orvi Cloud Pharma 2.0", 30000, 5}, {0, "Orvi Cloud HMS 1.2", 120000, 6},
        {0, "Orvi Pharma DOS 2.7", 12000, 7},   {0, "Orvi Billing DOS 1.9", 15000, 8},
    };
    for (auto& v : m_versions)
        v.sn = ++m_keys.version;
    // Windows has three entries, so index 2 of the Windows list is the client-server build given
    // to care sites.
    m_compiles = {
        {0, "Single User", Windows},         {0, "Multi User (LAN)", Windows},
        {0, "Client-Server (SQL)", Windows}, {0, "Cloud Hosted", Web},
        {0, "On-Premise Server", Web},       {0, "Single User DOS", Dos},
        {0, "Novell Network", Dos},
    };
    for (auto& c : m_compiles)
        c.sn = ++m_keys.compile;

    Rng r = rng(2);
    const auto chains = demo::chainNames();
    // Chains to make: 5 at scale 1, 15 at scale 2, never more than there are chain names.
    const int groups = std::min(int(chains.size()), count(5, 2) + (m_scale >= 2 ? 5 : 0));
    std::vector<int> order(chains.size());
    std::iota(order.begin(), order.end(), 0);
    // A shuffle so that each group takes a different chain name.
    for (std::size_t i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[std::size_t(r.below(int(i) + 1))]);
    for (int i = 0; i < groups; ++i)
        m_groups.push_back({++m_keys.group, chains[std::size_t(order[std::size_t(i)])]});

    // Deposit accounts: the cash box and a bank account of each firm.
    auto account = [this](const std::string& name, const std::string& shortName, int group, int sub,
                          int firm, bool bank, const char* paymode) {
        Account a;
        a.code = ++m_keys.account;
        a.group = group;
        a.subgroup = sub;
        a.name = name;
        a.shortName = shortName;
        a.firm = firm;
        a.bank = bank;
        a.paymode = paymode;
        m_accounts.push_back(a);
        return a.code;
    };
    // The cash box serves all firms, hence firm 0.
    m_cashAccount = account("Cash in Hand", "CASH", 100, 100, 0, true, "Cash");
    const char* banks[] = {"Annapurna Commercial Bank", "Kanchan Merchant Bank",
                           "Trishuli Development Bank"};
    for (const Firm& f : m_firms) {
        // Firm 1 takes the first bank, firm 2 the second, and so on in turn.
        const std::string bank = banks[std::size_t(f.firm - 1) % 3];
        std::string initials;
        // Initials are the first letter of each word, so a three-word bank name gives three
        // letters.
        for (std::size_t i = 0; i < bank.size(); ++i)
            if (i == 0 || bank[i - 1] == ' ')
                initials.push_back(bank[i]);
        m_bankOfFirm[f.firm].push_back(account(bank + " - " + f.shortName + " Current A/C",
                                               initials + "-" + f.shortName, 100, 100, f.firm, true,
                                               "Bank"));
    }
    // Firm 1 gets a second account, so its banked receipts split between two.
    m_bankOfFirm[1].push_back(
        account("Kanchan Merchant Bank - Collection A/C", "KMB-COLL", 100, 100, 1, true, "Bank"));
    // New group and subgroup codes for the TDS account; write() inserts their rows.
    ++m_keys.acGroup;
    ++m_keys.acSubgroup;
    m_tdsAccount =
        account("TDS Receivable", "TDS", m_keys.acGroup, m_keys.acSubgroup, 0, false, "");
}

// ---------------------------------------------------------------------------------------
// Client sites and their contracts

void Builder::makeSites() {
    Rng r = rng(3);
    // 500 sites at scale 1, at least 5.
    const int siteCount = count(500, 5);
    const int years = int(m_years.size());
    // With three years, 85% of sites existed before the window and 3.6% close during it.
    const double oldShare = 1.0 - 0.05 * years;
    const double closedShare = 0.012 * years;
    const auto dists = demo::districts();
    std::vector<double> distWeights;
    for (const auto& d : dists)
        distWeights.push_back(d.weight);
    std::set<std::string> usedNames;

    std::vector<Site> sites(static_cast<std::size_t>(siteCount));
    for (Site& s : sites) {
        s.kind = Kind(r.weighted(kKindShare));
        s.district = r.weighted(distWeights);
        const auto& d = dists[std::size_t(s.district)];
        const auto towns = split(d.towns);
        s.town = r.pick(towns);
        const bool care = isCare(s.kind);

        s.name = siteName(s.kind, s.town, r, usedNames);

        s.platform = Platform(r.weighted(kPlatformShare));
        int type = 0;
        // Program type index by platform and kind, positions in m_types: Windows 0 to 4, web 5 or
        // 6, DOS 7 or 8.
        if (s.platform == Windows)
            type = s.kind == RetailPharmacy      ? 0
                   : s.kind == WholesalePharmacy ? 1
                   : care                        ? 2
                   : s.kind == Diagnostic        ? 4
                                                 : 3;
        else if (s.platform == Web)
            type = s.kind == RetailPharmacy || s.kind == WholesalePharmacy ? 5 : 6;
        else
            type = s.kind == RetailPharmacy || s.kind == WholesalePharmacy ? 7 : 8;
        s.programType = type;
        // Never empty, since each of the nine types has at least one version.
        std::vector<int> versions;
        for (std::size_t v = 0; v < m_versions.size(); ++v)
            if (m_versions[v].type == type)
                versions.push_back(int(v));
        // Most sites run the newest version of their type.
        s.version = r.chance(0.55) ? versions.back() : r.pick(versions);
        std::vector<int> compiles;
        for (std::size_t c = 0; c < m_compiles.size(); ++c)
            if (m_compiles[c].platform == s.platform)
                compiles.push_back(int(c));
        // The Windows list has three entries, so compiles[2] exists.
        s.compile = care && s.platform == Windows ? compiles[2] : r.pick(compiles);
        s.dos2visual = s.platform == Windows && r.chance(0.12);
        // List price cut to 80–100% and rounded to 1000 rupees: 30000 rupees at 87% is 26100,
        // stored as 2600000 paisa.
        s.progRate =
            roundTo(rupees(m_versions[std::size_t(s.version)].rateRupees) * r.range(80, 100) / 100,
                    rupees(1000));

        // Client type 1 to 3, with the odds chosen by whether the site is a care site.
        s.clientType = 1 + r.weighted(kClientTypeShare[care]);
        s.category = s.kind == HospitalKind                                        ? 'A'
                     : care || s.kind == Diagnostic || s.kind == WholesalePharmacy ? 'B'
                     : r.chance(0.7)                                               ? 'C'
                                                                                   : 'D';
        s.sector = m_sectorOfKind[std::size_t(s.kind)];
        const bool female = r.chance(0.3);
        const std::string first = female ? r.pick(demo::femaleNames()) : r.pick(demo::maleNames());
        s.supervisor =
            (care && r.chance(0.5) ? "Dr. " : "") + first + " " + r.pick(demo::surnames());
        s.address = cut(s.town == d.name ? s.town : s.town + ", " + d.name, 100);
        // Phone code 01 gets a 4 or 5 and six digits; other codes get 5 and five digits.
        if (std::string(d.phoneCode) == "01")
            s.telephone = "01-" + std::string(r.chance(0.6) ? "4" : "5") + digits(r, 6);
        else
            s.telephone = std::string(d.phoneCode) + "-5" + digits(r, 5);
        s.mobile =
            std::string(r.chance(0.6) ? "98" : "97") + std::to_string(r.range(0, 9)) + digits(r, 7);
        // Half the sites get an email made of the name's letters and digits before any comma, at
        // most 20, a number and a mail domain.
        if (r.chance(0.5)) {
            for (char c : s.name.substr(0, s.name.find(',')))
                if (std::isalnum(static_cast<unsigned char>(c)) && s.email.size() < 20)
                    s.email.push_back(char(std::tolower(static_cast<unsigned char>(c))));
            s.email += std::to_string(r.range(1, 99)) + "@gmail.com";
        }
        // Sites in area 0 lie 2–20 km away; others use the district distance ±10%, at least 20.
        s.milage =
            d.area == 0 ? r.range(2, 20) : std::max(20, d.km + r.range(-d.km / 10, d.km / 10));
        s.pan = r.chance(0.65) ? std::string(r.chance(0.5) ? "30" : "60") + digits(r, 7)
                               : std::string();
        if (s.kind == RetailPharmacy || s.kind == WholesalePharmacy)
            s.dda = std::to_string(r.range(1000, 39999)) + "/0" + std::to_string(r.range(60, 80));

        // An old site started from 30 days to 15 years before the window; a new one between the
        // window start and a week before today.
        if (r.chance(oldShare))
            s.start = m_windowStart - r.range(30, 15 * 365);
        else
            s.start = r.range(m_windowStart, std::max(m_windowStart, m_today - 7));
        // A closing lies at least 180 days after the start and 30 after the window start; it is
        // skipped when that would fall within 15 days of today.
        if (r.chance(closedShare)) {
            const int from = std::max(s.start + 180, m_windowStart + 30);
            if (from < m_today - 15)
                s.end = r.range(from, m_today - 15);
        }
        s.payer = r.weighted(kPayerShare);
        // Half of the care sites drawn as prompt payers become normal payers.
        if (care && s.payer == 0 && r.chance(0.5))
            s.payer = 1;
        s.tdsPayer = care || s.kind == WholesalePharmacy ? r.chance(0.7) : r.chance(0.04);
        s.chequeShare = care                          ? 0.8
                        : s.kind == WholesalePharmacy ? 0.6
                        : s.kind == Diagnostic        ? 0.4
                                                      : 0.12;
        // The billing firm follows the product line.
        const bool healthProduct = care || s.kind == Diagnostic || s.kind == Clinic;
        s.firm = 1 + r.weighted(kFirmShare[healthProduct]);
        // A firm missing or inactive in this database falls back to firm 1.
        if (std::none_of(m_firms.begin(), m_firms.end(),
                         [&s](const Firm& f) { return f.firm == s.firm; }))
            s.firm = 1;
    }

    // Ids follow the order the clients were taken on, as the client screen gives them.
    std::stable_sort(sites.begin(), sites.end(),
                     [](const Site& a, const Site& b) { return a.start < b.start; });
    // Ids continue after the highest id in the client table.
    const int firstId =
        1 + scalar(QStringLiteral("select coalesce(max(id), 0) from client"), {}, m_db).toInt();
    for (std::size_t i = 0; i < sites.size(); ++i) {
        sites[i].id = firstId + int(i);
        // Client account codes follow the deposit accounts taken in makeReference.
        sites[i].acCode = ++m_keys.account;
    }

    m_sites = std::move(sites);
}

// Chains, the staff in charge, and the contracts of each site.
void Builder::makeContracts() {
    Rng r = rng(9);
    std::vector<Site>& sites = m_sites;
    // Chains: a head office and a few member sites each.
    for (const auto& g : m_groups) {
        // Each draw that hits a site already in a chain is lost, so a chain may get fewer members
        // or none. The member with the earliest start becomes the head office.
        const int members = r.range(2, 6);
        int head = -1;
        for (int m = 0; m < members; ++m) {
            const int i = r.below(int(sites.size()));
            if (sites[std::size_t(i)].group != 1)
                continue;
            sites[std::size_t(i)].group = g.first;
            if (head < 0 || sites[std::size_t(i)].start < sites[std::size_t(head)].start)
                head = i;
        }
        if (head >= 0)
            sites[std::size_t(head)].sector = m_hoSector;
    }

    // The staff member in charge: a current engineer of the team for the site's place.
    for (Site& s : sites) {
        const bool care = isCare(s.kind);
        const int team = care ? HospitalSystems : s.outside() ? OutsideSupport : ValleySupport;
        // Never empty, since a team's first member is a current team leader.
        std::vector<int> current;
        for (int i : m_teamStaff[std::size_t(team)])
            if (m_staff[std::size_t(i)].leave == kNever)
                current.push_back(i);
        s.staff = r.pick(current);
    }

    // Contracts: the main one, and sometimes another firm or a branch billed apart.
    struct Pending {
        Contract c;
        int order;
    };
    std::vector<Pending> pending;
    // Chances of 0, 1, 2 or 3 extra contracts.
    const double extraWeights[] = {0.6, 0.25, 0.1, 0.05};
    for (std::size_t i = 0; i < sites.size(); ++i) {
        Site& s = sites[i];
        const bool annual = s.clientType == 1;
        // 12–20% of the program rate, rounded to 500 rupees, at least 5000: a rate of 26000 rupees
        // at 15% gives 3900, then 4000, and the floor makes it 5000.
        const Paisa mainFee =
            annual
                ? std::max(rupees(5000), roundTo(s.progRate * r.range(12, 20) / 100, rupees(500)))
                : 0;
        Contract main;
        main.site = int(i);
        main.name = s.name;
        main.firm = s.firm;
        main.fee = mainFee;
        main.start = s.start;
        main.end = s.end;
        main.regno = s.pan;
        main.dda = s.dda;
        pending.push_back({main, 0});
        const int extra = r.weighted(extraWeights);
        for (int e = 0; e < extra; ++e) {
            Contract c;
            c.site = int(i);
            const bool otherFirm = m_firms.size() > 1 && r.chance(0.5);
            if (otherFirm) {
                const Firm& f = m_firms[std::size_t(r.below(int(m_firms.size())))];
                c.firm = f.firm == s.firm
                             ? m_firms[(std::size_t(r.below(int(m_firms.size()) - 1)) + 1) %
                                       m_firms.size()]
                                   .firm
                             : f.firm;
                // Contracts under another firm use the upper-case site name.
                c.name = upper(s.name);
                c.remarks = r.chance(0.5) ? "Hardware AMC" : "IRD module AMC";
            } else {
                static const std::vector<std::string> shops = {" - BRANCH", " (UNIT 2)",
                                                               " - COUNTER 2"};
                static const std::vector<std::string> wards = {" - BRANCH", " - LAB UNIT",
                                                               " - PHARMACY UNIT"};
                static const std::vector<std::string> labs = {" - BRANCH", " - COLLECTION CENTRE"};
                const bool care =
                    s.kind == HospitalKind || s.kind == NursingHome || s.kind == Polyclinic;
                const auto& branches = care ? wards : s.kind == Diagnostic ? labs : shops;
                c.firm = s.firm;
                // The second extra contract gets " 2" after its suffix, the third " 3".
                c.name = cut(upper(s.name) + r.pick(branches) +
                                 (e > 0 ? " " + std::to_string(e + 1) : ""),
                             200);
            }
            // A branch pays 30–70% of the main fee, at least 3000 rupees.
            c.fee = annual ? std::max(rupees(3000),
                                      roundTo(mainFee * r.range(30, 70) / 100, rupees(500)))
                           : 0;
            // Half the extras start with the site; the rest later, but no later than 60 days
            // before today.
            c.start = r.chance(0.5) || s.start >= m_today - 60
                          ? s.start
                          : r.range(s.start, std::max(s.start, m_today - 60));
            // An extra never starts after the site closes, and ends with it.
            if (s.end != kNever)
                c.start = std::min(c.start, s.end);
            c.end = s.end;
            // Some extras close on their own at least 200 days after starting and 20 before today.
            if (c.end == kNever && r.chance(0.05) && c.start + 200 < m_today - 20)
                c.end = r.range(std::max(c.start + 200, m_windowStart + 10), m_today - 20);
            if (c.end != kNever && c.end < c.start)
                c.end = c.start;
            c.regno = r.chance(0.5) ? s.pan : std::string();
            pending.push_back({c, e + 1});
        }
    }
    // Serials follow the order of entry: by start day, the main row before its branches.
    std::stable_sort(pending.begin(), pending.end(), [&sites](const Pending& a, const Pending& b) {
        if (a.c.start != b.c.start)
            return a.c.start < b.c.start;
        if (a.c.site != b.c.site)
            return sites[std::size_t(a.c.site)].id < sites[std::size_t(b.c.site)].id;
        return a.order < b.order;
    });
    // Serials continue after the highest sn already in the client table.
    const int firstSn =
        1 + scalar(QStringLiteral("select coalesce(max(sn), 0) from client"), {}, m_db).toInt();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Contract c = pending[i].c;
        c.sn = firstSn + int(i);
        // Filled in serial order, so a site's main contract lands first.
        sites[std::size_t(c.site)].contracts.push_back(int(m_contracts.size()));
        m_contracts.push_back(std::move(c));
    }
    say(QStringLiteral("%1 client sites with %2 contracts")
            .arg(m_sites.size())
            .arg(m_contracts.size()));
}

// Prefers the main contract when active; with other contracts, it is still taken four times in
// five. Otherwise any contract active that day is drawn; -1 means the site had none open.
int Builder::contractOn(const Site& s, int day, Rng& r) const {
    const int main = s.contracts.front();
    if (m_contracts[std::size_t(main)].activeOn(day) && (s.contracts.size() == 1 || r.chance(0.8)))
        return main;
    std::vector<int> open;
    for (int c : s.contracts)
        if (m_contracts[std::size_t(c)].activeOn(day))
            open.push_back(c);
    return open.empty() ? -1 : r.pick(open);
}

// ---------------------------------------------------------------------------------------
// Visits and support contacts

void Builder::makeVisits() {
    Rng r = rng(4);
    // Category weights per support method (1 site, 2 remote, 3 telephone, 4 extra).
    const std::array<std::array<double, 7>, 5> categoryWeights = {{
        {0, 0, 0, 0, 0, 0, 0},
        {30, 25, 5, 8, 22, 5, 5},
        {60, 4, 20, 0, 8, 0, 8},
        {50, 5, 6, 14, 0, 0, 25},
        {0, 0, 0, 45, 0, 35, 20},
    }};
    // Bit m of a text's methods lets that method use it.
    std::array<std::array<std::vector<const demo::ServiceText*>, 7>, 5> texts;
    for (const auto& t : demo::serviceTexts())
        for (int m = 1; m <= 4; ++m)
            if (t.methods & (1 << m))
                texts[std::size_t(m)][std::size_t(t.category)].push_back(&t);
    // Share of the yearly contacts going to each method, indexed by method.
    const double methodShare[] = {0, 0.15, 0.35, 0.42, 0.08};
    // Indexed by client type: visit-only and no-charge clients call less.
    const double typeFactor[] = {0, 1.0, 0.75, 0.6};

    for (std::size_t si = 0; si < m_sites.size(); ++si) {
        const Site& s = m_sites[si];
        const bool care = isCare(s.kind);
        const int team = care ? HospitalSystems : s.outside() ? OutsideSupport : ValleySupport;
        // A visit is dropped when the site had no open contract that day or no text fits its
        // method and category.
        auto visit = [&](int day, int method, int category, const demo::ServiceText* text) {
            Rng& g = r;
            const int contract = contractOn(s, day, g);
            if (contract < 0 || !text)
                return;
            Visit v;
            v.day = day;
            // Between 09:30 and 18:00.
            v.secs = g.range(9 * 3600 + 1800, 18 * 3600);
            v.contract = contract;
            v.method = method;
            v.category = category;
            v.text = text->text;
            v.flags = text->flags;
            // Lengths in quarter hours: site visits 1–6 hours and remote work 0.5–3 in half-hour
            // steps; calls 0.25–1 hour; extra jobs 1–4 hours.
            switch (method) {
            case 1:
                v.quarters = 2 * g.range(2, 12);
                break;
            case 2:
                v.quarters = 2 * g.range(1, 6);
                break;
            case 3:
                v.quarters = g.range(1, 4);
                break;
            default:
                v.quarters = 2 * g.range(2, 8);
            }
            // Category 1 is hardware work: a hardware technician takes it in 60% of cases,
            // otherwise the staff in charge, if active.
            const bool hardwareJob = category == 1;
            v.staff = pickStaff(hardwareJob && g.chance(0.6) ? -1 : s.staff,
                                hardwareJob ? HardwareTeam : team, day, g);
            // Some site visits take a hardware helper, kept only when not the same person.
            if (method == 1 && g.chance(0.15)) {
                const int helper = pickStaff(-1, HardwareTeam, day, g);
                if (helper != v.staff)
                    v.staff1 = helper;
            }
            // Only site visits outside categories 3 and 5 can be charged. Visit clients always
            // pay; annual clients pay in 40% of outside visits.
            const bool chargeable = method == 1 && category != 3 && category != 5;
            if (chargeable &&
                (s.clientType == 2 || (s.clientType == 1 && s.outside() && g.chance(0.4)))) {
                // A valley visit costs 1000 or 1500 rupees; outside, the charge rises with
                // distance: 2500 up to 200 km, 3500 up to 450, else 5000.
                v.charge = !s.outside()      ? rupees(g.chance(0.5) ? 1000 : 1500)
                           : s.milage <= 200 ? rupees(2500)
                           : s.milage <= 450 ? rupees(3500)
                                             : rupees(5000);
            }
            // Categories 3 and above always count as solved; the others fail 8% of the time and
            // get a note.
            v.solved = category >= 3 || g.chance(0.92);
            if (!v.solved)
                v.note = g.pick(demo::unsolvedNotes());
            m_visits.push_back(v);
        };
        auto pickText = [&](int method, int category) {
            const auto& list = texts[std::size_t(method)][std::size_t(category)];
            return list.empty() ? nullptr : list[std::size_t(r.below(int(list.size())))];
        };

        // A new site is installed and its staff trained.
        if (s.start >= m_windowStart && s.start <= m_today) {
            // Install within three days of the start, but not after today.
            const int day = std::min(m_today, s.start + r.range(0, 3));
            visit(day, 1, 4, pickText(1, 4));
        }
        // A retail pharmacy on an annual Windows contract expects 8 × 1.0 × 1.06 = 8.48 contacts a
        // year.
        const double perYear =
            kKindVisits[s.kind] * typeFactor[s.clientType] * (s.platform == Dos ? 1.3 : 1.0) * 1.06;
        for (const FiscalYear& y : m_years) {
            const int from = std::max(y.start, s.start);
            const int to = std::min({y.end, s.end, m_today});
            if (to < from)
                continue;
            // Fraction of the year the site was open; a year the site did not touch is skipped
            // above.
            const double share = double(to - from + 1) / 365.0;
            for (int method = 1; method <= 4; ++method) {
                double lambda = perYear * share * methodShare[method];
                // Web sites get more remote support.
                if (method == 2 && s.platform == Web)
                    lambda *= 1.8;
                const int n = r.poisson(lambda);
                for (int k = 0; k < n; ++k) {
                    int day = r.range(from, to);
                    // A Saturday visit moves a day earlier, or a day later at the range start, and
                    // stays when the range is one day; calls and remote work stay on Saturday 20%
                    // of the time.
                    if (isSaturday(day) && (method == 1 || method == 4 || r.chance(0.8)))
                        day = day > from ? day - 1 : (day < to ? day + 1 : day);
                    const int category = r.weighted(categoryWeights[std::size_t(method)]);
                    visit(day, method, category, pickText(method, category));
                }
            }
        }
    }
    say(QStringLiteral("%1 visits and support calls").arg(m_visits.size()));
}

// ---------------------------------------------------------------------------------------
// Invoices

void Builder::makeInvoices() {
    Rng r = rng(5);
    const auto items = demo::saleItems();
    const int current = int(m_years.size()) - 1;

    // Visit charges follow the visit.
    for (const Visit& v : m_visits) {
        // 95% of charged visits are billed.
        if (v.charge == 0 || !r.chance(0.95))
            continue;
        Invoice inv;
        // Billed the same day in 60% of cases, otherwise 1–3 days later, never after today. The
        // visit day is used again when the contract has closed by then.
        inv.day = std::min(m_today, v.day + (r.chance(0.6) ? 0 : r.range(1, 3)));
        if (!m_contracts[std::size_t(v.contract)].activeOn(inv.day))
            inv.day = v.day;
        // A same-day bill follows the visit by 10–90 minutes, capped at 20:00.
        inv.secs = inv.day == v.day ? std::min(v.secs + r.range(600, 5400), 20 * 3600)
                                    : r.range(10 * 3600, 17 * 3600);
        inv.contract = v.contract;
        inv.staff = v.staff;
        inv.salestype = "VC";
        inv.naration = "VISIT CHARGE";
        // The period is the visit's BS date.
        inv.period = bs(v.day);
        inv.amount = v.charge;
        addInvoice(inv);
    }

    for (std::size_t ci = 0; ci < m_contracts.size(); ++ci) {
        const Contract& c = m_contracts[ci];
        const Site& s = m_sites[std::size_t(c.site)];
        const bool isMain = s.contracts.front() == int(ci);
        const bool pharmacy = s.kind == RetailPharmacy || s.kind == WholesalePharmacy;
        auto staffOn = [&](int day) {
            const bool care =
                s.kind == HospitalKind || s.kind == NursingHome || s.kind == Polyclinic;
            return pickStaff(s.staff,
                             care          ? HospitalSystems
                             : s.outside() ? OutsideSupport
                                           : ValleySupport,
                             day, r);
        };

        // The software itself, when the site came during the demo years.
        if (c.start >= m_windowStart && c.start <= m_today) {
            Invoice inv;
            inv.day = c.start;
            inv.secs = r.range(11 * 3600, 16 * 3600);
            inv.contract = int(ci);
            inv.staff = staffOn(c.start);
            inv.salestype = "OS";
            if (isMain) {
                // The main contract bills the program rate; a branch pays 10000–25000 rupees for
                // its setup.
                inv.naration =
                    cut("SOFTWARE INSTALLATION - " + upper(m_versions[std::size_t(s.version)].name),
                        100);
                inv.amount = s.progRate;
            } else {
                inv.naration = "ADDITIONAL BRANCH SETUP";
                inv.amount = rupees(r.range(20, 50) * 500);
            }
            addInvoice(inv);
        }

        for (int yi = 0; yi <= current; ++yi) {
            const FiscalYear& y = m_years[std::size_t(yi)];
            const int from = std::max(y.start, c.start);
            const int to = std::min({y.end, c.end, m_today});
            if (to < from)
                continue;
            // The annual service is billed from the first full year of the contract.
            if (c.fee > 0 && c.start < y.start) {
                Invoice inv;
                // Within 35 days of the year's or contract's start; a Saturday moves a day earlier
                // unless it is the first day.
                inv.day = std::min(to, from + r.range(0, 35));
                if (isSaturday(inv.day) && inv.day > from)
                    --inv.day;
                inv.secs = r.range(10 * 3600, 17 * 3600 + 1800);
                inv.contract = int(ci);
                inv.staff = staffOn(inv.day);
                inv.salestype = "AS";
                inv.naration = "ANNUAL SERVICE CHARGE FOR " + y.label;
                inv.period = bs(y.start) + " TO " + bs(y.end);
                // Fees were lower in earlier years.
                inv.amount = std::max(
                    rupees(3000), roundTo(c.fee * (100 - 4 * (current - yi)) / 100, rupees(100)));
                addInvoice(inv);
            }
            // Other sales: consumables for the counters, licences, training, modules.
            const double share = double(to - from + 1) / 365.0;
            const double consumables = pharmacy ? 2.2 : 0.65;
            // Counts scale with the open share of the year; branches buy 40% as much.
            const int n = r.poisson((consumables + 0.7) * share * (isMain ? 1.0 : 0.4));
            for (int k = 0; k < n; ++k) {
                const demo::SaleItem* item = nullptr;
                // Up to eight draws for an item fitting the site and the consumable roll; with
                // none, the sale is skipped.
                for (int tries = 0; tries < 8 && !item; ++tries) {
                    const auto& cand = items[std::size_t(r.below(int(items.size())))];
                    if ((cand.pharmacyOnly && !pharmacy) ||
                        (cand.consumable != r.chance(consumables / (consumables + 0.7))))
                        continue;
                    item = &cand;
                }
                if (!item)
                    continue;
                Invoice inv;
                inv.day = r.range(from, to);
                inv.secs = r.range(10 * 3600, 17 * 3600 + 1800);
                inv.contract = int(ci);
                inv.staff = staffOn(inv.day);
                inv.salestype = "OS";
                inv.naration = item->text;
                // Amounts are multiples of 50 rupees within the item's range.
                inv.amount = rupees(r.range(item->minRupees / 50, item->maxRupees / 50) * 50);
                if (!item->consumable && r.chance(0.3))
                    inv.remarks = "As per the quotation";
                addInvoice(inv);
            }
        }
    }
    say(QStringLiteral("%1 invoices").arg(m_invoices.size()));
}

// ---------------------------------------------------------------------------------------
// Receipts

void Builder::settle(int index, Rng& r) {
    Invoice& inv = m_invoices[std::size_t(index)];
    const Contract& c = m_contracts[std::size_t(inv.contract)];
    const Site& s = m_sites[std::size_t(c.site)];
    // Payments stop at the contract's end or today.
    const int lastDay = std::min(m_today, c.end);

    // Every receipt starts as cash into the cash box; a receipt on the invoice day comes up to an
    // hour after it, and by 21:00 at the latest.
    auto base = [&](int day) {
        Receipt rc;
        rc.day = day;
        rc.secs = day == inv.day ? std::min(inv.secs + r.range(300, 3600), 21 * 3600)
                                 : r.range(10 * 3600, 17 * 3600 + 1800);
        rc.invoice = index;
        // Usually the invoice's staff collects; an inactive collector is replaced by an active
        // one.
        rc.collector = r.chance(0.8) ? inv.staff : pickStaff(-1, ValleySupport, day, r);
        if (!m_staff[std::size_t(rc.collector)].activeOn(day))
            rc.collector = pickStaff(-1, ValleySupport, day, r);
        rc.userId = userOfAccountsOn(day, r);
        rc.chequeDay = day;
        rc.depositDay = day;
        rc.account = m_cashAccount;
        return rc;
    };
    // A firm without its own bank uses the first account of the first firm listed.
    auto bankOf = [&](int firm) {
        const auto it = m_bankOfFirm.find(firm);
        return it == m_bankOfFirm.end() ? m_bankOfFirm.begin()->second.front() : r.pick(it->second);
    };
    // Cheques are 7 or 8 digits. One in ten is post-dated by up to 20 days, the rest dated up to 3
    // days back. Deposit follows within 2 days, clearing 1–3 days later (past Saturday); clearDay
    // stays 0 when that is after today or in a rare cheque that never clears.
    auto asCheque = [&](Receipt& rc) {
        rc.cash = false;
        rc.bankname = r.pick(demo::drawerBanks());
        rc.chequeno = digits(r, 1 + r.below(2)) + digits(r, 6);
        rc.chequeDay = r.chance(0.1) ? rc.day + r.range(1, 20) : rc.day - r.range(0, 3);
        rc.depositDay = std::max(rc.day, rc.chequeDay) + r.range(0, 2);
        rc.account = bankOf(c.firm);
        int clear = rc.depositDay + r.range(1, 3);
        if (isSaturday(clear))
            ++clear;
        rc.clearDay = clear <= m_today && !r.chance(0.004) ? clear : 0;
    };

    // Paid at the counter with the invoice.
    if (inv.salestype != "AS" ? r.chance(0.15) : r.chance(0.03)) {
        Receipt rc = base(inv.day);
        rc.withInvoice = true;
        rc.total = inv.amount;
        rc.collector = inv.staff;
        if (r.chance(0.1))
            asCheque(rc);
        m_receipts.push_back(rc);
        inv.paid = inv.amount;
        return;
    }

    Paisa outstanding = inv.amount;
    int day = inv.day;
    int lastPaid = inv.day;
    const bool care = isCare(s.kind);
    // Defaulters pay nothing on 60% of their invoices.
    const bool skip = s.payer == 3 && r.chance(0.6);
    if (!skip) {
        Paisa discount = 0;
        std::string discountNote;
        // A whole bill is waived now and then; otherwise 8% get a discount: the odd part below 100
        // rupees or 3–10% rounded to 50 rupees. A bill of 12345 rupees has an odd part of 45.
        if (r.chance(0.005)) {
            discount = inv.amount;
            discountNote = "Waived as goodwill";
        } else if (r.chance(0.08)) {
            const Paisa odd = inv.amount % rupees(100);
            discount = odd > 0 && r.chance(0.5)
                           ? odd
                           : roundTo(inv.amount * r.range(3, 10) / 100, rupees(50));
            discount = std::min(discount, inv.amount);
            static const std::vector<std::string> notes = {
                "Rounding off", "Discount allowed by the director", "Loyalty discount",
                "Settlement discount", "Adjusted against the visit charge"};
            discountNote = odd == discount ? "Rounding off" : r.pick(notes);
        }
        const Paisa money = inv.amount - discount;
        const double partsRoll = r.unit();
        // Paid in one piece 90% of the time, two 8% and three 2%; a fully discounted bill still
        // gets one.
        const int parts = money == 0 ? 1 : partsRoll < 0.9 ? 1 : partsRoll < 0.98 ? 2 : 3;
        std::vector<Paisa> pieces;
        Paisa left = money;
        // Each early piece is 30–60% of the money, rounded to 100 rupees, and stops splitting when
        // it would take it all; the last piece is the remainder.
        for (int p = 0; p < parts - 1; ++p) {
            const Paisa piece = roundTo(money * r.range(30, 60) / 100, rupees(100));
            if (piece <= 0 || piece >= left)
                break;
            pieces.push_back(piece);
            left -= piece;
        }
        pieces.push_back(left);

        // Days before the first payment depend on the payer; care sites wait up to 30 days more.
        int delay = 0;
        switch (s.payer) {
        case 0:
            delay = r.range(0, 20);
            break;
        case 1:
            delay = r.range(10, 75);
            break;
        case 2:
            delay = r.range(45, 200);
            break;
        default:
            delay = r.range(60, 300);
        }
        if (care)
            delay += r.range(0, 30);
        day = inv.day + delay;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (p > 0)
                day += r.range(10, 60);
            if (isSaturday(day))
                ++day;
            // Pieces falling after the contract's end or today are never paid, leaving the rest
            // outstanding.
            if (day > lastDay)
                break;
            Receipt rc = base(day);
            const Paisa piece = pieces[p];
            if (s.tdsPayer && piece > 0) {
                // The client keeps back the tax deducted at source from what it pays.
                rc.total = (piece * 1000000 + 506726) / 1013453;
                rc.tds = piece - rc.total;
            } else {
                rc.total = piece;
            }
            // The discount rides on the last piece only, so it is lost when that piece is cut off
            // above.
            if (p + 1 == pieces.size()) {
                rc.discount = discount;
                rc.remarks = discountNote;
            } else {
                rc.remarks = "Part payment";
            }
            // A non-cheque piece still goes into a bank account 30% of the time; write() then
            // gives it a bank month.
            if (rc.total > 0 && r.chance(s.chequeShare))
                asCheque(rc);
            else if (rc.total > 0 && r.chance(0.3))
                rc.account = bankOf(c.firm);
            rc.paper = true;
            outstanding -= rc.amount();
            lastPaid = day;
            m_receipts.push_back(rc);
        }
    }

    // A contract is closed only when nothing is due: what is left is written off.
    if (outstanding > 0 && c.end <= m_today) {
        // Dated on the latest of the invoice, the last payment and the contract's end, but not
        // after today.
        Receipt rc = base(std::min(m_today, std::max({inv.day, lastPaid, c.end})));
        rc.discount = outstanding;
        rc.remarks = "Balance written off on closing";
        rc.paper = true;
        outstanding = 0;
        m_receipts.push_back(rc);
    }
    // Counts payments and write-offs, so paid equals the amount once the account is square.
    inv.paid = inv.amount - outstanding;
}

void Builder::makeReceipts() {
    Rng r = rng(6);
    // One stream in invoice order, so adding or moving an invoice changes all later receipts.
    for (int i = 0; i < int(m_invoices.size()); ++i)
        settle(i, r);
    say(QStringLiteral("%1 receipts").arg(m_receipts.size()));
}

// ---------------------------------------------------------------------------------------
// Document numbers: fiscal-year prefix, a letter, a head and a serial that runs without gaps
// in the order of entry.

void Builder::numberDocuments() {
    // Positions sorted by day, then time; stable, so equal times keep their build order.
    auto order = [](const auto& rows) {
        std::vector<int> idx(rows.size());
        std::iota(idx.begin(), idx.end(), 0);
        std::stable_sort(idx.begin(), idx.end(), [&rows](int a, int b) {
            const auto& x = rows[std::size_t(a)];
            const auto& y = rows[std::size_t(b)];
            return x.day != y.day ? x.day < y.day : x.secs < y.secs;
        });
        return idx;
    };

    // Reorder the invoices themselves, so that receipts can refer to them by position.
    {
        const auto idx = order(m_invoices);
        // where maps each old invoice position to its new one, for the receipts.
        std::vector<int> where(idx.size());
        std::vector<Invoice> sorted;
        sorted.reserve(idx.size());
        for (std::size_t i = 0; i < idx.size(); ++i) {
            where[std::size_t(idx[i])] = int(i);
            sorted.push_back(std::move(m_invoices[std::size_t(idx[i])]));
        }
        m_invoices = std::move(sorted);
        for (Receipt& rc : m_receipts)
            rc.invoice = where[std::size_t(rc.invoice)];
    }
    // Invoice serials run per fiscal year across all firms: the first of a year with prefix P is
    // P, "ASL", "0000001".
    std::vector<int> serial(m_years.size(), 0);
    for (Invoice& inv : m_invoices) {
        inv.fy = fyOf(inv.day);
        inv.number =
            m_years[std::size_t(inv.fy)].prefix + "ASL" + padded(++serial[std::size_t(inv.fy)], 7);
    }

    std::map<std::pair<int, int>, int> receiptSerial;
    std::map<int, int> paperBook;
    std::map<int, std::string> typeOf;
    for (const Firm& f : m_firms)
        typeOf[f.firm] = f.type;
    for (int i : order(m_receipts)) {
        Receipt& rc = m_receipts[std::size_t(i)];
        const int firm =
            m_contracts[std::size_t(m_invoices[std::size_t(rc.invoice)].contract)].firm;
        rc.fy = fyOf(rc.day);
        // Receipt serials run per year and firm.
        const int n = ++receiptSerial[{rc.fy, firm}];
        rc.number = m_years[std::size_t(rc.fy)].prefix + typeOf[firm] + "RE" + padded(n, 7);
        if (rc.paper) {
            auto& book = paperBook[firm];
            // Paper receipt books run per firm across years: firm 2 starts at 200001.
            if (book == 0)
                book = 100000 * firm + 1;
            rc.docno = std::to_string(book++);
        }
    }

    std::fill(serial.begin(), serial.end(), 0);
    // Visits are numbered with firm 1's letter.
    const std::string& visitType = typeOf[1];
    std::vector<Visit> sorted;
    sorted.reserve(m_visits.size());
    for (int i : order(m_visits))
        sorted.push_back(m_visits[std::size_t(i)]);
    m_visits = std::move(sorted);
    for (Visit& v : m_visits) {
        v.fy = fyOf(v.day);
        v.number = m_years[std::size_t(v.fy)].prefix + visitType + "CV" +
                   padded(++serial[std::size_t(v.fy)], 7);
    }
}

// The invoice book's follow-up: estimates handed over, original invoices after full
// payment, and expected payment days of what is still due.
void Builder::makeFollowUps() {
    Rng r = rng(7);
    // Day of each invoice's last receipt; 0 when there is none.
    std::vector<int> lastReceipt(m_invoices.size(), 0);
    for (const Receipt& rc : m_receipts)
        lastReceipt[std::size_t(rc.invoice)] =
            std::max(lastReceipt[std::size_t(rc.invoice)], rc.day);
    for (std::size_t i = 0; i < m_invoices.size(); ++i) {
        Invoice& inv = m_invoices[i];
        // Invoices at least a week old are usually handed over, within five days and not after
        // today.
        if (inv.day <= m_today - 7 && r.chance(0.85)) {
            inv.distribute = true;
            inv.issueDay = std::min(m_today, inv.day + r.range(0, 5));
        }
        // The original goes out once the invoice is settled, counting write-offs, and its last
        // receipt is a week old.
        if (inv.paid == inv.amount && lastReceipt[i] > 0 && lastReceipt[i] <= m_today - 7 &&
            r.chance(0.8))
            inv.original = true;
        // Some unpaid bills at least 20 days old get a follow-up entered between a week after the
        // bill and today, promising payment 7–45 days after the entry.
        if (inv.paid < inv.amount && inv.day <= m_today - 20 && r.chance(0.4)) {
            inv.payEntry = r.range(inv.day + 7, m_today);
            inv.payDay = r.range(7, 45);
            inv.payUser = userOfAccountsOn(inv.payEntry, r);
        }
    }
}

// ---------------------------------------------------------------------------------------

void Builder::write() {
    // Finishes the writer and records its row count in the summary.
    auto done = [this](const char* table, CopyWriter& w) {
        const qint64 n = w.finish();
        m_summary.rows.append({QString::fromLatin1(table), n});
        say(QStringLiteral("%1: %2 rows").arg(QString::fromLatin1(table)).arg(n));
    };
    Rng r = rng(8);
    // Turns a staff index into its emplist id.
    auto staffId = [this](int i) { return m_staff[std::size_t(i)].id; };

    {
        CopyWriter w(m_db, "team", "team_id, team_name");
        std::vector<int> ids;
        for (int t = 0; t < TeamCount; ++t) {
            ids.push_back(++m_keys.team);
            // Team keys are allocated here, in Team order, so ids[t] is team t's key.
            w.row(ids.back(), kTeamNames[t]);
        }
        done("team", w);
        CopyWriter e(m_db, "emplist",
                     "id, empname, status, department, team_id, userid, email, mobileno");
        // Status 1 puts a name on the client screen's staff list, the first of which a new
        // client starts with. Only the current support staff may be in charge of a client:
        // the invoice and visit screens list the support department alone.
        for (const Staff& s : m_staff)
            e.row(s.id, s.name, s.leave == kNever && s.dept == Technical, s.dept,
                  ids[std::size_t(s.team)], s.userId, s.email, s.mobile);
        done("emplist", e);
        CopyWriter l(m_db, "userlists", "emp_code, username, active");
        for (const Staff& s : m_staff)
            l.row(s.id, s.name, s.leave == kNever);
        done("userlists", l);
    }
    {
        CopyWriter u(m_db, "userlist",
                     "userid, loginid, username, password, logedin, status, supervisor, discount, "
                     "designation, created_userid, create_datetime");
        for (const Staff& s : m_staff) {
            // Made from the upper-cased login and the database key.
            const std::string stored =
                storedpassword(QString::fromStdString(s.login).toUpper(), m_dbKey).toStdString();
            // Created between 09:00 and 10:00 on the join day, or today for anyone joining later.
            u.row(s.userId, s.login, s.login, stored, 0, s.leave == kNever ? "Active" : "Deactive",
                  s.supervisor, s.dept == Accounts || s.dept == Management, s.designation, 1,
                  Moment{std::min(s.join, m_today), 9 * 3600 + r.range(0, 3600)});
        }
        done("userlist", u);

        // Menu ids of the catalogue a new database comes with.
        static const std::set<int> common = {2, 3, 36, 40, 42, 48, 49};
        // Menu sets by department; management gets every menu.
        static const std::set<int> technical = {5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 22};
        static const std::set<int> accounts = {1,  4,  5,  6,  7,  8,  9,  16, 17, 18,
                                               19, 20, 21, 22, 23, 24, 25, 26, 27, 35};
        static const std::set<int> marketing = {5, 6, 7, 8, 9, 10, 11, 12, 19, 22, 26, 27};
        CopyWriter m(m_db, "usermenu", "nouseid, userid, menuid, create_userid, created_datetime");
        for (const Staff& s : m_staff) {
            const std::set<int>& role = s.dept == Technical  ? technical
                                        : s.dept == Accounts ? accounts
                                                             : marketing;
            // Only menus present in menusys are granted.
            for (int menu : m_menus)
                if (s.dept == Management || common.count(menu) || role.count(menu))
                    m.row(++m_keys.usermenu, s.userId, menu, 1,
                          Moment{std::min(s.join, m_today), 10 * 3600});
        }
        done("usermenu", m);
    }
    {
        CopyWriter a(m_db, "client_area", "area_id, area_name");
        for (std::size_t i = 0; i < m_areaIds.size(); ++i)
            a.row(m_areaIds[i], demo::areas()[i]);
        done("client_area", a);
        CopyWriter d(m_db, "district", "dis_id, detail");
        for (std::size_t i = 0; i < m_districtIds.size(); ++i)
            d.row(m_districtIds[i], demo::districts()[i].name);
        done("district", d);
        static const char* kSectors[KindCount] = {
            "Retail Pharmacy", "Wholesale Pharmacy", "Hospital", "Nursing Home",
            "Polyclinic",      "Diagnostic Centre",  "Clinic"};
        CopyWriter s(m_db, "sector", "sect_code, sector, local_id");
        for (int k = 0; k < KindCount; ++k)
            s.row(m_sectorOfKind[std::size_t(k)], kSectors[k], 0);
        // True only when makeReference made the HO sector, since an existing one has a lower code.
        if (m_hoSector > m_sectorOfKind.back())
            s.row(m_hoSector, "HO", 0);
        done("sector", s);
        static const char* kPlatforms[] = {"Windows (Visual)", "Web / Cloud", "DOS"};
        CopyWriter p(m_db, "platform_type", "sn, platform_id, platform_type");
        for (std::size_t i = 0; i < m_platformIds.size(); ++i)
            p.row(m_platformIds[i], m_platformIds[i], kPlatforms[i]);
        done("platform_type", p);
        CopyWriter t(m_db, "program_type", "sn, program_type, platform_id");
        for (const auto& x : m_types)
            t.row(x.sn, x.name, m_platformIds[std::size_t(x.platform)]);
        done("program_type", t);
        CopyWriter v(m_db, "program_version", "sn, version_name, rate, program_type_id");
        for (const auto& x : m_versions)
            v.row(x.sn, x.name, Money{rupees(x.rateRupees)}, m_types[std::size_t(x.type)].sn);
        done("program_version", v);
        CopyWriter c(m_db, "compile_type", "sn, compile_type, platform_id, compile_type_id");
        for (const auto& x : m_compiles)
            c.row(x.sn, x.name, m_platformIds[std::size_t(x.platform)], x.sn);
        done("compile_type", c);
        CopyWriter g(m_db, "clientgroup", "grpid, groupname");
        for (const auto& x : m_groups)
            g.row(x.first, x.second);
        done("clientgroup", g);
    }
    {
        SqlQuery q(m_db);
        // The TDS group and subgroup take the next display serial of their tables; the config
        // entry then points at the TDS account.
        q.prepare(QStringLiteral("insert into ac_group (gr_code, grname, ac_type, serial) select "
                                 ":g, 'Loans & Advances', 'ASSETS', coalesce(max(serial), 0) + 1 "
                                 "from ac_group"))
            .bind(QStringLiteral(":g"), m_keys.acGroup)
            .exec();
        q.prepare(
             QStringLiteral("insert into ac_subgroup (sb_code, gr_code, sbname, serial) select "
                            ":s, :g, 'Tax Deducted at Source', coalesce(max(serial), 0) + 1 "
                            "from ac_subgroup"))
            .bind(QStringLiteral(":s"), m_keys.acSubgroup)
            .bind(QStringLiteral(":g"), m_keys.acGroup)
            .exec();
        q.prepare(QStringLiteral("update config set value = :v where item = 'TDS_CODE'"))
            .bind(QStringLiteral(":v"), QString::number(m_tdsAccount))
            .exec();
    }
    {
        CopyWriter w(m_db, "ac_code",
                     "ac_code, gr_code, sb_code, particular, reg_no, address, c_person, telephone, "
                     "cr_limit, cr_days, sect_code, locked, withheld, boss, fixed, tds_code, "
                     "dep_code, main_code, firm, serial, dp_id, tds, disc, bank_code, bankno, "
                     "paymode, category, u_category, debtor, supplier, shortname, bank, crcard, "
                     "term, mobileno, pan, dda, ncda, email, email1, mobile1, sect_code1");
        // The columns this program never fills stay 0 or empty, as the client screen writes them.
        auto account = [&w](int code, int gr, int sb, const std::string& particular,
                            const std::string& regno, const std::string& address,
                            const std::string& person, const std::string& tel, int firm,
                            const std::string& paymode, bool debtor, const std::string& shortName,
                            bool bank, const std::string& mobile, qint64 pan,
                            const std::string& dda, const std::string& email) {
            // The three calls make one 42-column row (11, 17 and 14 fields), which must stay
            // aligned with the column list above. The serial column gets the account code.
            w.add(code, gr, sb, cut(particular, 50), regno, address, person, tel, Money{0}, 0, 0);
            w.add(0, 0, "", 0, 0, 0, 0, firm, code, 0, Real{0, 0}, Real{0, 0}, 0, "", paymode, 0,
                  "");
            w.row(debtor, "", shortName, bank, 0, 0, mobile, pan, dda, "", email, "", "", 0);
        };
        for (const Account& a : m_accounts)
            account(a.code, a.group, a.subgroup, a.name, "", "Kathmandu", "", "", a.firm, a.paymode,
                    false, a.shortName, a.bank, "", 0, "", "");
        // Client accounts use group 101 and subgroup 102; a PAN of digits alone goes into the
        // numeric pan column, 0 when empty.
        for (const Site& s : m_sites)
            account(s.acCode, 101, 102, s.name, s.pan, s.address, s.supervisor, s.telephone, 0,
                    "Credit", true, "", false, s.mobile, s.pan.empty() ? 0 : std::stoll(s.pan),
                    s.dda, s.email);
        done("ac_code", w);
    }
    {
        CopyWriter w(m_db, "clientinfo",
                     "id, staff, sector, dis_id, firm, compile_type_id, program_type_id, "
                     "program_version_id, platform_id, supervisor, address, telephone, mobile, "
                     "email, category, grpid, dos2visual, clienttype, remarks, milage, prog_rate, "
                     "area_id");
        // Text by client type, 1 to 3.
        static const char* kTypes[] = {"", "1 Annual", "2 Visit", "3 NoCharge"};
        for (const Site& s : m_sites) {
            const auto& d = demo::districts()[std::size_t(s.district)];
            // 9 fields here and 13 below make the 22 columns.
            w.add(s.id, staffId(s.staff), s.sector, m_districtIds[std::size_t(s.district)], s.firm,
                  m_compiles[std::size_t(s.compile)].sn, m_types[std::size_t(s.programType)].sn,
                  m_versions[std::size_t(s.version)].sn, m_platformIds[std::size_t(s.platform)]);
            w.row(s.supervisor, s.address, s.telephone, s.mobile, s.email,
                  std::string(1, s.category), s.group, s.dos2visual, kTypes[s.clientType], "",
                  Real{double(s.milage), 0}, Money{s.progRate}, m_areaIds[std::size_t(d.area)]);
        }
        done("clientinfo", w);
        CopyWriter c(m_db, "client",
                     "sn, id, firmname, grpid, annualfee, status, ddate, firm, regno, remarks, "
                     "dda, ac_code");
        for (const Contract& x : m_contracts) {
            const Site& s = m_sites[std::size_t(x.site)];
            // A contract whose end has come by today is written as Deactive; an open one never is.
            c.row(x.sn, s.id, x.name, 0, Money{x.fee}, x.end <= m_today ? "Deactive" : "Active",
                  Day{x.start}, x.firm, x.regno, cut(x.remarks, 50), x.dda, s.acCode);
        }
        done("client", c);
    }
    {
        CopyWriter w(m_db, "invoice",
                     "inv_no, fy, firm, ddate, billtime, id, sn, naration, period, amount, staff, "
                     "remarks, paid, salestype, distribute, original_inv, issue_date, "
                     "payment_date, pay_day, pay_id, pay_date_entry");
        for (const Invoice& inv : m_invoices) {
            const Contract& c = m_contracts[std::size_t(inv.contract)];
            // The fy column takes the year's prefix.
            w.add(inv.number, m_years[std::size_t(inv.fy)].prefix, c.firm, Day{inv.day},
                  timeText(inv.secs), m_sites[std::size_t(c.site)].id, c.sn, inv.naration,
                  inv.period, Money{inv.amount}, staffId(inv.staff), inv.remarks, Money{inv.paid},
                  inv.salestype, inv.distribute, inv.original);
            const bool followed = inv.payDay > 0;
            // Unset follow-ups become nulls. The payment date is the entry day plus the promised
            // days: an entry on day X with 30 gives X + 30.
            w.row(inv.distribute ? std::optional(Day{inv.issueDay}) : std::nullopt,
                  followed ? std::optional(Day{inv.payEntry + inv.payDay}) : std::nullopt,
                  followed ? std::optional(inv.payDay) : std::nullopt,
                  followed ? std::optional(inv.payUser) : std::nullopt,
                  followed ? std::optional(Day{inv.payEntry}) : std::nullopt);
        }
        done("invoice", w);
    }
    {
        CopyWriter w(m_db, "cashreceipt",
                     "r_no, fy, firm, id, sn, inv_no, amount, staff, cash, bankname, chequeno, "
                     "cheque_date, ac_code, userid, deposit_date, ddate, total, discount, tds, "
                     "new, remarks, mobileno, docno, staff1, ledgerpost, bs_month");
        for (const Receipt& rc : m_receipts) {
            const Invoice& inv = m_invoices[std::size_t(rc.invoice)];
            const Contract& c = m_contracts[std::size_t(inv.contract)];
            const Site& s = m_sites[std::size_t(c.site)];
            // The month the money reached the bank, as the receipt book records it.
            std::optional<std::string> bankMonth;
            // A cleared cheque takes its clearing month and cash put into a bank its deposit
            // month; cash kept in the box and cheques still waiting stay null.
            if (!rc.cash && rc.clearDay > 0)
                bankMonth = bs(rc.clearDay).substr(0, 7);
            else if (rc.cash && rc.account != m_cashAccount)
                bankMonth = bs(rc.depositDay).substr(0, 7);
            w.add(rc.number, m_years[std::size_t(rc.fy)].prefix, c.firm, s.id, c.sn, inv.number,
                  Money{rc.amount()}, staffId(inv.staff), rc.cash, rc.bankname, rc.chequeno,
                  Day{rc.chequeDay}, rc.account, rc.userId, Day{rc.depositDay}, Day{rc.day});
            // Counter receipts, cash and cleared cheques count as posted.
            w.row(Money{rc.total}, Money{rc.discount}, Money{rc.tds}, 1, rc.remarks, s.mobile,
                  rc.docno, staffId(rc.collector), rc.withInvoice || rc.cash || rc.clearDay > 0,
                  bankMonth);
        }
        done("cashreceipt", w);

        CopyWriter l(m_db, "ledger",
                     "sn, firm, vr_no, ddate, ddate1, ac_code, inv_no, naration, debit, credit, "
                     "vr_type");
        for (const Receipt& rc : m_receipts) {
            // The invoice screen marks its receipt posted but writes no ledger lines.
            if (rc.withInvoice || !(rc.cash || rc.clearDay > 0))
                continue;
            const Invoice& inv = m_invoices[std::size_t(rc.invoice)];
            const Contract& c = m_contracts[std::size_t(inv.contract)];
            const Site& s = m_sites[std::size_t(c.site)];
            // Cash posts on its receipt day, a cheque on its clearing day.
            const Day day{rc.cash ? rc.day : rc.clearDay};
            const std::string cheque = " " + rc.chequeno;
            auto line = [&](int sn, int account, const std::string& text, Paisa debit,
                            Paisa credit) {
                l.row(sn, 1, rc.number, day, day, account, rc.docno, cut(text, 50), Money{debit},
                      Money{credit}, "RE");
            };
            // Each amount makes a pair: debit the deposit or TDS account, credit the client.
            if (rc.total > 0) {
                line(1, rc.account, c.name + cheque, rc.total, 0);
                line(2, s.acCode, inv.naration + cheque, 0, rc.total);
            }
            if (rc.tds > 0) {
                line(1, m_tdsAccount, c.name + cheque, rc.tds, 0);
                line(2, s.acCode, (rc.cash ? "TDS: " : "") + inv.naration + cheque, 0, rc.tds);
            }
        }
        done("ledger", l);
    }
    {
        CopyWriter w(m_db, "clientvisit",
                     "inv_no, ddate, fy, firm, userid, sn, id, service, hrs, amc, visitcharge, "
                     "staff, staff1, invoiceissue, paymentfollowup, paymentcollection, "
                     "originalinvoiceissue, windowsinstall, viruscleaning, partsreplacement, "
                     "networking, systemrequirementmeeting, proposalsubmit, contractsign, "
                     "installationtraining, lackofbasictraining, indexproblem, mapping, closing, "
                     "virusproblem, softwareproblem, other, telsupport, solved, billtime, online, "
                     "service_type, service_method, further_detail");
        const auto categories = demo::serviceCategories();
        for (const Visit& v : m_visits) {
            const Contract& c = m_contracts[std::size_t(v.contract)];
            const Staff& st = m_staff[std::size_t(v.staff)];
            // Hours are quarters divided by four, to two decimals; the AMC column repeats the
            // contract's fee.
            w.add(v.number, Day{v.day}, m_years[std::size_t(v.fy)].prefix, 1, st.userId, c.sn,
                  m_sites[std::size_t(c.site)].id, v.text, Real{v.quarters / 4.0, 2}, Money{c.fee},
                  Money{v.charge}, st.id, v.staff1 >= 0 ? staffId(v.staff1) : 0);
            // Bits 0 to 18 fill invoiceissue through other, in column order; telsupport and online
            // follow as 0.
            for (int f = 0; f < 19; ++f)
                w.add(bool((v.flags >> f) & 1u));
            w.row(0, v.solved, clockText(v.secs), 0, categories[std::size_t(v.category)], v.method,
                  v.note);
        }
        done("clientvisit", w);

        // The day's plan of the field staff: every site visit and outside job.
        CopyWriter s(m_db, "staff_worksheet", "ddate, staff, sn, id, remarks, userid, created");
        for (const Visit& v : m_visits) {
            // Site visits and extra jobs always reach the worksheet; remote work one time in five.
            if (!(v.method == 1 || v.method == 4 || (v.method == 2 && r.chance(0.2))))
                continue;
            const Contract& c = m_contracts[std::size_t(v.contract)];
            const Staff& st = m_staff[std::size_t(v.staff)];
            // Planned for 08:30 plus up to 75 minutes, but at least ten minutes before the visit.
            const int planned = std::min(v.secs - 600, 8 * 3600 + 1800 + r.range(0, 4500));
            s.row(Day{v.day}, st.id, c.sn, m_sites[std::size_t(c.site)].id, v.text, st.userId,
                  Moment{v.day, planned});
        }
        done("staff_worksheet", s);
    }
    {
        // Attendance: device punches in and out, hand-made lines for field days and leave.
        CopyWriter w(m_db, "tbl_attendancelog",
                     "emp_id, verifymode, inoutmode, logdate, logtime, extractedfrom, isnew, "
                     "edited, remarks, leave");
        static const std::vector<std::string> leaves = {"Sick leave", "Personal leave",
                                                        "Family function", "Festival leave"};
        static const std::vector<std::string> field = {
            "Field visit", "Directly to the client's site", "Forgot to punch",
            "Training at the client's office"};
        for (const Staff& st : m_staff) {
            const int from = std::max(st.join, m_windowStart);
            const int to = std::min(st.leave, m_today);
            // One roll per working day: 2.5% no row, 2% a leave line, 3% a hand line for a field
            // day (technical staff only, others punch as usual); otherwise an in-punch, plus an
            // out-punch except today.
            for (int day = from; day <= to; ++day) {
                if (isSaturday(day))
                    continue;
                const double roll = r.unit();
                if (roll < 0.025)
                    continue;
                if (roll < 0.045) {
                    w.row(st.id, 2, 1, Day{day}, "10:00", 1, 1, 1, r.pick(leaves), 1);
                } else if (roll < 0.075 && st.dept == Technical) {
                    w.row(st.id, 2, 1, Day{day}, hhmm(r.range(7 * 3600, 10 * 3600 + 1800)), 1, 1, 1,
                          r.pick(field), 0);
                } else {
                    w.row(st.id, 1, 0, Day{day}, hhmm(r.range(9 * 3600 + 1800, 10 * 3600 + 1200)),
                          0, 0, 0, "", 0);
                    if (day < m_today)
                        w.row(st.id, 1, 1, Day{day}, hhmm(r.range(17 * 3600, 18 * 3600 + 2700)), 0,
                              0, 0, "", 0);
                }
            }
        }
        done("tbl_attendancelog", w);
    }
    {
        CopyWriter w(m_db, "telephone", "sn, name, address, telno, note, email");
        for (const auto& p : demo::phoneBook())
            w.row(++m_keys.phone, p.name, p.address, "01-4" + digits(r, 6), p.note, "");
        static const std::vector<std::string> roles = {"Owner", "Counter in-charge", "Accountant",
                                                       "IT person", "Store keeper"};
        // Up to count(30, 5) contacts, never more than there are sites; a site may be drawn twice.
        const int contacts = std::min(count(30, 5), int(m_sites.size()));
        for (int i = 0; i < contacts; ++i) {
            const Site& s = m_sites[std::size_t(r.below(int(m_sites.size())))];
            w.row(++m_keys.phone, s.supervisor, s.address, s.mobile, r.pick(roles) + ", " + s.name,
                  "");
        }
        done("telephone", w);
    }
    {
        // Monthly collection targets of the field staff, raised every year.
        std::vector<Paisa> fees(m_staff.size(), 0);
        for (const Contract& c : m_contracts)
            if (c.end > m_today)
                fees[std::size_t(m_sites[std::size_t(c.site)].staff)] += c.fee;
        CopyWriter w(m_db, "staff_target", "staff, bs_month, target");
        const int current = int(m_years.size()) - 1;
        for (std::size_t i = 0; i < m_staff.size(); ++i) {
            const Staff& st = m_staff[i];
            if (st.dept != Technical)
                continue;
            std::string last;
            const int from = std::max(st.join, m_windowStart);
            const int to = std::min(st.leave, m_today);
            for (int day = from; day <= to; ++day) {
                // The first seven characters of the BS date mark the month; a row is written each
                // time they change.
                const std::string month = bs(day).substr(0, 7);
                if (month == last)
                    continue;
                last = month;
                const int yearsBack = current - fyOf(day);
                // A twelfth of those fees plus 25000 rupees, less 8% a year back, rounded to 5000,
                // at least 10000 rupees: fees of 120000 rupees one year back give 35000 × 0.92 =
                // 32200, rounded to 30000.
                const Paisa base = fees[i] / 12 + rupees(25000);
                const Paisa target = std::max(
                    rupees(10000), roundTo(base * (100 - 8 * yearsBack) / 100, rupees(5000)));
                w.row(st.id, month, Money{target});
            }
        }
        done("staff_target", w);
    }
}

// The steps depend on their order: ids, sorted sites, contract serials and visits feed the
// invoices. Numbering reorders invoices and remaps receipts before the follow-ups index them.
DemoSummary Builder::run() {
    Transaction tx(m_db);
    refuseWhenNotEmpty();
    readContext();
    say(QStringLiteral("Fiscal years %1 to %2, up to %3")
            .arg(QString::fromStdString(m_years.front().label),
                 QString::fromStdString(m_years.back().label),
                 QString::fromStdString(bs(m_today))));
    prepareFirms();
    makeStaff();
    makeReference();
    makeSites();
    makeContracts();
    makeVisits();
    makeInvoices();
    makeReceipts();
    numberDocuments();
    makeFollowUps();
    // Generated history has no audit trail: the owner's maintenance session writes no log
    // rows.
    execScript(m_db, QStringLiteral("set local orvante.maintenance = on"),
               QStringLiteral("maintenance"));
    write();
    tx.commit();
    say(QStringLiteral("Analysing the tables"));
    // Runs after the commit, so the statistics cover the new rows.
    execScript(m_db, QStringLiteral("analyze"), QStringLiteral("analyze"));
    return m_summary;
}

} // namespace

DemoSummary fillDemoData(const QSqlDatabase& db, double scale, quint32 seed,
                         const std::function<void(const QString&)>& progress) {
    // The negated test also rejects NaN.
    if (!(scale > 0) || scale > 100)
        throw DbError(QStringLiteral("The scale must be above 0 and at most 100."));
    Builder b(db, scale, seed, progress);
    return b.run();
}

} // namespace orv
