/*
 * Drives the client visit screen against a test database. It covers the screen's defaults, saving
 * new and edited visits, the checks that refuse a save, the SMS after a solved issue, the client
 * grids, attendance entry and report requests. The Screen helper owns one TClientVisit_frm built
 * from the VisitFixture's session, data module, workstation, prompter and date range. It wraps
 * picking a client, typing the service and saving with a queued answer. Dialogs the screen opens
 * are answered through f.answer, and f.dialogs lists their class names. FakeGateway records the
 * exact HTTP bodies sent for SMS, and results are read back with SQL that casts numbers to text
 * for exact comparison.
 */
#include "BsDateEdit.h"
#include "ClientVisit_frm.h"
#include "DataGrid.h"
#include "EmployeeAtt_frm.h"
#include "LookupDialog.h"
#include "TestMain.h"
#include "VisitFixture.h"
#include "VisitFunction.h"
#include "time_entry_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>

using namespace orv;
using orv::test::child;
using orv::test::combo;
using orv::test::edit;
using orv::test::trigger;
using orv::test::VisitFixture;

namespace {

// These are lookups of the screen's child widgets by object name, typed by what the test needs.
// Both box and radio return QAbstractButton, so either can be checked with setChecked.
QPlainTextEdit* memo(QWidget& w, const char* name) {
    return child<QPlainTextEdit>(w, name);
}
QAbstractButton* box(QWidget& w, const char* name) {
    return child<QAbstractButton>(w, name);
}
QAbstractButton* radio(QWidget& w, const char* name) {
    return child<QAbstractButton>(w, name);
}
QPushButton* button(QWidget& w, const char* name) {
    return child<QPushButton>(w, name);
}
DataGrid* grid(QWidget& w, const char* name) {
    return child<DataGrid>(w, name);
}
QLabel* label(QWidget& w, const char* name) {
    return child<QLabel>(w, name);
}
// A service flag's box by its column.
QAbstractButton* flag(QWidget& w, const char* column) {
    // For example, the column mapping finds the child named chkmapping. The temporary QByteArray
    // keeps the joined name alive while constData is used.
    return child<QAbstractButton>(w, (QByteArray("chk") + column).constData());
}

// An SMS gateway stand-in: keeps the requests' bodies and answers 200.
class FakeGateway : public QObject {
public:
    // One entry per completed request, holding only the bytes after the blank line that ends the
    // headers.
    QList<QByteArray> bodies;

    FakeGateway() {
        // Port 0 lets the system choose a free port, which url() reads back.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            // Each connection gets its own buffer, because one request can arrive over several
            // readyRead signals. The buffer is freed when its socket is destroyed.
            auto* buffer = new QByteArray;
            connect(s, &QTcpSocket::destroyed, this, [buffer] { delete buffer; });
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                *buffer += s->readAll();
                // Nothing happens until the whole header block has arrived.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                qsizetype length = 0;
                // Content-Length is found without regard to case. mid(15) skips the 15 characters
                // of the name and colon, and a missing header leaves the length at 0.
                for (const QByteArray& line : buffer->left(end).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toInt();
                // Waits for the full body. With headers ending at index 100 and a 40-byte body, at
                // least 144 bytes are needed.
                if (buffer->size() < end + 4 + length)
                    return;
                bodies << buffer->mid(end + 4);
                // A fixed 200 reply with a two-byte body, after which the connection is closed.
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
                s->disconnectFromHost();
            });
            // The socket deletes itself after disconnecting, and its destroyed signal then frees
            // the buffer.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

private:
    QTcpServer server;
};

// Owns one client visit screen for a fixture. Only a reference to the fixture is kept, so the
// fixture must outlive the Screen.
struct Screen {
    VisitFixture& f;
    TClientVisit_frm screen;

    explicit Screen(VisitFixture& fixture)
        : f(fixture), screen(f.session, *f.dm, *f.workstation, f.prompter, *f.dateRange) {
        screen.show();
    }
    // The client search, answered by choosing the row holding the text.
    void pickClient(const QString& text) {
        // The hook types the text into the lookup's txtsearch box, accepts the dialog and reports
        // Accepted as its result.
        f.answer = [text](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtsearch")), text);
            d.accept();
            return int(QDialog::Accepted);
        };
        screen.pickClient();
        // The hook is cleared after the search so that it answers this search only.
        f.answer = nullptr;
    }
    // The default of 1.00 hours avoids the refusal that zero hours gives.
    void type(const QString& service, const QString& hrs = QStringLiteral("1.00")) {
        memo(screen, "txtservice")->setPlainText(service);
        edit(screen, "txthrs")->setText(hrs);
    }
    void save(Prompter::Answer answer = Prompter::Answer::Yes) {
        // The answer is queued before the click, because the save asks its question during the
        // click.
        f.prompter.answers.enqueue(answer);
        button(screen, "btnsave")->click();
    }
};

int visits(VisitFixture& f) {
    return f.value(QStringLiteral("select count(*) from clientvisit")).toInt();
}

QSqlRecord visit(VisitFixture& f, const QString& invNo) {
    SqlQuery q(f.db->db());
    // The casts give exact texts. Hours are rounded to two places, so 1.5 reads as 1.50, and amc
    // and visitcharge are read as their stored text.
    q.prepare(QStringLiteral("select *, hrs::numeric(8,2)::text as hrs_text, amc::text as "
                             "amc_text, visitcharge::text as charge_text from clientvisit "
                             "where inv_no=:n"))
        .bind(QStringLiteral(":n"), invNo)
        .exec();
    // Returns an empty record when no visit has that number, as the savesTheVisit check on isEmpty
    // relies on.
    return q.next() ? q.raw().record() : QSqlRecord();
}

} // namespace

