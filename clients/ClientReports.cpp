/*
 * Builds two banded reports and the client-report tables. The envelope places a client's name and
 * address on a turned envelope page, then prints it or saves it as a PDF. The staff list gets its
 * records from one outline query, which only open fills, and prints each record at the indent of
 * its level. The menu table of report-program items is built once and shared. clientimport and
 * monthlyClients only run or return procedure calls made through the dialect.
 */
#include "ClientReports.h"

#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Prompter.h"
#include "TextRoutines.h"

#include <QPrinter>

namespace orv {

namespace {

using Kind = ReportBand::Kind;

// Letters and the width the envelope's texts take: its paper less the side margins.
constexpr qreal kEnvelopeWidth = 330.2;
constexpr qreal kEnvelopeLength = 210.06;
// The same margin is taken from each side, so texts span 330.2 − 2 × 10 = 310.2 mm.
constexpr qreal kSideMargin = 10;
constexpr qreal kTopMargin = 76.2; // 3 inches, set before printing

} // namespace

TEnvelopSlip_Qrp::TEnvelopSlip_Qrp(const QString& firmname, const QString& address) {
    BandedReport& r = m_report;
    r.title = QStringLiteral("Envelope");
    // Portrait size turned: 330.2 mm across, 210.06 mm down.
    r.pageSize = QPageSize(QSizeF(kEnvelopeLength, kEnvelopeWidth), QPageSize::Millimeter,
                           QStringLiteral("Envelope"), QPageSize::ExactMatch);
    // The size is given as 210.06 wide by 330.2 tall, and landscape turns it so 330.2 mm run
    // across, the length the label width is taken from.
    r.orientation = QPageLayout::Landscape;
    r.margins = QMarginsF(kSideMargin, kTopMargin, kSideMargin, 10);
    r.fontFamily = QStringLiteral("Liberation Serif");
    r.fontPoints = 16;
    const qreal width = kEnvelopeWidth - 2 * kSideMargin;
    // The 22 mm band holds the name from y 0 (10 high) and the address from y 11 (9 high), so both
    // end inside it at 20.
    ReportBand& title = r.addBand(Kind::Title, 22);
    ReportElement& name = title.label(QStringLiteral("QRLabel1"), {0, 0, width, 10},
                                      propercase(firmname), Qt::AlignHCenter | Qt::AlignVCenter);
    // The name is raised to 18 pt bold over the report's 16 pt.
    name.points = 18;
    name.bold = true;
    ReportElement& where = title.label(QStringLiteral("QRLabel2"), {0, 11, width, 9},
                                       propercase(address), Qt::AlignHCenter | Qt::AlignVCenter);
    where.points = 16;
}

void TEnvelopSlip_Qrp::send(Prompter& prompter) const {
    try {
        // A default high-resolution printer is probed first. Only when it is valid is a second one
        // made for the job, given the report's layout and title, and no file is offered.
        if (QPrinter(QPrinter::HighResolution).isValid()) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageLayout(m_report.pageLayout());
            printer.setDocName(m_report.title);
            m_report.render(printer);
            return;
        }
        // With no valid printer the user picks a PDF file. An empty name, as a cancelled dialog
        // gives, writes nothing.
        const QString file = prompter.saveFileName(
            QStringLiteral("No printer is available: save the envelope as PDF"),
            QStringLiteral("Envelope.pdf"), QStringLiteral("PDF (*.pdf)"));
        if (!file.isEmpty())
            m_report.writePdf(file);
    } catch (const FileError& e) {
        // Only FileError is caught and reported as a failed write; other exceptions reach the
        // caller.
        showError(prompter, e, Outcome::NoWrite, QStringLiteral("Envelop Print"));
    }
}

TClientStaffList_Qrp::TClientStaffList_Qrp(const QString& firmname) {
    BandedReport& r = m_report;
    r.title = QStringLiteral("Staff Program List");
    // Letter width 215.9 mm less two 12.7 mm margins leaves 190.5 mm, of which the elements use
    // 190.
    r.pageSize = QPageSize(QPageSize::Letter);
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
    r.fontFamily = QStringLiteral("Liberation Sans");
    r.fontPoints = 10;
    // A page with header and footer is printed even when the query returns no rows.
    r.printIfEmpty = true;
    ReportBand& head = r.addBand(Kind::PageHeader, 9);
    ReportElement& firm = head.label(QStringLiteral("firmname"), {0, 0, 190, 7}, firmname);
    firm.points = 12;
    firm.bold = true;
    ReportBand& footer = r.addBand(Kind::PageFooter, 6);
    footer.expression(
        QStringLiteral("page"), {0, 0, 190, 5},
        [](const ReportContext& c) {
            // c.pages is the total, giving for example "Page 2 of 5".
            return QStringLiteral("Page %1 of %2").arg(c.page).arg(c.pages);
        },
        Qt::AlignRight | Qt::AlignVCenter);
    // One line a record; each level prints at its own indent and only on its own rows.
    ReportBand& line = r.addBand(Kind::Detail, 5.5);
    for (int level = 1; level <= 5; ++level) {
        // Each level moves 8 mm right: level 3 starts at 16 mm and is 174 mm wide, level 5 at 32
        // mm and 158 wide.
        const qreal indent = (level - 1) * 8.0;
        ReportElement& e =
            line.expression(QStringLiteral("level%1").arg(level), {indent, 0, 190 - indent, 5.5},
                            [level](const ReportContext& c) {
                                // A record's lvl matches at most one of the five elements, so each
                                // record prints a single line. A lvl outside 1 to 5 prints an
                                // empty line.
                                return c.value(QStringLiteral("lvl")).toInt() == level
                                           ? c.text(QStringLiteral("text"))
                                           : QString();
                            });
        // Only the employee lines are bold and underlined.
        e.underline = level == 1;
        e.bold = level == 1;
    }
}

