/*
 * Tests the AMC run: which contract rows a period lists, how a fee is split into periods, what
 * AmcRunPosting writes, and the TAMCInvoiceRun_frm screen. Each slot builds its own BillingFixture
 * and calls seed on it. It then bills periods in two ways: documents made by run, or hand invoices
 * made by handInvoice through InvoicePosting. The results are checked by reading the database back
 * with value and rows. Hand invoices are posted before the runs whenever a test needs a period
 * that is already billed, because listing and posting both read what the tables hold at that
 * moment.
 */
#include "AMCInvoiceRun_frm.h"
#include "AmcRun.h"
#include "BillingFixture.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "Fields.h"
#include "InvoicePosting.h"
#include "ReceivableQueries.h"
#include "TestMain.h"

#include <QDir>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QSqlError>
#include <QThread>

using orv::AmcPeriod;
using orv::AmcRunDocument;
using orv::AmcRunPosting;
using orv::AmcRunRow;
using orv::AmcRunSelection;
using orv::Amount;
using orv::Dialect;
using orv::test::BillingFixture;

namespace {

// Every posting in these tests is given the Postgres dialect; the tests also query Postgres-only
// things such as string_agg, pg_stat_activity and plpgsql triggers.
const Dialect kPostgres(Dialect::Kind::Postgres);

// Parses with two decimals and dereferences the result directly, so the text must parse; only
// fixed literals such as "500" are passed.
Amount amount(const char* text) {
    return *Amount::parse(QString::fromLatin1(text), 2);
}

// Fiscal year K (2080/81) with its own bounds; contract rows of firm 1 (and one of firm 2)
// of every kind the run tells apart.
void seed(BillingFixture& f) {
    // The fixture sets fyend to 2099-12-31 for receipts. Reloading the bounds here gives K its own
    // end again, which refusals and the screen rely on to reject 2081/04/02.
    orv::loadsessionfiscalbounds(f.session);
    // One client row per case the eligibility table names: sn 11 yearly (billperiod 12), 12
    // monthly with fee 1000, 13 Deactive, 14 of type '2 Visit', 15 with fee 0, 16 starting
    // 2024-01-01, 17 quarterly (billperiod 3) sharing client id 1 with sn 11, and 18 under firm 3.
    f.exec(QStringLiteral(R"(
        insert into firms (firm, firmname, shortfirm, active, firmtype)
            values (3, 'Orvante Hardware', 'OHW', 1, 'C');
        insert into clientinfo (id, staff, address, mobile, firm, clienttype) values
            (1, 2, 'Patan Dhoka', '9841000001', 1, '1 Annual'),
            (2, 1, 'Thamel', '9841000002', 1, '1 Annual'),
            (3, 1, 'Baneshwor', '9841000003', 1, '1 Annual'),
            (4, 1, 'Kalimati', '9841000004', 1, '2 Visit'),
            (5, 1, 'Balaju', '9841000005', 1, '1 Annual'),
            (6, 1, 'Bhaktapur', '9841000006', 1, '1 Annual'),
            (7, 2, 'Pokhara', '9841000007', 3, '1 Annual');
        insert into client (sn, id, firmname, annualfee, status, ddate, firm, billperiod) values
            (11, 1, 'Om Pharma', 12000, 'Active', '2023-08-01', 1, 12),
            (12, 2, 'Thamel Medical', 1000, 'Active', '2023-07-17', 1, 1),
            (13, 3, 'Closed Clinic', 5000, 'Deactive', '2023-01-01', 1, 1),
            (14, 4, 'Visit Only', 5000, 'Active', '2023-01-01', 1, 1),
            (15, 5, 'Free Site', 0, 'Active', '2023-01-01', 1, 1),
            (16, 6, 'New Hospital', 6000, 'Active', '2024-01-01', 1, 1),
            (17, 1, 'Om Pharma Branch', 4000, 'Active', '2022-01-01', 1, 3),
            (18, 7, 'Lake Side Pharmacy', 2400, 'Active', '2022-01-01', 3, 1);
    )"));
}

// The firm defaults to 1. Every selection is for prefix K and BS year 2080, so only the month and
// firm vary.
AmcRunSelection month(int bsMonth, int firm = 1) {
    return {QStringLiteral("K"), 2080, bsMonth, firm};
}

// Starts from the session's defaults, then sets the period, the date and the year label; rows are
// the serials ticked for billing. The default day 2080/12/29 lies inside K, and
// monthlyThroughTheYear expects it as every invoice's ddate.
AmcRunDocument run(const BillingFixture& f, int bsMonth, const QList<int>& rows,
                   const QString& day = QStringLiteral("2080/12/29")) {
    AmcRunDocument d = AmcRunDocument::forSession(f.session);
    d.selection = month(bsMonth);
    d.dateText = day;
    d.yearLabel = QStringLiteral("FY8081");
    d.rows = rows;
    return d;
}

// Sorted so that membership and equality checks do not depend on the order amcrunrows returns.
QList<int> listed(const QList<AmcRunRow>& rows) {
    QList<int> sns;
    for (const AmcRunRow& r : rows)
        sns << r.sn;
    std::sort(sns.begin(), sns.end());
    return sns;
}

// Gives "sn:invoice" per row, with nothing after the colon when the period is unbilled. Unlike
// listed it keeps the query's order, so the comparisons in billedOnce pin that order (11, 17, 12).
QStringList billed(const QList<AmcRunRow>& rows) {
    QStringList b;
    for (const AmcRunRow& r : rows)
        b << QStringLiteral("%1:%2").arg(r.sn).arg(r.billedBy);
    return b;
}

// A hand-made invoice through the invoice posting.
QString handInvoice(BillingFixture& f, int sn, const QString& day) {
    // Always an 'AS' invoice of 500 under firm 1 and staff 1. Only its date and serial vary, so
    // the tests can check which period a hand-made invoice counts for.
    orv::InvoiceDocument d = orv::InvoiceDocument::forSession(f.session);
    d.dateText = day;
    d.firm = 1;
    // The client id is looked up rather than derived, because sn 11 and 17 share client id 1.
    d.clientId = f.value(QStringLiteral("select id from client where sn=%1").arg(sn)).toInt();
    d.sn = sn;
    d.staff = 1;
    d.salesType = QStringLiteral("AS");
    d.narration = QStringLiteral("ANNUAL SERVICE CHARGE FOR FY8081");
    d.amount = amount("500");
    d.mobile = QStringLiteral("9841000001");
    orv::InvoicePosting posting(d, kPostgres);
    // Returns the number the posting assigned. The numbering tests expect it to come from the same
    // KASL series the run uses.
    return posting.post().invoiceNo;
}

} // namespace

// Each slot makes a fresh fixture, so no slot sees another's invoices or period rows.
class AmcRun : public QObject {
    Q_OBJECT
private slots:
    // Which contract rows a period lists: a row of the table, by its serial.
    void eligibility_data() {
        QTest::addColumn<int>("bsMonth");
        QTest::addColumn<int>("sn");
        QTest::addColumn<bool>("listed");
        // The fiscal year runs from month 4 of 2080 to month 3 of 2081. A yearly row is due only
        // at month 4.
        QTest::newRow("yearly, started within the year") << 4 << 11 << true;
        QTest::newRow("yearly, not at the year's first month") << 7 << 11 << false;
        QTest::newRow("monthly") << 4 << 12 << true;
        QTest::newRow("deactivated") << 4 << 13 << false;
        QTest::newRow("2 Visit type") << 4 << 14 << false;
        QTest::newRow("fee 0") << 4 << 15 << false;
        // sn 16 starts 2024-01-01, so it is absent at month 4 but present at month 9.
        QTest::newRow("started after the period") << 4 << 16 << false;
        QTest::newRow("started within the period") << 9 << 16 << true;
        // Quarters count from month 4 (4, 7, 10, 1), so quarterly sn 17 is due at 10 and not at
        // 11.
        QTest::newRow("quarterly at its quarter") << 10 << 17 << true;
        QTest::newRow("quarterly inside a quarter") << 11 << 17 << false;
        QTest::newRow("another firm") << 4 << 18 << false;
    }
    void eligibility() {
        QFETCH(int, bsMonth);
        QFETCH(int, sn);
        QFETCH(bool, listed);
        BillingFixture f;
        seed(f);
        // The helper is qualified with :: because QFETCH declares a local bool named listed that
        // hides it.
        QCOMPARE(::listed(orv::amcrunrows(month(bsMonth))).contains(sn), listed);
    }