class ClientVisit : public QObject {
    Q_OBJECT
private slots:
    void opensForANewRecord() {
        VisitFixture f;
        Screen s(f);
        auto& v = s.screen;
        QCOMPARE(v.windowTitle(), QStringLiteral("Client Visit"));
        QVERIFY(v.mode() == EditMode::Insert);
        // This is the first number when no visit exists. A save advances it to KACV0000002.
        QCOMPARE(edit(v, "txtinv_no")->text(), QStringLiteral("KACV0000001"));
        QCOMPARE(edit(v, "txthrs")->text(), QStringLiteral("1.00"));
        QCOMPARE(edit(v, "txtamc")->text(), QStringLiteral("0.00"));
        QCOMPARE(edit(v, "txtvisitcharge")->text(), QStringLiteral("0.00"));
        QCOMPARE(edit(v, "txtbs_date")->text(), VisitFixture::kToday);
        QCOMPARE(combo(v, "cbostaff")->currentText(), QStringLiteral("Hari Prasad"));
        // The support department only.
        QCOMPARE(combo(v, "cbostaff")->count(), 2);
        QCOMPARE(combo(v, "cbostaff1")->currentText(), QStringLiteral(" -- Select -- "));
        QCOMPARE(combo(v, "cboservice_type")->currentText(), QStringLiteral("Software Issue"));
        QCOMPARE(combo(v, "cboservice_method")->currentText(), QStringLiteral("Remote Support"));
        QVERIFY(box(v, "chksolved")->isChecked());
        // The further detail box is read-only and hidden while the issue counts as solved.
        // Choosing RadioButton2 opens it, as savesTheVisit shows.
        QVERIFY(memo(v, "txtfurther_detail")->isReadOnly());
        QVERIFY(!memo(v, "txtfurther_detail")->isVisibleTo(&v));
        // Every service flag box starts unchecked and hidden.
        for (const char* column : kVisitFlagColumns) {
            QAbstractButton* c = flag(v, column);
            QVERIFY(!c->isChecked() && !c->isVisibleTo(&v));
        }
    }