void TClientStaffList_Qrp::open(const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(clientqueries::staffProgramList());
    // Each call replaces the records. The rows carry the lvl and text columns the detail elements
    // read.
    m_report.records = readRecords(q);
}

const QList<ClientReportItem>& clientreportitems() {
    // The function-local static is built once on first use and stays valid for the program's life.
    // Two items share EMPLOYEEVSPROGRAM and differ only in name, caption and invno.
    static const QList<ClientReportItem> items{
        {"MothlyAttendance", "Mothly Attendance", "MONTHATTEN", "", false},
        {"EmployeeTimeSlab", "Employee Time Slab", "EMPLOYEETIMESLAB", "0", true},
        {"EmployeeDutyHr", "Employee Duty Hr", "EMPLOYEEHRS", "0", true},
        {"HeadOfficeVsOutOfValley", "Head Office Vs Out of Valley", "HOVSOUTVALLEY", "", true},
        {"EmployeeVsProgramType1", "Employee Vs Program Type 1", "EMPLOYEEVSPROGRAM", "1", true},
        {"EmployeeVsProgramType2", "Employee Vs Program Type 2", "EMPLOYEEVSPROGRAM", "0", true},
        {"EmployeeVsCollection", "Employee Vs Collection", "EMPLOYEEVSCOLLECTION", "0", true},
        {"ClientListByDate", "Client List By Date", "CLIENTLISTBYDATE", "0", true},
    };
    return items;
}

void clientimport(const Dialect& d, int sn, const QSqlDatabase& db) {
    SqlQuery q(db);
    // The dialect writes the procedure call with :sn as its only argument, and the value is bound
    // before exec.
    q.prepare(d.procedureCall(QStringLiteral("sp_ClientImport"), {QStringLiteral(":sn")}))
        .bind(QStringLiteral(":sn"), sn)
        .exec();
}

namespace clientqueries {

// The five levels in one read: the old layout bound four more queries to each row above.
// A level under a missing key (no platform, program type or client type) is not printed,
// as the bound queries found no row for it.
QString staffProgramList() {
    // s keeps client-info rows that have a staff, left-joined so a missing name gives null instead
    // of dropping the row. Ordering by staff and then lvl>=2 puts an employee's own line (false)
    // before its deeper lines, and each later pair repeats this. Staff 7 thus gives its lvl 1
    // line, then platform 3's lvl 2 line, then that platform's program types. Every employee gets
    // a level-1 line, but the final filter keeps deeper lines only for staff found in emplist.
    return QStringLiteral(
        "with s as ("
        " select a.staff, a.platform_id, b.platform_type, a.program_type_id, c.program_type,"
        " a.clienttype, d.sn, d.firmname"
        " from clientinfo a"
        " left join platform_type b on a.platform_id=b.platform_id"
        " left join program_type c on a.program_type_id=c.sn"
        " left join client d on a.id=d.id"
        " where a.staff is not null), "
        "lines as ("
        " select 1 as lvl, e.id as staff, null::integer as platform_id,"
        " null::integer as program_type_id, null::varchar as clienttype, null::varchar as firmname,"
        " null::integer as sn, e.empname::varchar as text from emplist e "
        " union all "
        " select 2, staff, platform_id, null, null, null, null, min(platform_type)"
        " from s group by staff, platform_id "
        " union all "
        " select 3, staff, platform_id, program_type_id, null, null, null, min(program_type)"
        " from s where platform_id is not null group by staff, platform_id, program_type_id "
        " union all "
        " select 4, staff, platform_id, program_type_id, clienttype, null, null, clienttype"
        " from s where platform_id is not null and program_type_id is not null"
        " group by staff, platform_id, program_type_id, clienttype "
        " union all "
        " select 5, staff, platform_id, program_type_id, clienttype, firmname, sn, firmname"
        " from s where platform_id is not null and program_type_id is not null"
        " and clienttype is not null and sn is not null) "
        "select lvl, text from lines "
        "where lvl=1 or staff in (select id from emplist) "
        "order by staff, lvl>=2, platform_id, lvl>=3, program_type_id, lvl>=4, clienttype,"
        " lvl>=5, firmname, sn");
}

QString monthlyClients(const Dialect& d, const QDate& from, const QDate& to, QVariantMap& binds) {
    // The returned call text holds only placeholders. The caller must bind these values, firm
    // always 0, and insert replaces any earlier ones under the same keys.
    binds.insert(QStringLiteral(":from"), from);
    binds.insert(QStringLiteral(":to"), to);
    binds.insert(QStringLiteral(":firm"), 0);
    return d.procedureCall(
        QStringLiteral("sp_MonthlyClient"),
        {QStringLiteral(":from"), QStringLiteral(":to"), QStringLiteral(":firm")});
}

} // namespace clientqueries

} // namespace orv