    // A period's part of the fee: equal parts to the paisa, the year's last takes the rest.
    void shares_data() {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("bsMonth");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("text");
        // For 1000.00 monthly, 1000/12 = 83.333 gives 83.33. Month 3, the year's last, takes
        // 1000.00 − 11 × 83.33 = 83.37.
        QTest::newRow("monthly, first") << "1000.00" << 1 << 4 << "83.33"
                                        << "2080/04";
        QTest::newRow("monthly, last") << "1000.00" << 1 << 3 << "83.37"
                                       << "2081/03";
        QTest::newRow("quarterly, second") << "1000.00" << 3 << 7 << "250.00"
                                           << "2080/07 - 2080/09";
        // 999.99 / 2 = 499.995 rounds up to 500.00 for the first half, so the last half takes
        // 999.99 − 500.00 = 499.99.
        QTest::newRow("half-yearly, last") << "999.99" << 6 << 10 << "499.99"
                                           << "2080/10 - 2081/03";
        // 0.25 / 2 = 0.125, which is exactly half a paisa and rounds up to 0.13.
        QTest::newRow("half a paisa up") << "0.25" << 6 << 4 << "0.13"
                                         << "2080/04 - 2080/09";
        QTest::newRow("yearly") << "12345.67" << 12 << 4 << "12345.67"
                                << "2080/04 - 2081/03";
    }
    void shares() {
        QFETCH(QString, fee);
        QFETCH(int, months);
        QFETCH(int, bsMonth);
        QFETCH(QString, share);
        QFETCH(QString, text);
        // The braces give year, starting month and months. The text crosses into 2081 when the
        // span passes month 12, as month 10 plus six months ends at 2081/03.
        const AmcPeriod p{2080, bsMonth, months};
        QVERIFY(p.valid());
        QCOMPARE(p.share(*Amount::parse(fee, 2)).toString(2), share);
        QCOMPARE(p.text(), text);
    }

