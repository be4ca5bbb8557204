/*
 * Reads the fiscal year table and its calendar join for report screens and for the session's
 * current-year bounds, and checks dates against those bounds. It also appends further years up to
 * prefix Z. Start dates are BS texts in the table; bstoad or the calendar join turns them into AD
 * dates. A year's end is always the day before the next row starts, so every result depends on
 * rows being ordered by startdate.
 */
#include "FiscalYears.h"

#include "Calendar.h"
#include "DataAccess.h"
#include "Prompter.h"
#include "Session.h"
#include "TextRoutines.h"

namespace orv {

namespace {

// A null date, for a start with no calendar row in the left join, becomes kZeroDate. A timestamp
// column is cut down to its date.
QDate dateOf(const QVariant& v) {
    if (v.isNull())
        return kZeroDate;
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

} // namespace

// Runs two queries with the same filter and order. The first fills the years, the second the
// labels up to finalDate. Because rows are ordered by start, the labels form the first part of the
// years' order, so label i names year i.
void FiscalYearList::load(const QString& finalDate, bool includeClosed, const QSqlDatabase& db) {
    m_years.clear();
    m_labels.clear();

    QStringList lines{QStringLiteral(
        " select a.*,b.ad_date from fiscalyr a left join calendar b on a.startdate=b.bs_date ")};
    if (!includeClosed)
        lines << QStringLiteral(" where a.account_close='FALSE' ");
    lines << QStringLiteral(" order by startdate");
    SqlQuery years(db);
    years.exec(lines.join(QLatin1Char('\n')));
    // startMinus is stored now so that fiscalendat can read the end of year i from year i+1
    // without another query.
    while (m_years.size() < kMaxYears && years.next()) {
        const QDate start = dateOf(years.value(QStringLiteral("ad_date")));
        m_years.append({years.value(QStringLiteral("prefix")).toString(), start, start.addDays(-1),
                        years.value(QStringLiteral("account_close")).toString()});
    }

    lines = {QStringLiteral("select a.*,b.ad_date from fiscalyr a left join calendar b on "
                            "a.startdate=b.bs_date where ")};
    if (!includeClosed)
        lines << QStringLiteral(" a.account_close='FALSE' and ");
    // finalDate is bound as text and compared with the startdate text, so both must use the same
    // BS date form.
    lines << QStringLiteral(" a.startdate<=:FinalDate order by startdate");
    SqlQuery labels(db);
    labels.prepare(lines.join(QLatin1Char('\n')))
        .bind(QStringLiteral(":FinalDate"), finalDate)
        .exec();
    // Only loaded years have bounds to offer.
    while (m_labels.size() < kMaxYears && labels.next())
        m_labels << labels.value(QStringLiteral("fiscalyear")).toString();
}

QString FiscalYearList::fiscalprefixat(int index) const {
    return index >= 0 && index < m_years.size() ? m_years.at(index).prefix : QString();
}

QDate FiscalYearList::fiscalstartat(int index) const {
    return index >= 0 && index < m_years.size() ? m_years.at(index).start : kZeroDate;
}

QDate FiscalYearList::fiscalendat(int index) const {
    // The end needs the next loaded year, so the last loaded index and any index outside the list
    // give kZeroDate. For example, if year 1 starts on 17 July, year 0 ends on 16 July.
    return index >= 0 && index + 1 < m_years.size() ? m_years.at(index + 1).startMinus : kZeroDate;
}

QString fiscalyearofprefix(const Dialect& d, const QString& prefix, const QSqlDatabase& db) {
    return lookupvalue(d, QStringLiteral("fiscalyr"), QStringLiteral("fiscalyear"),
                       QStringLiteral(" prefix=") + quoted(prefix), db)
        .toString();
}

bool checkfiscalperiod(const QDate& date, const Session& session, Prompter& prompter) {
    // An invalid date, or bounds never loaded (kZeroDate), counts as outside, so the warning is
    // shown and false is returned.
    const bool inside = date.isValid() && session.fystart.isValid() && session.fyend.isValid() &&
                        session.fystart <= date && date <= session.fyend;
    if (!inside)
        prompter.warning(QStringLiteral("The Date Is Beyond Fiscal Period"));
    return inside;
}

void loadsessionfiscalbounds(Session& session, const QSqlDatabase& db) {
    struct Row {
        QString prefix;
        QString startdate;
        QString label;
    };
    QList<Row> rows;
    SqlQuery q(db);
    q.exec(QStringLiteral("select * from FiscalYr ORDER BY STARTDATE"));
    while (q.next())
        rows.append({q.value(QStringLiteral("prefix")).toString(),
                     q.value(QStringLiteral("startdate")).toString(),
                     q.value(QStringLiteral("fiscalyear")).toString()});

    // The bounds are reset before the early return, so an empty table cannot leave the previous
    // firm's or year's bounds behind.
    session.firstfystart = session.fystart = session.fyend = kZeroDate;
    session.gCurrentFiscalYear.clear();
    if (rows.isEmpty())
        return;

    session.firstfystart = bstoad(rows.first().startdate, db);
    // When no row has curprefix, current stays 0 and the first year is taken.
    qsizetype current = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).prefix == session.curprefix) {
            current = i;
            break;
        }
    }
    session.gCurrentFiscalYear = rows.at(current).label;
    session.fystart = bstoad(rows.at(current).startdate, db);
    // The last year has no next row to end it: its end falls before its start.
    const qsizetype next = current + 1 < rows.size() ? current + 1 : current;
    // bstoad turns the next row's BS start into AD, and one day before it is this year's last day.
    session.fyend = bstoad(rows.at(next).startdate, db).addDays(-1);
}

// Scans every row in start order and keeps the last one's start and the character code of its
// prefix. From there it adds one year per prefix code until Z.
int extendfiscalyears(const QSqlDatabase& db) {
    SqlQuery last(db);
    last.exec(QStringLiteral(" select ascii(prefix) as cnt, prefix, startdate, fiscalyear, "
                             "account_close from fiscalyr order by startdate "));
    bool any = false;
    QString start;
    int code = 0;
    while (last.next()) {
        any = true;
        start = last.value(QStringLiteral("startdate")).toString();
        code = last.value(QStringLiteral("cnt")).toInt();
    }

    int added = 0;
    if (any) {
        SqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into fiscalyr (prefix, startdate, fiscalyear, "
                                      "account_close) values (:prefix, :startdate, :fiscalyr, "
                                      ":account_close)  "));
        // 'Z' is 90: the last prefix a year can take.
        for (; code <= 89; ++code) {
            const int year = start.left(4).toInt() + 1;
            const QString label = QStringLiteral("FY") + QString::number(year).right(2) +
                                  QString::number(year + 1).right(2);
            // Each new start is used as the base for the next pass, so the years follow one
            // another a year apart.
            start = QString::number(year) + QStringLiteral("/04/01");
            insert.bind(QStringLiteral(":prefix"), QString(QChar(code + 1)))
                .bind(QStringLiteral(":startdate"), start)
                .bind(QStringLiteral(":fiscalyr"), label)
                .bind(QStringLiteral(":account_close"), QStringLiteral("FALSE"))
                .exec();
            ++added;
        }
    }
    // This runs even when nothing was added, so lower-case prefixes already in the table are
    // upper-cased too.
    SqlQuery(db).exec(QStringLiteral("update fiscalyr set prefix=upper(prefix) "));
    return added;
}

} // namespace orv