    void savesTheVisit() {
        VisitFixture f;
        // A later visit of the same employee, listed above the one saved.
        f.exec(QStringLiteral("insert into clientvisit (inv_no, fy, ddate, staff, service) values "
                              "('JACV0000050', 'J', '2024-04-20', 1, 'later')"));
        Screen s(f);
        auto& v = s.screen;
        // The client search fills the firm, address, contract amount and mobile of client 4.
        s.pickClient(QStringLiteral("CITY"));
        QCOMPARE(edit(v, "txtfirmname")->text(), QStringLiteral("CITY STORE"));
        QCOMPARE(edit(v, "txtaddress")->text(), QStringLiteral("New Road"));
        // The amount is shown with grouping as 12,000.00 but written as 12000.00.
        QCOMPARE(edit(v, "txtamc")->text(), QStringLiteral("12,000.00"));
        QCOMPARE(edit(v, "txtmobileno")->text(), QStringLiteral("9841000001"));
        // The apostrophes check that quoting survives the save. The 0.25 hours check fractional
        // input.
        s.type(QStringLiteral("Stock report fixed; O'Brien's printer"), QStringLiteral("0.25"));
        edit(v, "txtvisitcharge")->setText(QStringLiteral("500"));
        // A leading zero that must survive the write back to clientinfo.
        edit(v, "txtmobileno")->setText(QStringLiteral("0123456789"));
        combo(v, "cbostaff1")->setCurrentText(QStringLiteral("Gita Sharma"));
        combo(v, "cboservice_type")->setCurrentText(QStringLiteral("Hardware Issue"));
        combo(v, "cboservice_method")->setCurrentText(QStringLiteral("Site Visit"));
        // RadioButton2 marks the issue as not solved. That writes solved 0 and makes
        // further_detail editable.
        radio(v, "RadioButton2")->setChecked(true);
        QVERIFY(!memo(v, "txtfurther_detail")->isReadOnly());
        memo(v, "txtfurther_detail")->setPlainText(QStringLiteral("needs a new cable"));
        s.save();
        QCOMPARE(f.prompter.shown.last().text, QStringLiteral("All Information"));
        QCOMPARE(f.prompter.shown.last().caption, QStringLiteral("Client Visit"));
        const QSqlRecord r = visit(f, QStringLiteral("KACV0000001"));
        QVERIFY(!r.isEmpty());
        // The date box was left at its default, and that default is written as 2024-04-11. fy K
        // differs from the J of the earlier row.
        QCOMPARE(r.value(QStringLiteral("ddate")).toDate(), QDate(2024, 4, 11));
        QCOMPARE(r.value(QStringLiteral("fy")).toString(), QStringLiteral("K"));
        QCOMPARE(r.value(QStringLiteral("firm")).toInt(), 1);
        QCOMPARE(r.value(QStringLiteral("userid")).toInt(), 5);
        // The sn 9 and id 4 are the contract row and client that the search picked.
        QCOMPARE(r.value(QStringLiteral("sn")).toInt(), 9);
        QCOMPARE(r.value(QStringLiteral("id")).toInt(), 4);
        QCOMPARE(r.value(QStringLiteral("service")).toString(),
                 QStringLiteral("Stock report fixed; O'Brien's printer"));
        QCOMPARE(r.value(QStringLiteral("hrs_text")).toString(), QStringLiteral("0.25"));
        QCOMPARE(r.value(QStringLiteral("amc_text")).toString(), QStringLiteral("12000.00"));
        QCOMPARE(r.value(QStringLiteral("charge_text")).toString(), QStringLiteral("500.00"));
        QCOMPARE(r.value(QStringLiteral("staff")).toInt(), 1);
        QCOMPARE(r.value(QStringLiteral("staff1")).toInt(), 2);
        QCOMPARE(r.value(QStringLiteral("solved")).toInt(), 0);
        QCOMPARE(r.value(QStringLiteral("telsupport")).toInt(), 0);
        QCOMPARE(r.value(QStringLiteral("online")).toInt(), 0);
        QCOMPARE(r.value(QStringLiteral("service_type")).toString(),
                 QStringLiteral("Hardware Issue"));
        // Site Visit is written as the number 1, while service_type is written as its text.
        QCOMPARE(r.value(QStringLiteral("service_method")).toInt(), 1);
        QCOMPARE(r.value(QStringLiteral("further_detail")).toString(),
                 QStringLiteral("needs a new cable"));
        // billtime holds the time of the save, so only its form is checked.
        QVERIFY(QTime::fromString(r.value(QStringLiteral("billtime")).toString(),
                                  QStringLiteral("HH:mm:ss"))
                    .isValid());
        for (const char* c : kVisitFlagColumns)
            QCOMPARE(r.value(QLatin1String(c)).toInt(), 0);
        // The mobile number is a text: its leading zero stays.
        QCOMPARE(f.value(QStringLiteral("select mobile from clientinfo where id=4")).toString(),
                 QStringLiteral("0123456789"));
        // A new record, with the saved one current in the employee's visits.
        QVERIFY(v.mode() == EditMode::Insert);
        QCOMPARE(edit(v, "txtinv_no")->text(), QStringLiteral("KACV0000002"));
        QVERIFY(memo(v, "txtservice")->toPlainText().isEmpty());
        // Two rows for employee 1. The visit just saved is in row 1, below the 2024-04-20 visit,
        // and it is the current row.
        QCOMPARE(grid(v, "DBGrid2")->model()->rowCount(), 2);
        QCOMPARE(grid(v, "DBGrid2")->currentIndex().row(), 1);
    }