    // 1,000.00 billed monthly through the year: eleven months of 83.33 and 83.37 in Ashad,
    // each invoice as the invoice entry writes it.
    void monthlyThroughTheYear() {
        BillingFixture f;
        seed(f);
        for (int i = 0; i < 12; ++i) {
            // bsmonthatindex gives the year's months in order from index 0, so the first invoice
            // bills 2080/04 and the twelfth 2081/03.
            const int m = orv::bsmonthatindex(i);
            AmcRunPosting posting(run(f, m, {12}), kPostgres);
            QVERIFY(posting.validate().isEmpty());
            QCOMPARE(posting.post().invoiceNos.size(), 1);
        }
        // Ordering by invoice number follows posting order, which is month order here. The
        // remainder therefore lands on the last invoice.
        QCOMPARE(f.value(QStringLiteral("select string_agg(amount::text, ' ' order by inv_no) "
                                        "from invoice where sn=12"))
                     .toString(),
                 (QStringList(11, QStringLiteral("83.33")) << QStringLiteral("83.37"))
                     .join(QLatin1Char(' ')));
        QCOMPARE(f.value(QStringLiteral("select sum(amount)::text from invoice")).toString(),
                 QStringLiteral("1000.00"));
        const auto rows = f.rows(QStringLiteral(
            "select inv_no, fy, firm, ddate, id, naration, period, staff, paid::text, salestype "
            "from invoice order by inv_no"));
        QCOMPARE(rows.size(), 12);
        QCOMPARE(rows[0]["inv_no"].toString(), QStringLiteral("KASL0000001"));
        QCOMPARE(rows[0]["fy"].toString(), QStringLiteral("K"));
        QCOMPARE(rows[0]["firm"].toInt(), 1);
        // ddate is the document's date, the same for all twelve. The billed month is held
        // separately in period.
        QCOMPARE(rows[0]["ddate"].toDate(), orv::bstoad(QStringLiteral("2080/12/29")));
        // Client id 2 belongs to serial 12 in seed.
        QCOMPARE(rows[0]["id"].toInt(), 2);
        QCOMPARE(rows[0]["naration"].toString(),
                 QStringLiteral("ANNUAL SERVICE CHARGE FOR FY8081"));
        QCOMPARE(rows[0]["period"].toString(), QStringLiteral("2080/04"));
        QCOMPARE(rows[11]["period"].toString(), QStringLiteral("2081/03"));
        QCOMPARE(rows[0]["staff"].toInt(), 1); // the site's staff member
        QCOMPARE(rows[0]["paid"].toString(), QStringLiteral("0.00"));
        QCOMPARE(rows[0]["salestype"].toString(), QStringLiteral("AS"));
        // One amcrun row is written per billed period, and that row is what later listings read.
        QCOMPARE(
            f.value(QStringLiteral("select count(*) from amcrun where sn=12 and fy='K'")).toInt(),
            12);
    }

