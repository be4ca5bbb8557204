/*
 * Drives the due-reminders screen and the reminder posting through a book fixture whose unpaid
 * invoices are listed in the comment above Reminders. Each screen test seeds reminder or contact
 * rows, opens the screen through the Reminders helper and then refreshes, toggles ticks or sends.
 * Send needs an answer queued on the fixture's prompter before the click. Results are read back as
 * an indented client/invoice outline from the grid, as prompter texts, as bodies taken by a fake
 * SMS gateway, and as rows in the reminder, reminder-log and notice-queue tables. The remaining
 * tests check placeholder expansion in reminder texts and the last-reminded column of the invoice
 * book.
 */
#include "BookFixture.h"
#include "DueReminder_frm.h"
#include "DueReminders.h"
#include "Fields.h"
#include "InvoiceBook_frm.h"
#include "TestMain.h"
#include "TextRoutines.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

using orv::Amount;
using orv::DataGrid;
using orv::Prompter;
using orv::ReminderChannel;
using orv::TDueReminder_frm;
using orv::test::BookFixture;
using orv::test::child;
using orv::test::edit;

namespace {

// Unpaid on the working day 2024-04-11 (see BookFixture):
//   KASL0000001  Om's Pharma (11)          due  400  from 2024-04-01  10 days  staff 1
//   KASL0000005  Thamel 100%_Medical (21)  due  100  from 2024-04-02   9 days  staff 1
//   KASL0000002  Om's Pharma (11)          due 3000  from 2024-04-05   6 days  staff 2
//   KBSL0000001  City Store (31, firm 2)   due 2000  expected 2024-04-20       staff 2
struct Reminders {
    // Held by reference, so the fixture must outlive this helper; its prompter collects every
    // message the screen shows.
    BookFixture& f;
    // Built on the fixture's session and prompter, so the working day and answers set on the
    // fixture reach the screen.
    TDueReminder_frm screen;
    // Not owned: it points into the screen and is looked up only once the screen is shown.
    DataGrid* grid;

    // The defaults of 0 days and 14 days not reminded list every overdue firm-1 invoice. Several
    // tests toggle or send without pressing Refresh, so the grid already holds rows once
    // construction ends.
    explicit Reminders(BookFixture& fixture, int days = 0, int notReminded = 14)
        : f(fixture), screen(f.session, f.prompter) {
        // The filters are written before show so the list the screen loads uses them rather than
        // its own defaults.
        edit(screen, "txtdays")->setText(QString::number(days));
        edit(screen, "txtnotreminded")->setText(QString::number(notReminded));
        screen.show();
        grid = child<DataGrid>(screen, "DBGrid1");
    }
    // Refresh goes through the button, so the same field checks run as for a user (badDays relies
    // on this).
    void refresh() { QTest::mouseClick(child<QPushButton>(screen, "btnrefresh"), Qt::LeftButton); }
    // Both boxes are set every time, so a test never depends on the states the screen opens with.
    void channels(bool sms, bool email) {
        child<QCheckBox>(screen, "chksms")->setChecked(sms);
        child<QCheckBox>(screen, "chkemail")->setChecked(email);
    }
    // Send, answering the question with Yes.
    void send() {
        // The answer is queued before the click because the question is asked inside the click. If
        // Send is refused before asking, the answer stays queued, which is why sendRefused clears
        // the queue at its end.
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(child<QPushButton>(screen, "btnsend"), Qt::LeftButton);
    }
    // The outline as "client" headings and "  invoice" lines.
    QStringList lines() {
        QStringList out;
        const QVariantList clients = orv::test::columnValues(*grid, QStringLiteral("clientname"));
        const QVariantList invoices = orv::test::columnValues(*grid, QStringLiteral("inv_no"));
        for (int r = 0; r < clients.size(); ++r)
            out << (invoices.at(r).isNull() ? clients.at(r).toString()
                                            : QStringLiteral("  ") + invoices.at(r).toString());
        return out;
    }
    // Space on the tick of the row holding the text, as the user toggles it.
    void toggle(const QString& field, const QString& text) {
        // The row is found by a field value and its tick cell selected, so the key press below
        // lands on that tick.
        QVERIFY(orv::test::selectRow(*grid, field, text, QStringLiteral("tick")));
        grid->setFocus();
        // Space toggles the tick as the keyboard would. Toggling a client heading carries down to
        // its invoices, as the Unchecked invoice in smsToTheGateway shows.
        QTest::keyClick(grid, Qt::Key_Space);
    }
    // Reads the check state through the view's model, using the column mapped from the field name
    // by the sort model. A heading with only some invoices ticked reads PartiallyChecked.
    Qt::CheckState tick(const QString& field, const QString& text) {
        const int row = orv::findrow(*grid, field, text);
        const int column = grid->sortModel()->columnOfField(QStringLiteral("tick"));
        return grid->model()->index(row, column).data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
};

// Each log row becomes "invoice channel recipient due result", with the due amount at two
// decimals, joined by '|'. Rows are ordered by channel and then invoice so the string is stable.
// The where text goes into the SQL as it is, and the default "true" keeps every row.
QString logOf(BookFixture& f, const QString& where = QStringLiteral("true")) {
    QStringList out;
    for (const QVariantMap& r :
         f.rows(QStringLiteral("select inv_no, channel, recipient, due, result from "
                               "duereminder_log where %1 order by channel, inv_no")
                    .arg(where)))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.value("inv_no").toString(), r.value("channel").toString(),
                        r.value("recipient").toString(),
                        Amount::fromSql(r.value("due")).toString(2), r.value("result").toString());
    return out.join(QLatin1Char('|'));
}

} // namespace