    // A refusal is shown and its field takes the focus; nothing is written.
    void refusals_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("hrs");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("focus");
        // Each row breaks one rule. The expected focus is the field at fault, and an empty name
        // means focus is not checked.
        QTest::newRow("no service") << ""
                                    << "1.00" << VisitFixture::kToday << true << "Empty Service"
                                    << "txtservice";
        QTest::newRow("no hours") << "Backup"
                                  << "0.00" << VisitFixture::kToday << true << "Fill Effective Hrs"
                                  << "txthrs";
        QTest::newRow("date not a day")
            << "Backup"
            << "1.00"
            << "2080/12/31" << true << "Date: not a day of the calendar."
            << "txtbs_date";
        // A NUL character appended to an otherwise valid service text.
        QTest::newRow("NUL in the service")
            << QStringLiteral("Backup") + QChar(0) << "1.00" << VisitFixture::kToday << true
            << "Service Detail: remove the control character (it cannot be stored)."
            << "txtservice";
        // The question is asked and answered No, so the last message is the question itself.
        QTest::newRow("answered No") << "Backup"
                                     << "1.00" << VisitFixture::kToday << false << "All Information"
                                     << "";
    }
    void refusals() {
        QFETCH(QString, service);
        QFETCH(QString, hrs);
        QFETCH(QString, date);
        QFETCH(bool, yes);
        QFETCH(QString, shown);
        QFETCH(QString, focus);
        VisitFixture f;
        Screen s(f);
        s.type(service, hrs);
        edit(s.screen, "txtbs_date")->setText(date);
        s.save(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        QCOMPARE(f.prompter.last(), shown);
        // The focus check runs only for rows that name a field.
        if (!focus.isEmpty())
            QCOMPARE(s.screen.focusWidget(),
                     child<QWidget>(s.screen, focus.toLatin1().constData()));
        // Whatever the reason for the refusal, no visit is written.
        QCOMPARE(visits(f), 0);
    }

    // The visit charge keeps what it had when handed a negative amount, pasted or set, and
    // says so.
    void visitChargeRefusesNegative_data() {
        QTest::addColumn<bool>("paste");
        QTest::newRow("pasted") << true;
        QTest::newRow("set") << false;
    }
    void visitChargeRefusesNegative() {
        QFETCH(bool, paste);
        VisitFixture f;
        Screen s(f);
        QLineEdit* charge = edit(s.screen, "txtvisitcharge");
        charge->setText(QStringLiteral("250.00"));
        if (paste) {
            QApplication::clipboard()->setText(QStringLiteral("-5"));
            charge->selectAll();
            charge->paste();
        } else {
            // setText is expected to be refused just as a paste is.
            charge->setText(QStringLiteral("-5"));
        }
        // Either way, the earlier 250.00 stays.
        QCOMPARE(charge->text(), QStringLiteral("250.00"));
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("warning"));
        QCOMPARE(f.prompter.last(),
                 QStringLiteral("Visit Charge: enter an amount of 0 or more, at most "
                                "9,999,999,999.99."));
    }

    // No client is needed: the visit is saved for contract row 0 of client 0.
    void withoutAClient() {
        VisitFixture f;
        Screen s(f);
        s.type(QStringLiteral("Office meeting"));
        radio(s.screen, "RadioButton2")->setChecked(true);
        s.save();
        // No client was picked, so sn, id and the contract amount are written as zero.
        const QSqlRecord r = visit(f, QStringLiteral("KACV0000001"));
        QCOMPARE(r.value(QStringLiteral("sn")).toInt(), 0);
        QCOMPARE(r.value(QStringLiteral("id")).toInt(), 0);
        QCOMPARE(r.value(QStringLiteral("amc_text")).toString(), QStringLiteral("0.00"));
    }

    void solvedIssueSms_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("solved");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("storedMobile");
        // A message is sent only for a solved issue with a method other than Extra Activities. It
        // goes to the mobile as typed.
        QTest::newRow("solved remotely")
            << "Remote Support" << true << "9851000002" << true << "9851000002";
        // A 9-character mobile is still texted but not written back, so client 4 keeps 9841000001.
        QTest::newRow("9-character mobile")
            << "Site Visit" << true << "985100000" << true << "9841000001";
        QTest::newRow("extra activities")
            << "Extra Activities" << true << "9851000002" << false << "9851000002";
        QTest::newRow("not solved")
            << "Remote Support" << false << "9851000002" << false << "9851000002";
    }
    void solvedIssueSms() {
        QFETCH(QString, method);
        QFETCH(bool, solved);
        QFETCH(QString, mobile);
        QFETCH(bool, sent);
        QFETCH(QString, storedMobile);
        VisitFixture f;
        FakeGateway gateway;
        // Points the SMS setting at the fake gateway's local address for this test.
        f.setSetting(QStringLiteral("sms/gateway_url"), gateway.url());
        Screen s(f);
        s.pickClient(QStringLiteral("CITY"));
        s.type(QStringLiteral("Printer \"LX\" set up"));
        edit(s.screen, "txtmobileno")->setText(mobile);
        combo(s.screen, "cboservice_method")->setCurrentText(method);
        (solved ? box(s.screen, "chksolved") : radio(s.screen, "RadioButton2"))->setChecked(true);
        s.save();
        // The visit is written whether or not a message goes out.
        QCOMPARE(visits(f), 1);
        // The SMS goes in the background, after the save.
        if (sent)
            QTRY_COMPARE(gateway.bodies.size(), 1);
        else
            QTest::qWait(50);
        QCOMPARE(gateway.bodies.size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(gateway.bodies.first(),
                     QByteArray("{ \"from\":\"KoriVa\", \"token\":\"TOKEN20\", \"to\":\"") +
                         mobile.toUtf8() +
                         "\", \"text\":\"Dear CITY STORE, your last problem [Printer \\\"LX\\\" "
                         "set up] has been solved by Hari Prasad.Thank you KORIVA.\" } ");
        QCOMPARE(f.value(QStringLiteral("select mobile from clientinfo where id=4")).toString(),
                 storedMobile);
    }

    // The visit is saved before the SMS goes: a gateway out of reach is reported, and the
    // screen still moves on to a new record so that the visit is not saved twice.
    void gatewayOutOfReach() {
        VisitFixture f;
        quint16 port = 0;
        {
            // The server is bound and then closed at the end of the block. That leaves a local
            // port with nothing listening, so the connection is refused.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            port = closed.serverPort();
        }
        f.setSetting(QStringLiteral("sms/gateway_url"),
                     QStringLiteral("http://127.0.0.1:%1").arg(port));
        Screen s(f);
        s.pickClient(QStringLiteral("CITY"));
        s.type(QStringLiteral("Backup restored"));
        s.save();
        QCOMPARE(visits(f), 1);
        // QTRY is needed because the failure is reported after the background send. On a mismatch
        // the last message is printed.
        QTRY_VERIFY2(f.prompter.last().contains(QStringLiteral("The SMS could not be sent")),
                     qPrintable(f.prompter.last()));
        // The report names the visit, but the gateway token does not appear in it.
        QVERIFY(f.prompter.last().contains(QStringLiteral("visit KACV0000001")));
        QVERIFY(!f.prompter.last().contains(QStringLiteral("TOKEN20")));
        // The screen still moves on to a new number after the failed send.
        QVERIFY(s.screen.mode() == EditMode::Insert);
        QCOMPARE(edit(s.screen, "txtinv_no")->text(), QStringLiteral("KACV0000002"));
    }

    // A failed write is told in the user's words, not the server's; the screen keeps its
    // input.
    void failedSaveRollsBack() {
        VisitFixture f;
        // Only the existing mobile passes this NOT VALID check, so writing a new mobile for client
        // 4 fails during the save.
        f.exec(QStringLiteral("alter table clientinfo add constraint mobile_kept "
                              "check (mobile = '9841000001') not valid"));
        Screen s(f);
        s.pickClient(QStringLiteral("CITY"));
        s.type(QStringLiteral("Backup restored"));
        edit(s.screen, "txtmobileno")->setText(QStringLiteral("9800000000"));
        s.save();
        QCOMPARE(f.prompter.last(), QStringLiteral("The visit's save did not finish.\r"
                                                   "The database refused a value outside its "
                                                   "allowed range.\r"
                                                   "Nothing was saved."));
        // The visit insert fails together with the mobile update, so no visit is written.
        QCOMPARE(visits(f), 0);
        QCOMPARE(memo(s.screen, "txtservice")->toPlainText(), QStringLiteral("Backup restored"));
        QVERIFY(s.screen.mode() == EditMode::Insert);
    }

    // Edit keeps the number and the time of the record; the Employee written is the one the
    // screen shows.
    void editKeepsNumberAndTime() {
        VisitFixture f;
        // A stored visit with service_method 3, userid 9 and the mapping flag set.
        f.exec(QStringLiteral(R"(
            insert into clientvisit (inv_no, ddate, fy, firm, userid, sn, id, service, hrs, amc,
                                     visitcharge, staff, staff1, billtime, solved, mapping,
                                     service_type, service_method)
                values ('KACV0000007', '2024-04-01', 'K', 1, 9, 9, 4, 'Old text', 1.5, 12000,
                        250, 1, 0, '09:15:00', 0, 1, 'IRD', 3);
        )"));
        Screen s(f);
        auto& v = s.screen;
        // Loads employee 1's visits, which include this row, so Edit has a row to open.
        v.loadEmployeeVisits();
        QCOMPARE(grid(v, "DBGrid2")->model()->rowCount(), 1);
        trigger(v, "Edit");
        QVERIFY(v.mode() == EditMode::Edit);
        // The client grid stays disabled while a visit is being edited.
        QVERIFY(!grid(v, "DBGrid1")->isEnabled());
        // 2024-04-01 as it appears in the screen's date text.
        QCOMPARE(edit(v, "txtbs_date")->text(), QStringLiteral("2080/12/19"));
        QCOMPARE(memo(v, "txtservice")->toPlainText(), QStringLiteral("Old text"));
        QCOMPARE(edit(v, "txthrs")->text(), QStringLiteral("1.50"));
        QCOMPARE(edit(v, "txtamc")->text(), QStringLiteral("12000.00"));
        QCOMPARE(edit(v, "txtvisitcharge")->text(), QStringLiteral("250.00"));
        QVERIFY(radio(v, "RadioButton2")->isChecked());
        QVERIFY(flag(v, "mapping")->isChecked());
        memo(v, "txtservice")->setPlainText(QStringLiteral("New text"));
        combo(v, "cbostaff")->setCurrentText(QStringLiteral("Gita Sharma"));
        s.save();
        QCOMPARE(visits(f), 1);
        const QSqlRecord r = visit(f, QStringLiteral("KACV0000007"));
        QCOMPARE(r.value(QStringLiteral("service")).toString(), QStringLiteral("New text"));
        // billtime and ddate keep their stored values. userid changes from 9 to 5, and staff
        // follows the combo to Gita Sharma's 2.
        QCOMPARE(r.value(QStringLiteral("billtime")).toString(), QStringLiteral("09:15:00"));
        QCOMPARE(r.value(QStringLiteral("staff")).toInt(), 2);
        QCOMPARE(r.value(QStringLiteral("userid")).toInt(), 5);
        QCOMPARE(r.value(QStringLiteral("mapping")).toInt(), 1);
        QCOMPARE(r.value(QStringLiteral("hrs_text")).toString(), QStringLiteral("1.50"));
        QCOMPARE(r.value(QStringLiteral("ddate")).toDate(), QDate(2024, 4, 1));
        // Remote Support as the screen shows it, written over the stored Telephone Support.
        QCOMPARE(r.value(QStringLiteral("service_method")).toInt(), 2);
        QVERIFY(v.mode() == EditMode::Insert);
        // After the save the screen is back in Insert mode and the client grid is enabled again.
        QVERIFY(grid(v, "DBGrid1")->isEnabled());
    }

    // Editing a visit of another client than the one picked before: the visit's own client's
    // number is shown and written back, online stays, and a visit solved already is not
    // texted again; one becoming solved is.
    void editOfAnotherClientsVisit_data() {
        QTest::addColumn<int>("storedSolved");
        QTest::addColumn<int>("sms");
        QTest::newRow("solved before") << 1 << 0;
        QTest::newRow("solved now") << 0 << 1;
    }
    void editOfAnotherClientsVisit() {
        QFETCH(int, storedSolved);
        QFETCH(int, sms);
        VisitFixture f;
        FakeGateway gateway;
        f.setSetting(QStringLiteral("sms/gateway_url"), gateway.url());
        // Client 5 has its own mobile, and its visit by employee 1 is marked online. Whether it is
        // already solved comes from the row.
        f.exec(QStringLiteral(R"(
            insert into clientinfo (id, staff, address, mobile) values
                (5, 1, 'Patan', '9851111111');
            insert into client (sn, id, firmname, annualfee, status, firm)
                values (10, 5, 'PATAN DRUGS', 0, 'Active', 1);
            insert into clientvisit (inv_no, ddate, fy, firm, userid, sn, id, service, hrs,
                                     staff, billtime, solved, online, service_method)
                values ('KACV0000007', '2024-04-01', 'K', 1, 5, 10, 5, 'Old text', 1, 1,
                        '09:15:00', %1, 1, 2);
        )")
                   .arg(storedSolved));
        Screen s(f);
        s.pickClient(QStringLiteral("CITY"));
        QCOMPARE(edit(s.screen, "txtmobileno")->text(), QStringLiteral("9841000001"));
        // The list shows the session's employee's visits from the start.
        QCOMPARE(grid(s.screen, "DBGrid2")->model()->rowCount(), 1);
        trigger(s.screen, "Edit");
        // Edit switches the mobile box to the number of the visit's own client, client 5.
        QCOMPARE(edit(s.screen, "txtmobileno")->text(), QStringLiteral("9851111111"));
        box(s.screen, "chksolved")->setChecked(true);
        s.save();
        // The mobile of the picked client 4 is left untouched.
        QCOMPARE(f.value(QStringLiteral("select mobile from clientinfo where id=4")).toString(),
                 QStringLiteral("9841000001"));
        QCOMPARE(f.value(QStringLiteral("select online from clientvisit")).toInt(), 1);
        if (sms)
            QTRY_COMPARE(gateway.bodies.size(), 1);
        else
            QTest::qWait(100);
        QCOMPARE(gateway.bodies.size(), sms);
        if (sms)
            QVERIFY(gateway.bodies.first().contains("9851111111"));
    }

    // Enter on a date the calendar lacks says so and keeps the date and the focus.
    void enterOnADateThatIsNoDay() {
        VisitFixture f;
        Screen s(f);
        s.screen.activateWindow();
        // Waits for the window to become active so that the focus check can hold.
        QVERIFY(QTest::qWaitForWindowActive(&s.screen));
        QLineEdit* date = edit(s.screen, "txtbs_date");
        date->setFocus();
        date->setText(QStringLiteral("2080/12/33"));
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(f.prompter.last(), QStringLiteral("Date: not a day of the calendar."));
        // Only the prompter was used; no dialog was opened.
        QVERIFY(f.dialogs.isEmpty());
        QCOMPARE(date->text(), QStringLiteral("2080/12/33"));
        QVERIFY(date->hasFocus());
    }

    // Enter walks the fields the way they are typed; from the visit charge it saves.
    void enterMovesOn() {
        VisitFixture f;
        Screen s(f);
        auto& v = s.screen;
        QApplication::setActiveWindow(&v);
        memo(v, "txtservice")->setFocus();
        QTest::keyClicks(memo(v, "txtservice"), QStringLiteral("Printer"));
        // Enter in the memo moves on instead of adding a line break, so the text stays Printer.
        QTest::keyClick(memo(v, "txtservice"), Qt::Key_Return);
        QVERIFY(edit(v, "txthrs")->hasFocus());
        QCOMPARE(memo(v, "txtservice")->toPlainText(), QStringLiteral("Printer"));
        edit(v, "txthrs")->setText(QStringLiteral("2.5"));
        QTest::keyClick(edit(v, "txthrs"), Qt::Key_Return);
        QVERIFY(combo(v, "cbostaff")->hasFocus());
        // Leaving the hours box formats 2.5 as 2.50.
        QCOMPARE(edit(v, "txthrs")->text(), QStringLiteral("2.50"));
        QTest::keyClick(combo(v, "cbostaff"), Qt::Key_Return);
        QVERIFY(edit(v, "txtvisitcharge")->hasFocus());
        // Enter in the visit charge starts the save. Answering No stops it after the question.
        f.prompter.answers.enqueue(Prompter::Answer::No);
        QTest::keyClick(edit(v, "txtvisitcharge"), Qt::Key_Return);
        QCOMPARE(f.prompter.last(), QStringLiteral("All Information"));
    }

    // Coming back from the client search keeps a back-dated visit's date.
    void dateKeptAfterClientSearch() {
        VisitFixture f;
        Screen s(f);
        edit(s.screen, "txtbs_date")->setText(QStringLiteral("2080/12/01"));
        s.pickClient(QStringLiteral("CITY"));
        QCOMPARE(edit(s.screen, "txtbs_date")->text(), QStringLiteral("2080/12/01"));
    }

    void clientGridsAndDue() {
        VisitFixture f;
        f.exec(QStringLiteral(R"(
            insert into invoice (inv_no, id, sn, amount, paid, ddate)
                values ('KASL0000001', 4, 9, 12000, 4500.50, '2024-04-01');
            insert into clientvisit (inv_no, ddate, sn, id, staff, service)
                values ('KACV0000001', '2024-04-02', 9, 4, 2, 'Year-end help');
        )"));
        Screen s(f);
        QStringList printed;
        // Double-clicks in the invoice grid call this hook with the invoice number instead of
        // printing.
        s.screen.invoicePrinter = [&](const QString& invNo) { printed << invNo; };
        s.pickClient(QStringLiteral("CITY"));
        // The due amount is amount minus paid: 12000 - 4500.50 = 7,499.50.
        QCOMPARE(label(s.screen, "lbl_due")->text(), QStringLiteral("Due: 7,499.50"));
        QCOMPARE(grid(s.screen, "DBGrid1")->model()->rowCount(), 1);
        QCOMPARE(grid(s.screen, "DBGrid5")->model()->rowCount(), 1);
        // The focus moves to the service box. When no window is active, focus cannot be checked,
        // so that case passes too.
        QVERIFY(memo(s.screen, "txtservice")->hasFocus() || !QApplication::activeWindow());
        emit grid(s.screen, "DBGrid1")
            ->doubleClicked(grid(s.screen, "DBGrid1")->model()->index(0, 0));
        QCOMPARE(printed, QStringList{QStringLiteral("KASL0000001")});
    }

    void attendanceEntry_data() {
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<int>("online");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("attendance");
        QTest::newRow("not a supervisor") << false << 1 << "Only For Supervisor" << 0;
        QTest::newRow("not online") << true << 0 << "Only For Online Visit" << 0;
        QTest::newRow("online") << true << 1 << "" << 1;
    }
    void attendanceEntry() {
        QFETCH(bool, supervisor);
        QFETCH(int, online);
        QFETCH(QString, shown);
        QFETCH(int, attendance);
        VisitFixture f;
        f.session.supervisor = supervisor;
        // Two visits by employee 2. Only KACV0000002's online flag varies by row.
        f.exec(QStringLiteral("insert into clientvisit (inv_no, ddate, staff, service, online) "
                              "values ('KACV0000001', '2024-04-10', 2, 'a', 0), "
                              "('KACV0000002', '2024-04-11', 2, 'b', %1)")
                   .arg(online));
        Screen s(f);
        // A visit of another employee than the one logged in.
        combo(s.screen, "cbostaff")->setCurrentText(QStringLiteral("Gita Sharma"));
        s.screen.loadEmployeeVisits();
        // No row is current after loading, yet the action acts on KACV0000002.
        QCOMPARE(grid(s.screen, "DBGrid2")->currentIndex().row(), -1);
        // Fills the time entry dialog and saves it, then returns the dialog's result as its
        // outcome.
        f.answer = [](QDialog& d) {
            auto& entry = static_cast<Ttime_entry_frm&>(d);
            entry.txttime->setText(QStringLiteral("10:05"));
            entry.btnsave->click();
            return d.result();
        };
        trigger(s.screen, "AttendanceEntry");
        QCOMPARE(f.prompter.last(), shown);
        // coalesce turns an attendance that was never set into 0.
        QCOMPARE(f.value(QStringLiteral("select coalesce(attendance, 0) from clientvisit "
                                        "where inv_no='KACV0000002'"))
                     .toInt(),
                 attendance);
        if (attendance) {
            QCOMPARE(f.dialogs, QStringList{QStringLiteral("Ttime_entry_frm")});
            QCOMPARE(f.value(QStringLiteral("select in_time from clientvisit "
                                            "where inv_no='KACV0000002'"))
                         .toString(),
                     QStringLiteral("10:05"));
            // After the entry, the list is reloaded for the same employee with the first row
            // current.
            QCOMPARE(combo(s.screen, "cbostaff")->currentText(), QStringLiteral("Gita Sharma"));
            QCOMPARE(grid(s.screen, "DBGrid2")->model()->rowCount(), 2);
            QCOMPARE(grid(s.screen, "DBGrid2")->currentIndex().row(), 0);
        }
    }

    void reportItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("engine");
        QTest::newRow("detail") << "ClientVisitDetail"
                                << "CLIENTVISITDETAIL"
                                << "MICROSOFT";
        QTest::newRow("summary") << "ClientVisitSummary"
                                 << "CLIENTVISITSUMMARY"
                                 << "MICROSOFT";
        QTest::newRow("chart") << "ClientVisitChart"
                               << "CLIENTVISITCHART"
                               << "CRYSTAL";
    }
    void reportItems() {
        QFETCH(QString, item);
        QFETCH(QString, report);
        QFETCH(QString, engine);
        VisitFixture f;
        Screen s(f);
        // The date range dialog is answered by setting the session's range directly.
        f.answer = [&f](QDialog&) {
            f.session.fromdate = QDate(2024, 4, 1);
            f.session.todate = QDate(2024, 4, 11);
            return int(QDialog::Accepted);
        };
        trigger(s.screen, item.toLatin1().constData());
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TDateRangeFrm")});
        // The request is written to the workstation's report file, one KEY=value pair per line,
        // with lines separated by CRLF.
        QFile request(f.workstation->reportFile());
        QVERIFY(request.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromLocal8Bit(request.readAll()).split(QStringLiteral("\r\n"));
        QVERIFY(lines.contains(QStringLiteral("REPORT=") + report));
        QVERIFY(lines.contains(QStringLiteral("POWEREDBY=") + engine));
        QVERIFY(lines.contains(QStringLiteral("OUTPUT=Preview")));
        // The caption shows the range in the screen's date text, 2024-04-01 as 2080/12/19 and
        // 2024-04-11 as 2080/12/29. INIT and FINAL carry ISO dates.
        QVERIFY(lines.contains(QStringLiteral("CAPTION=From: 2080/12/19 To 2080/12/29")));
        QVERIFY(lines.contains(QStringLiteral("COMPANY=Orvante Solutions Pvt. Ltd.")));
        QVERIFY(lines.contains(QStringLiteral("INIT=2024-04-01")));
        QVERIFY(lines.contains(QStringLiteral("FINAL=2024-04-11")));
    }

    // A picture for a person to look at, written only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        VisitFixture f;
        f.exec(QStringLiteral(R"(
            insert into invoice (inv_no, id, sn, amount, paid, ddate, naration, period)
                values ('KASL0000001', 4, 9, 12000, 4500, '2024-04-01', 'AMC', '2080/81');
            insert into clientvisit (inv_no, ddate, sn, id, staff, service, hrs, visitcharge,
                                     billtime)
                values ('KACV0000001', '2024-04-02', 9, 4, 1, 'Year-end help', 1.5, 0, '10:20:00');
        )"));
        Screen s(f);
        s.pickClient(QStringLiteral("CITY"));
        // Loads employee 1's visits so that the picture shows a filled visit list.
        s.screen.loadEmployeeVisits();
        s.type(QStringLiteral("Stock report fixed"));
        QVERIFY(s.screen.grab().save(QDir(dir).filePath(QStringLiteral("client-visit.png"))));
        f.exec(QStringLiteral("insert into userlists (emp_code, username) values (11, 'GITA')"));
        TEmployeeAtt_frm att(f.session, f.prompter);
        att.show();
        QVERIFY(att.grab().save(QDir(dir).filePath(QStringLiteral("employee-time.png"))));
        // The attendance entry is shown without an invoice number, for its picture only.
        Ttime_entry_frm entry(f.prompter);
        entry.show();
        QVERIFY(entry.grab().save(QDir(dir).filePath(QStringLiteral("visit-attendance.png"))));
    }
};

ORV_TEST(ClientVisit)
#include "tst_ClientVisit.moc"