    // A period billed once, by a run or by hand, is listed with its invoice and not billed
    // again; a repeated run writes nothing.
    void billedOnce() {
        BillingFixture f;
        seed(f);
        // Billed by hand within month 05: the yearly row and month 05 of the monthly one.
        const QString byHand = handInvoice(f, 11, QStringLiteral("2080/05/10"));
        const QString monthly = handInvoice(f, 12, QStringLiteral("2080/05/10"));
        QCOMPARE(billed(orv::amcrunrows(month(4))),
                 (QStringList{QStringLiteral("11:") + byHand, QStringLiteral("17:"),
                              QStringLiteral("12:")}));
        QCOMPARE(billed(orv::amcrunrows(month(5))), QStringList{QStringLiteral("12:") + monthly});

        // sn 11 is already billed and is skipped. Numbers continue after the two hand invoices, so
        // 17 gets KASL0000003 and 12 gets KASL0000004, the pairing that the last check of this
        // slot confirms.
        AmcRunPosting first(run(f, 4, {11, 12, 17}), kPostgres);
        const orv::AmcRunPosted posted = first.post();
        QCOMPARE(posted.invoiceNos,
                 (QStringList{QStringLiteral("KASL0000003"), QStringLiteral("KASL0000004")}));
        QCOMPARE(posted.skipped, 1);
        // The run's own invoice, dated in month 12, does not bill that month by its date.
        QCOMPARE(billed(orv::amcrunrows(month(12))),
                 (QStringList{QStringLiteral("16:"), QStringLiteral("12:")}));

        // Every row now has an invoice for month 4, so the second run skips all three and the
        // invoice count stays at four.
        AmcRunPosting again(run(f, 4, {11, 12, 17}), kPostgres);
        const orv::AmcRunPosted second = again.post();
        QCOMPARE(second.invoiceNos, QStringList());
        QCOMPARE(second.skipped, 3);
        QCOMPARE(f.value(QStringLiteral("select count(*) from invoice")).toInt(), 4);

        // The key holds whatever a writer checked: a period is never in the table twice.
        QSqlQuery q(orv::mainDb());
        // The insert repeats serial 12, fiscal year K and period 4, which the run already wrote.
        // It must fail on the amcrun_period key.
        QVERIFY(!q.exec(QStringLiteral("insert into amcrun (sn, fy, period, months, inv_no) "
                                       "values (12, 'K', 4, 1, 'KASL0000001')")));
        QVERIFY2(q.lastError().text().contains(QLatin1String("amcrun_period")),
                 qPrintable(q.lastError().text()));
        // A quarterly row switched to monthly: the months of the quarter billed stay billed.
        f.exec(QStringLiteral("update client set billperiod=1 where sn=17"));
        QCOMPARE(billed(orv::amcrunrows(month(5))),
                 (QStringList{QStringLiteral("17:KASL0000003"), QStringLiteral("12:") + monthly}));
    }