class DueReminders : public QObject {
    Q_OBJECT
private slots:
    // Overdue days count from the expected payment date when one is set, from the working
    // day; contract rows reminded lately are left out, unless that reminder never reached
    // the gateway.
    void listFilters_data() {
        // Each row sets the working day, the two day filters, a staff key and a firm key (0
        // filters nothing), the reminders to seed and the outline expected after Refresh.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("notReminded");
        QTest::addColumn<int>("staff");
        QTest::addColumn<int>("firm");
        // Each seeded reminder is "sn:day:result", comma-separated; the test inserts each as an
        // SMS row.
        QTest::addColumn<QString>("reminders"); // sn:day:result,...
        QTest::addColumn<QStringList>("lines");
        const QDate day(2024, 4, 11);
        const QStringList all{"Om's Pharma", "  KASL0000001", "  KASL0000002",
                              "Thamel 100%_Medical", "  KASL0000005"};
        // No filter lists the three firm-1 invoices under their two clients. The firm-2 invoice is
        // missing because its expected payment lies after the working day.
        QTest::newRow("everything overdue") << day << 0 << 14 << 0 << 0 << "" << all;
        QTest::newRow("seven days or more")
            << day << 7 << 14 << 0 << 0 << ""
            << QStringList{"Om's Pharma", "  KASL0000001", "Thamel 100%_Medical", "  KASL0000005"};
        // Staff 2 keeps only the 3000 invoice. Its client heading still appears even though that
        // client's other invoice belongs to staff 1.
        QTest::newRow("a staff member's")
            << day << 0 << 14 << 2 << 0 << "" << QStringList{"Om's Pharma", "  KASL0000002"};
        // Firm 2's only invoice is counted from its expected payment date, which the working day
        // has not reached, so nothing is listed.
        QTest::newRow("firm 2 before its expected payment")
            << day << 0 << 14 << 0 << 2 << "" << QStringList{};
        // The working day is moved to five days after firm 2's expected payment, so the invoice is
        // 5 days overdue and meets the 5-day minimum.
        QTest::newRow("firm 2, days from the expected payment")
            << QDate(2024, 4, 25) << 5 << 14 << 0 << 2 << ""
            << QStringList{"City Store", "  KBSL0000001"};
        // A result of 200 counts as reminded. Client 11 was reminded ten days before the working
        // day, inside the 14-day window, so both its invoices leave and only client 21 remains.
        QTest::newRow("reminded ten days ago, not for 14")
            << day << 0 << 14 << 0 << 0 << "11:2024-04-01:200"
            << QStringList{"Thamel 100%_Medical", "  KASL0000005"};
        // The same reminder with a 10-day window: ten days is not less than 10, so client 11 is
        // listed again.
        QTest::newRow("reminded ten days ago, not for 10")
            << day << 0 << 10 << 0 << 0 << "11:2024-04-01:200" << all;
        // A failed reminder the day before does not count, so everything is listed.
        QTest::newRow("the last try failed")
            << day << 0 << 14 << 0 << 0 << "11:2024-04-10:failed" << all;
    }
    void listFilters() {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(int, notReminded);
        QFETCH(int, staff);
        QFETCH(int, firm);
        QFETCH(QString, reminders);
        QFETCH(QStringList, lines);
        BookFixture f;
        // The working day is set before the screen is built, since the screen reads it from the
        // session.
        f.session.gDate = today;
        // Firm 2 is activated so it can be chosen in the firm list and its invoice listed.
        f.exec(QStringLiteral("update firms set active=1, shortfirm='PRV' where firm=2"));
        // SkipEmptyParts makes an empty reminders column insert nothing.
        for (const QString& r : reminders.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList p = r.split(QLatin1Char(':'));
            f.exec(QStringLiteral("insert into duereminder (sn, channel, remind_day, recipient, "
                                  "text, userid, result) values (%1, 'SMS', '%2', '9841000001', "
                                  "'x', 5, '%3')")
                       .arg(p.at(0), p.at(1), p.at(2)));
        }
        Reminders s(f, days, notReminded);
        child<orv::KeyedList>(s.screen, "cbostaff")->selectKey(staff);
        child<orv::KeyedList>(s.screen, "cbofirm")->selectKey(firm);
        s.refresh();
        // Refresh must show no message; the collected texts form the failure output.
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
        QCOMPARE(s.lines(), lines);
        // Only the late-day row checks the days column, where both the heading and the invoice
        // read 5.
        if (today == QDate(2024, 4, 25))
            QCOMPARE(orv::test::columnTexts(*s.grid, QStringLiteral("days")),
                     (QStringList{"5", "5"}));
        // In the 10-day row, the first line, the client heading, carries the seeded reminder's day
        // in the screen's date format.
        if (reminders.contains(QLatin1String(":200")) && notReminded == 10)
            QCOMPARE(orv::test::columnTexts(*s.grid, QStringLiteral("last_reminded")).first(),
                     QStringLiteral("2080/12/19"));
    }