    // A cancelled invoice, of a run or made by hand, bills nothing: its period is billed
    // again, and the period rows keep the cancelled one, never deleted.
    void cancelledInvoiceFreesItsPeriod() {
        BillingFixture f;
        seed(f);
        const QString byHand = handInvoice(f, 11, QStringLiteral("2080/05/10"));
        // The run's first invoice number is taken with value(0), which gives an empty string if
        // nothing was written.
        const QString first = AmcRunPosting(run(f, 4, {12}), kPostgres).post().invoiceNos.value(0);
        // Cancellation goes through the database's sp_InvoiceCancel, with a reason for each
        // invoice.
        f.exec(QStringLiteral("select * from sp_InvoiceCancel('%1', 'Wrong month')").arg(first));
        f.exec(QStringLiteral("select * from sp_InvoiceCancel('%1', 'Typed twice')").arg(byHand));
        QCOMPARE(
            billed(orv::amcrunrows(month(4))),
            (QStringList{QStringLiteral("11:"), QStringLiteral("17:"), QStringLiteral("12:")}));
        const QString second = AmcRunPosting(run(f, 4, {12}), kPostgres).post().invoiceNos.value(0);
        QVERIFY(!second.isEmpty() && second != first);
        // The amcrun row of the cancelled invoice stays with cancelled_at set, so its "is null" is
        // false. The new invoice's row is not cancelled.
        QCOMPARE(f.value(QStringLiteral("select string_agg(inv_no || ':' || (cancelled_at is "
                                        "null)::text, ',' order by inv_no) from amcrun"))
                     .toString(),
                 first + QStringLiteral(":false,") + second + QStringLiteral(":true"));
        QSqlQuery q(orv::mainDb());
        // Deleting from amcrun must be refused. The audit log still counts one INSERT per period
        // row written, two in all.
        QVERIFY(!q.exec(QStringLiteral("delete from amcrun")));
        QCOMPARE(f.value(QStringLiteral("select count(*) from audit_log where table_name = "
                                        "'amcrun' and action = 'INSERT'"))
                     .toInt(),
                 2);
    }

    // Two workstations run the same period at once: every row is billed once.
    void concurrentRuns() {
        BillingFixture f;
        seed(f);
        // Both wait behind this lock on a row they bill, then go together.
        QSqlDatabase holder = f.db->open(QStringLiteral("holder"));
        orv::Transaction hold(holder);
        orv::SqlQuery(holder).exec(QStringLiteral("select 1 from client where sn=12 for update"));
        const QString dbname = f.db->name();
        const AmcRunDocument doc = run(f, 4, {11, 12, 17});
        // Preset to −1, so a thread that threw or never finished shows up in the comparison.
        QList<qsizetype> written(2, -1);
        QStringList errors;
        QMutex mutex;
        QList<QThread*> threads;
        for (int i = 0; i < 2; ++i)
            threads << QThread::create([&, i] {
                const QString name = QStringLiteral("workstation%1").arg(i);
                {
                    QSqlDatabase db = orv::openConnection(name, orv::test::testServer(dbname));
                    try {
                        AmcRunPosting posting(doc, kPostgres);
                        written[i] = posting.post(db).invoiceNos.size();
                    } catch (const std::exception& e) {
                        QMutexLocker lock(&mutex);
                        errors << QString::fromUtf8(e.what());
                    }
                    db.close();
                }
                // Runs after the inner block, so the thread's QSqlDatabase handle is already gone
                // when its connection is removed.
                QSqlDatabase::removeDatabase(name);
            });
        for (QThread* t : threads)
            t->start();
        // Until both wait on a lock: one on the row, the other on the invoice numbers.
        while (f.value(QStringLiteral("select count(*) from pg_stat_activity where datname = "
                                      "current_database() and wait_event_type = 'Lock'"))
                   .toInt() < 2)
            QThread::yieldCurrentThread();
        // Releases the row lock; both postings go on from here.
        hold.commit();
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(errors, QStringList());
        std::sort(written.begin(), written.end());
        // One run writes all three invoices and the other writes none: no thread failed, and no
        // row was billed twice.
        QCOMPARE(written, (QList<qsizetype>{0, 3}));
        QCOMPARE(f.value(QStringLiteral("select count(*) from invoice")).toInt(), 3);
        QCOMPARE(f.value(QStringLiteral("select count(distinct sn) from amcrun")).toInt(), 3);
    }

    // Numbers run on unbroken between hand-made invoices, and the rows billed leave the list
    // of annual bills not raised.
    void numbersAndNotRaisedList() {
        BillingFixture f;
        seed(f);
        // The statement lists annual bills not raised for K's bounds, firm 1 and client type '1
        // Annual'.
        const QString notRaised = orv::receivablequeries::amcBillNotRaised(
            kPostgres, f.session.fystart, f.session.fyend, 1, QStringLiteral("1 Annual"));
        const auto notRaisedRows = [&] {
            QList<int> sns;
            // Rows with a null sn are left out, so only contract rows are counted.
            for (const QVariantMap& r : f.rows(notRaised))
                if (!r.value(QStringLiteral("sn")).isNull())
                    sns << r.value(QStringLiteral("sn")).toInt();
            std::sort(sns.begin(), sns.end());
            return sns;
        };
        QVERIFY(notRaisedRows().contains(11));
        QVERIFY(notRaisedRows().contains(17));

        // The hand invoice takes 1, the run takes 2 and 3, and the next hand invoice takes 4. Both
        // paths draw from one series.
        QCOMPARE(handInvoice(f, 12, QStringLiteral("2080/12/01")), QStringLiteral("KASL0000001"));
        AmcRunPosting posting(run(f, 4, {11, 17}), kPostgres);
        QCOMPARE(posting.post().invoiceNos,
                 (QStringList{QStringLiteral("KASL0000002"), QStringLiteral("KASL0000003")}));
        QCOMPARE(handInvoice(f, 12, QStringLiteral("2080/12/02")), QStringLiteral("KASL0000004"));
        // The invoice count equals the highest seven-digit suffix, which holds only when no number
        // was skipped.
        QVERIFY(f.value(QStringLiteral("select count(*) = max(right(inv_no, 7)::int) from "
                                       "invoice"))
                    .toBool());
        QVERIFY(!notRaisedRows().contains(11));
        QVERIFY(!notRaisedRows().contains(17));
    }

    // Refusals: nothing ticked, a date outside the fiscal year; nothing written.
    void refusals() {
        BillingFixture f;
        seed(f);
        AmcRunPosting none(run(f, 4, {}), kPostgres);
        // An empty row list is refused against DBGrid1, the screen's grid.
        QCOMPARE(none.validate().value(0).field, QStringLiteral("DBGrid1"));
        AmcRunPosting outside(run(f, 4, {11}, QStringLiteral("2081/04/02")), kPostgres);
        // 2081/04/02 falls after month 3 of 2081, the end of K. validate reports it, and post
        // throws PostingRefused without writing anything.
        QCOMPARE(outside.validate().value(0).message, orv::kBeyondFiscalPeriod);
        QVERIFY_THROWS_EXCEPTION(orv::PostingRefused, outside.post());
        QCOMPARE(f.value(QStringLiteral("select count(*) from invoice")).toInt(), 0);
    }