    // A cancelled invoice owes nothing: it is not listed.
    void cancelledLeaveTheList() {
        BookFixture f;
        f.session.gDate = QDate(2024, 4, 11);
        // A cancelled invoice is excluded even though it is unpaid. Its client stays listed
        // through its other invoice.
        f.exec(QStringLiteral("update invoice set cancelled_at = '2024-04-10', cancelled_by = 1, "
                              "cancel_reason = 'Wrong client' where inv_no = 'KASL0000002'"));
        Reminders s(f, 0, 14);
        s.refresh();
        QCOMPARE(s.lines(), (QStringList{"Om's Pharma", "  KASL0000001", "Thamel 100%_Medical",
                                         "  KASL0000005"}));
    }

    // An empty not-reminded field makes Refresh refuse with a message that starts with the field's
    // label.
    void badDays() {
        BookFixture f;
        Reminders s(f);
        edit(s.screen, "txtnotreminded")->setText(QString());
        s.refresh();
        QVERIFY(f.prompter.last().startsWith(QLatin1String("Not Reminded For:")));
    }

    // The message of a contract row covers its ticked invoices; the gateway gets valid JSON
    // whatever the name holds; the log keeps a line per invoice with what was sent.
    void smsToTheGateway() {
        BookFixture f;
        // The fake gateway listens on a local port, and the gateway setting points at it.
        orv::test::FakeGateway gateway;
        f.setting(QStringLiteral("sms/gateway_url"),
                  QStringLiteral("http://127.0.0.1:%1").arg(gateway.port()));
        // The clock is fixed so the log's sent_at can be compared exactly.
        f.db->setClock(QDateTime(QDate(2024, 4, 11), QTime(10, 30)));
        // The name mixes an apostrophe, double quotes, Devanagari and a trailing backslash. The
        // gateway body must still parse as JSON, and quoted() builds the SQL literal for it.
        const QString name = QStringLiteral("Om's \"Best\" फार्मेसी\\");
        // The SMS template uses the client, due, invoices, days and company placeholders.
        f.exec(QStringLiteral("update client set firmname=%1 where sn=11;"
                              "update config set value='नमस्ते {client}: Rs.{due} ({invoices}; "
                              "{days} days) - {company}' where item='REMINDER_SMS'")
                   .arg(orv::quoted(name)));
        Reminders s(f);
        s.channels(true, false);
        // Thamel left out, and Om's first invoice.
        s.toggle(QStringLiteral("clientname"), QStringLiteral("Thamel 100%_Medical"));
        QCOMPARE(s.tick(QStringLiteral("inv_no"), QStringLiteral("KASL0000005")), Qt::Unchecked);
        // With the 400 invoice unticked, client 11 is partly ticked and only its 3000 invoice is
        // sent.
        s.toggle(QStringLiteral("inv_no"), QStringLiteral("KASL0000001"));
        QCOMPARE(s.tick(QStringLiteral("clientname"), name), Qt::PartiallyChecked);
        s.send();
        QCOMPARE(f.prompter.shown.first().caption, QStringLiteral("Due Reminders"));
        QCOMPARE(f.prompter.last(), QStringLiteral("SMS sent: 1"));

        QCOMPARE(gateway.bodies.size(), 1);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(gateway.bodies.first(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        // The due is the ticked invoices only: 3000 becomes "3,000.00", not 3,400.00. The invoices
        // placeholder lists only the ticked one, and days is that invoice's 6.
        const QString text = QStringLiteral("नमस्ते ") + name +
                             QStringLiteral(": Rs.3,000.00 (KASL0000002; 6 days) - Orvante "
                                            "Solutions Pvt. Ltd.");
        QCOMPARE(json.object().value("text").toString(), text);
        QCOMPARE(json.object().value("to").toString(), QStringLiteral("9841000001"));
        QCOMPARE(json.object().value("from").toString(), QStringLiteral("KoriVa"));
        QCOMPARE(json.object().value("token").toString(), QStringLiteral("gateway-token"));

        // The log keeps one line per invoice sent, with result 200 from the gateway.
        QCOMPARE(logOf(f), QStringLiteral("KASL0000002 SMS 9841000001 3000.00 200"));
        // The log row also records the text sent, the user, the station name from computername(),
        // the remind day and the fixed clock time.
        const QVariantMap row = f.rows("select * from duereminder_log").first();
        QCOMPARE(row.value("text").toString(), text);
        QCOMPARE(row.value("userid").toInt(), 5);
        QCOMPARE(row.value("station").toString(), orv::computername());
        QCOMPARE(row.value("remind_day").toDate(), QDate(2024, 4, 11));
        QCOMPARE(row.value("sent_at").toDateTime(), QDateTime(QDate(2024, 4, 11), QTime(10, 30)));
        // Reminded today: the list no longer shows it.
        QCOMPARE(s.lines(), (QStringList{"Thamel 100%_Medical", "  KASL0000005"}));
    }

    // The gateway away: the message is logged failed and the next one not tried; the day is
    // still free, and the next Send reaches the gateway once it is back.
    void gatewayDown() {
        BookFixture f;
        quint16 port = 0;
        {
            // The server takes a free port and closes when the block ends, so the gateway URL
            // points at a port that refuses connections.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            port = closed.serverPort();
        }
        f.setting(QStringLiteral("sms/gateway_url"),
                  QStringLiteral("http://127.0.0.1:%1").arg(port));
        Reminders s(f);
        s.channels(true, false);
        // Both invoices of the first contract row are logged failed together. The next row is not
        // tried and writes nothing, and the message counts it.
        s.send();
        QVERIFY2(f.prompter.last().contains(QLatin1String("SMS failed: Om's Pharma - The SMS "
                                                          "could not be sent to")),
                 qPrintable(f.prompter.last()));
        QVERIFY(f.prompter.last().contains(QLatin1String("SMS not tried after the gateway "
                                                         "failed: 1")));
        QCOMPARE(logOf(f), QStringLiteral("KASL0000001 SMS 9841000001 400.00 failed|"
                                          "KASL0000002 SMS 9841000001 3000.00 failed"));
        // The stored error text must not contain the token value the fake gateway checks.
        QVERIFY(!f.value("select error from duereminder")
                     .toString()
                     .contains(QLatin1String("gateway-token")));

        // A fresh gateway is set up on a new port, and the setting is read again by the next Send.
        orv::test::FakeGateway gateway;
        f.setting(QStringLiteral("sms/gateway_url"),
                  QStringLiteral("http://127.0.0.1:%1").arg(gateway.port()));
        // Failed reminders do not hide rows, so all five lines remain.
        QCOMPARE(s.lines().size(), 5);
        s.send();
        QCOMPARE(gateway.bodies.size(), 2);
        // The retry stores two successful reminders; the earlier failed row keeps its result.
        QCOMPARE(f.value("select count(*) from duereminder where result='200'").toInt(), 2);
    }

    // Once a day per contract row and channel, from this workstation or another; the next
    // working day it goes again.
    void onceADay() {
        BookFixture f;
        orv::test::FakeGateway gateway;
        f.setting(QStringLiteral("sms/gateway_url"),
                  QStringLiteral("http://127.0.0.1:%1").arg(gateway.port()));
        // Both contract rows get an e-mail address so both channels can go, with the channel boxes
        // left as the screen opens.
        f.exec(QStringLiteral("update clientinfo set email='om@pharma.np' where id=1;"
                              "update clientinfo set email='desk@thamel.np' where id=2"));
        // A not-reminded window of 0 keeps sent rows listed, so the second Send has rows to try.
        Reminders s(f, 0, 0);
        s.send();
        QCOMPARE(f.prompter.last(), QStringLiteral("E-mails queued: 2\nSMS sent: 2"));
        const QString sent = logOf(f);
        // Four reminders are stored: one per contract row and channel.
        QCOMPARE(f.value("select count(*) from duereminder").toInt(), 4);

        // Listed again (not reminded for 0 days), sent again: nothing goes out.
        QCOMPARE(s.lines().size(), 5);
        s.send();
        // The repeat sends nothing and names each client/channel pair it skipped. The gateway,
        // queue and log stay as they were.
        QCOMPARE(f.prompter.last(),
                 QStringLiteral("E-mails queued: 0\nSMS sent: 0\nAlready reminded today, not "
                                "sent again: Om's Pharma (SMS), Om's Pharma (e-mail), Thamel "
                                "100%_Medical (SMS), Thamel 100%_Medical (e-mail)"));
        QCOMPARE(gateway.bodies.size(), 2);
        QCOMPARE(f.value("select count(*) from notice_queue").toInt(), 2);
        QCOMPARE(logOf(f), sent);

        // Another workstation on its own connection, the same day.
        orv::DueReminderDocument d = orv::DueReminderDocument::forSession(f.session);
        d.sn = 21;
        d.channel = ReminderChannel::Email;
        d.invoices = QStringList{QStringLiteral("KASL0000005")};
        const QSqlDatabase other = f.db->open(QStringLiteral("other workstation"));
        QCOMPARE(orv::DueReminderPosting(d, orv::Dialect()).send(other).kind,
                 orv::ReminderOutcome::Kind::AlreadySent);
        // The database itself holds the rule.
        QVERIFY_THROWS_EXCEPTION(
            orv::DbError, f.exec(QStringLiteral("insert into duereminder (sn, channel, remind_day, "
                                                "recipient, text, userid, result) values (21, "
                                                "'EMAIL', '2024-04-11', 'x@y.np', 'x', 9, "
                                                "'queued')")));

        f.session.gDate = QDate(2024, 4, 12);
        // The document took its day from the session when it was made, so it must be moved along
        // with the working day.
        d.day = f.session.gDate;
        QCOMPARE(orv::DueReminderPosting(d, orv::Dialect()).send(other).kind,
                 orv::ReminderOutcome::Kind::Queued);
    }

    // The e-mail goes to the queue with an HTML body; the name is escaped there and is the
    // queue's subject as it is.
    void emailQueued() {
        BookFixture f;
        // The doubled quote is SQL escaping, giving a name with an apostrophe and angle brackets.
        // The address is padded with spaces, and the queue gets it trimmed.
        f.exec(QStringLiteral("update client set firmname='Om''s <Best>' where sn=11;"
                              "update clientinfo set email=' om@pharma.np ' where id=1"));
        Reminders s(f);
        s.channels(false, true);
        // Client 21 is unticked, so only client 11's e-mail is queued.
        s.toggle(QStringLiteral("clientname"), QStringLiteral("Thamel 100%_Medical"));
        s.send();
        QCOMPARE(f.prompter.last(), QStringLiteral("E-mails queued: 1"));
        const QVariantMap mail = f.rows("select * from notice_queue").first();
        QCOMPARE(mail.value("kind").toString(), QStringLiteral("EMAIL"));
        QCOMPARE(mail.value("recipient").toString(), QStringLiteral("om@pharma.np"));
        QCOMPARE(mail.value("subject").toString(), QStringLiteral("Om's <Best>"));
        QCOMPARE(mail.value("url").toString(), QStringLiteral("http://ird.example"));
        const QString body = mail.value("body").toString();
        // The body bolds the escaped name and lists each invoice with its own date and amount,
        // then a total of 400 + 3000 = 3,400.00.
        QVERIFY2(body.startsWith(QLatin1String("Dear <b>Om's &lt;Best&gt;</b>,<br><br>As of "
                                               "2080/12/29 the following invoices are due:<br>"
                                               "KASL0000001 of 2080/12/19: Rs.400.00<br>"
                                               "KASL0000002 of 2080/12/23: Rs.3,000.00<br><b>Total "
                                               "due: Rs.3,400.00</b>")),
                 qPrintable(body));
        QCOMPARE(logOf(f), QStringLiteral("KASL0000001 EMAIL om@pharma.np 400.00 queued|"
                                          "KASL0000002 EMAIL om@pharma.np 3000.00 queued"));
    }

    // A contract row without a usable number or address is refused with the reason; nothing
    // is sent or written for it, and the others go.
    void refusals_data() {
        // For each row, sms picks which client 11 field gets the value and which channel sends.
        // reason is the expected refusal line.
        QTest::addColumn<bool>("sms");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        // A mobile number must be 10 digits beginning with 9: "98410" is too short, the telephone
        // number has a dash and starts with 0, and the last starts with 8.
        QTest::newRow("no mobile") << true << ""
                                   << "Om's Pharma, SMS: no mobile number";
        QTest::newRow("short mobile")
            << true << "98410"
            << "Om's Pharma, SMS: the mobile number 98410 is not 10 digits beginning with 9";
        QTest::newRow("a telephone") << true << "01-4412345"
                                     << "Om's Pharma, SMS: the mobile number 01-4412345 is not 10 "
                                        "digits beginning with 9";
        QTest::newRow("not a mobile") << true << "8841000001"
                                      << "Om's Pharma, SMS: the mobile number 8841000001 is not "
                                         "10 digits beginning with 9";
        // An e-mail address must be a single address: one without "@" or two comma-separated ones
        // are refused.
        QTest::newRow("no address") << false << ""
                                    << "Om's Pharma, e-mail: no e-mail address";
        QTest::newRow("bad address")
            << false << "om at pharma.np"
            << "Om's Pharma, e-mail: the e-mail address om at pharma.np is not valid";
        QTest::newRow("two addresses")
            << false << "om@pharma.np, a@b.np"
            << "Om's Pharma, e-mail: the e-mail address om@pharma.np, a@b.np is not valid";
    }
    void refusals() {
        QFETCH(bool, sms);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        BookFixture f;
        orv::test::FakeGateway gateway;
        f.setting(QStringLiteral("sms/gateway_url"),
                  QStringLiteral("http://127.0.0.1:%1").arg(gateway.port()));
        // Client 21 gets an e-mail address, so in either channel one other row still goes and its
        // count line comes first.
        f.exec(
            QStringLiteral("update clientinfo set %1=%2 where id=1;"
                           "update clientinfo set email='desk@thamel.np' where id=2")
                .arg(sms ? QStringLiteral("mobile") : QStringLiteral("email"), orv::quoted(value)));
        Reminders s(f);
        s.channels(sms, !sms);
        s.send();
        // The message is the sent or queued count, then the reason, ending "; nothing sent.".
        QCOMPARE(f.prompter.last(),
                 (sms ? QStringLiteral("SMS sent: 1\n") : QStringLiteral("E-mails queued: 1\n")) +
                     reason + QStringLiteral("; nothing sent."));
        // No reminder row is written for the refused contract row.
        QCOMPARE(f.value("select count(*) from duereminder where sn=11").toInt(), 0);
        QCOMPARE(gateway.bodies.size(), sms ? 1 : 0);
        QCOMPARE(f.value("select count(*) from notice_queue").toInt(), sms ? 0 : 1);
    }

    // Nothing ticked, no channel, no gateway: said, and nothing is sent.
    void sendRefused() {
        BookFixture f;
        // The checks run in order: missing gateway, then no channel, then nothing ticked. Each
        // refusal writes nothing.
        Reminders s(f);
        s.send();
        // With no gateway set up, the SMS check refuses first.
        QVERIFY(f.prompter.last().startsWith(QLatin1String("SMS: no SMS gateway is set up")));
        s.channels(false, false);
        s.send();
        QCOMPARE(f.prompter.last(), QStringLiteral("Send by: tick SMS, E-mail or both."));
        s.channels(false, true);
        // Both client headings are unticked, which clears every invoice tick.
        for (const char* client : {"Om's Pharma", "Thamel 100%_Medical"})
            s.toggle(QStringLiteral("clientname"), QLatin1String(client));
        s.send();
        QCOMPARE(f.prompter.last(),
                 QStringLiteral("Send: tick the invoices to remind the clients of."));
        QCOMPARE(f.value("select count(*) from duereminder").toInt(), 0);
        // The Yes answers queued by each send() are cleared, as they were not used by a Send
        // refused before its question.
        f.prompter.answers.clear();
    }

    void texts_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("text");
        // X1's days (12) fill the days placeholder, not X2's 3. The due is 1000.50 + 20.00 =
        // "1,020.50", the invoices placeholder joins with ", ", and names stay unescaped in plain
        // text.
        QTest::newRow("every placeholder")
            << "{client}|{invoices}|{amounts}|{due}|{days}|{company}|{date}" << false
            << "A & \"B\"|X1, X2|X1 Rs.1,000.50, X2 Rs.20.00|1,020.50|12|<Firm>|2080/12/29";
        // In HTML, the client and company are escaped, and each amount line gains its invoice date
        // and is separated by <br>.
        QTest::newRow("html") << "{client} {company} {amounts}" << true
                              << "A &amp; &quot;B&quot; &lt;Firm&gt; X1 of 2080/12/01: "
                                 "Rs.1,000.50<br>X2 of 2080/12/10: Rs.20.00";
        // An unknown placeholder and a lone "{" stay as written, and a repeated placeholder is
        // replaced each time.
        QTest::newRow("unknown and repeated")
            << "{due}{nothing}{due} {" << false << "1,020.50{nothing}1,020.50 {";
    }
    void texts() {
        QFETCH(QString, pattern);
        QFETCH(bool, html);
        QFETCH(QString, text);
        orv::ReminderFacts facts;
        facts.client = QStringLiteral("A & \"B\"");
        facts.company = QStringLiteral("<Firm>");
        facts.bsToday = QStringLiteral("2080/12/29");
        // Each invoice is number, date, days overdue and amount. 1000.50 is parsed from text and
        // 20 is a whole-rupee amount.
        facts.invoices = {
            {QStringLiteral("X1"), QStringLiteral("2080/12/01"), 12, *Amount::parse(u"1000.50")},
            {QStringLiteral("X2"), QStringLiteral("2080/12/10"), 3, Amount::fromWhole(20)}};
        QCOMPARE(orv::remindertext(pattern, facts, html), text);
    }

    // The invoice book shows the last day each invoice was reminded of, read a page at a
    // time and sorted by the server like its other columns.
    void invoiceBookLastReminded() {
        BookFixture f;
        // Seeded reminders: an SMS for the 400 invoice, a later queued e-mail for both invoices,
        // and a still later failed SMS for the 400 invoice. Both invoices should show the e-mail's
        // day, since the failed try does not count.
        f.exec(QStringLiteral(R"(
            insert into duereminder (sno, sn, channel, remind_day, recipient, text, userid, result)
            values (1, 11, 'SMS', '2024-04-02', '9841000001', 'x', 5, '200'),
                   (2, 11, 'EMAIL', '2024-04-06', 'om@pharma.np', 'x', 5, 'queued'),
                   (3, 11, 'SMS', '2024-04-09', '9841000001', 'x', 5, 'failed');
            insert into duereminder_invoice (reminder, inv_no, due) values
                (1, 'KASL0000001', 400), (2, 'KASL0000001', 400), (2, 'KASL0000002', 3000),
                (3, 'KASL0000001', 400);
        )"));
        orv::TInvoiceBook_frm book(f.session, f.prompter, *f.dateRange, *f.workstation);
        book.setRole(orv::TInvoiceBook_frm::Role::Due);
        book.show();
        auto* grid = child<DataGrid>(book, "DBGrid1");
        // A page size of 1 forces the grid to read page by page, so the sort must come from the
        // server and not from rows already loaded.
        orv::test::setPageSize(*grid, 1);
        // The button loads the due list, and the title is clicked twice so the reminded invoices
        // sort to the top.
        QTest::mouseClick(child<QPushButton>(book, "Button1"), Qt::LeftButton);
        orv::test::clickTitle(*grid, QStringLiteral("last_reminded"));
        orv::test::clickTitle(*grid, QStringLiteral("last_reminded"));
        const QStringList shown = orv::test::columnTexts(*grid, QStringLiteral("last_reminded"));
        QCOMPARE(shown.mid(0, 2), (QStringList{"2080/12/24", "2080/12/24"}));
        QCOMPARE(orv::test::columnTexts(*grid, QStringLiteral("inv_no")).mid(0, 2),
                 (QStringList{"KASL0000001", "KASL0000002"}));
        // The shown column must equal the same column fetched by running the book's own statement.
        QCOMPARE(shown, orv::test::statementColumn(f, book.listStatement(),
                                                   QStringLiteral("last_reminded")));
        QVERIFY(grid->model()
                    ->headerData(grid->sortModel()->columnOfField(QStringLiteral("last_reminded")),
                                 Qt::Horizontal)
                    .toString()
                    .contains(QLatin1String("Last Reminded")));
    }

    // A picture for a person to look at, written only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        // The test writes the image only when the screenshot directory variable is set, and is
        // skipped otherwise.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        BookFixture f;
        // A past successful SMS to client 21 and an address for client 11 give the picture
        // last-reminded and e-mail values.
        f.exec(QStringLiteral(
            "insert into duereminder (sn, channel, remind_day, recipient, text, userid, result) "
            "values (21, 'SMS', '2024-03-20', '9841000002', 'x', 5, '200');"
            "update clientinfo set email='om@pharma.np' where id=1"));
        Reminders s(f);
        // One invoice is unticked so the picture shows a partly ticked client.
        s.toggle(QStringLiteral("inv_no"), QStringLiteral("KASL0000001"));
        s.screen.resize(1200, 500);
        QVERIFY(s.screen.grab().save(QDir(dir).filePath(QStringLiteral("due-reminders.png"))));
    }
};

ORV_TEST(DueReminders)
#include "tst_DueReminders.moc"