    // The screen: the period chosen, Preview ticks what is due, a row unticked by the user,
    // Post bills the others and says how many.
    void screen() {
        BillingFixture f;
        seed(f);
        // The hand invoice bills sn 11's month-4 period, so its row appears already billed and
        // cannot be ticked.
        handInvoice(f, 11, QStringLiteral("2080/05/10"));
        orv::TAMCInvoiceRun_frm s(f.session, f.prompter);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QCOMPARE(s.cbofiscalyear->currentText(), QStringLiteral("FY8081"));
        QVERIFY(s.cbomonth->selectKey(4));
        QVERIFY(s.cbofirm->selectKey(1));
        s.txtdate->setText(QStringLiteral("2080/12/29"));
        QTest::mouseClick(s.btnpreview, Qt::LeftButton);
        QAbstractItemModel* grid = s.DBGrid1->model();
        // After Preview the grid has three rows. Column 0 holds the tick, 1 the name, 7 the
        // period's share and 8 the invoice.
        QCOMPARE(grid->rowCount(), 3);
        QStringList shown;
        for (int r = 0; r < grid->rowCount(); ++r)
            shown << QStringLiteral("%1|%2|%3|%4")
                         .arg(grid->index(r, 1).data().toString(),
                              grid->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked
                                  ? QStringLiteral("ticked")
                                  : QStringLiteral("-"),
                              grid->index(r, 7).data().toString(),
                              grid->index(r, 8).data().toString());
        // The branch's quarterly share is 4000 / 4 = 1,000.00, and the monthly row's share is
        // 83.33.
        QCOMPARE(shown, (QStringList{QStringLiteral("Om Pharma|-|12,000.00|KASL0000001"),
                                     QStringLiteral("Om Pharma Branch|ticked|1,000.00|"),
                                     QStringLiteral("Thamel Medical|ticked|83.33|")}));
        // The billed row cannot be ticked.
        QVERIFY(!(grid->flags(grid->index(0, 0)) & Qt::ItemIsUserCheckable));
        // The user unticks the branch with Space.
        s.DBGrid1->setFocus();
        s.DBGrid1->setCurrentIndex(grid->index(1, 0));
        QTest::keyClick(s.DBGrid1, Qt::Key_Space);
        QCOMPARE(grid->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // With the branch unticked, only Thamel Medical's 83.33 remains ticked.
        QCOMPARE(s.lbltotal->text(), QStringLiteral("1 of 3 rows ticked, Rs. 83.33"));

        // The queued Yes answers the "All Information Correct" confirmation that Post raises
        // before writing.
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        QTest::mouseClick(s.btnpost, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(),
                 (QStringList{QStringLiteral("All Information Correct"),
                              QStringLiteral("1 invoice written: KASL0000002.")}));
        // KASL0000002 follows the hand invoice KASL0000001 and bills serial 12.
        QCOMPARE(
            f.value(QStringLiteral("select sn from invoice where inv_no='KASL0000002'")).toInt(),
            12);
        // The list is read again: the row billed shows its invoice.
        QCOMPARE(grid->index(2, 8).data().toString(), QStringLiteral("KASL0000002"));

        // A date outside the fiscal year is refused with the fiscal-period warning.
        f.prompter.shown.clear();
        s.txtdate->setText(QStringLiteral("2081/04/02"));
        QTest::mouseClick(s.btnpost, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList{orv::kBeyondFiscalPeriod});
        // The refused date writes nothing, so the count stays at the two invoices so far.
        QCOMPARE(f.value(QStringLiteral("select count(*) from invoice")).toInt(), 2);

        // A failure after the invoices are written: said, and none of them stays.
        f.exec(QStringLiteral(R"(
            create function refuse_period() returns trigger language plpgsql as $$
            begin raise exception 'no room'; end $$;
            create trigger refuse_period before insert on amcrun
                for each statement execute function refuse_period();
        )"));
        // The trigger raises on any insert into amcrun, which happens after the invoices are
        // written. The posting must undo those invoices as well.
        f.prompter.shown.clear();
        s.txtdate->setText(QStringLiteral("2080/12/29"));
        QTest::mouseClick(s.btnpreview, Qt::LeftButton);
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        QTest::mouseClick(s.btnpost, Qt::LeftButton);
        // Two messages are expected: the confirmation and the failure report.
        QCOMPARE(f.prompter.shown.size(), 2);
        const QString said = f.prompter.shown.last().text;
        QVERIFY2(said.startsWith(QLatin1String("The AMC invoice run failed.")) &&
                     said.endsWith(QLatin1String("Nothing was saved.")),
                 qPrintable(said));
        // The count is still two, so the invoice written before the failing amcrun insert did not
        // stay.
        QCOMPARE(f.value(QStringLiteral("select count(*) from invoice")).toInt(), 2);
    }

    void screenshot() {
        // Runs only when a folder is given, so ordinary runs skip it.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        BillingFixture f;
        seed(f);
        handInvoice(f, 11, QStringLiteral("2080/05/10"));
        orv::TAMCInvoiceRun_frm s(f.session, f.prompter);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QVERIFY(s.cbomonth->selectKey(4));
        s.txtdate->setText(QStringLiteral("2080/12/29"));
        // Calls preview directly instead of clicking, so the grid is filled before the grab.
        QVERIFY(s.preview());
        QVERIFY(s.grab().save(QDir(dir).filePath(QStringLiteral("amc-invoice-run.png"))));
    }
};

// Registers the class as the test's entry point. The moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp.
ORV_TEST(AmcRun)
#include "tst_AmcRun.moc"
