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
using orv::test::trigger;
using orv::test::VisitFixture;

namespace {

// An SMS gateway stand-in: keeps the requests' bodies and answers 200.
class FakeGateway : public QObject {
public:
    QList<QByteArray> bodies;

    FakeGateway() {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            auto* buffer = new QByteArray;
            connect(s, &QTcpSocket::destroyed, this, [buffer] { delete buffer; });
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                *buffer += s->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                qsizetype length = 0;
                for (const QByteArray& line : buffer->left(end).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toInt();
                if (buffer->size() < end + 4 + length)
                    return;
                bodies << buffer->mid(end + 4);
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
                s->disconnectFromHost();
            });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

private:
    QTcpServer server;
};

struct Screen {
    VisitFixture& f;
    TClientVisit_frm screen;

    explicit Screen(VisitFixture& fixture)
        : f(fixture), screen(f.session, *f.dm, *f.workstation, f.prompter, *f.dateRange) {
        screen.show();
    }
    // The client search, answered by choosing the row holding the text.
    void pickClient(const QString& text) {
        f.answer = [text](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtsearch")), text);
            d.accept();
            return int(QDialog::Accepted);
        };
        screen.txtidEnter();
        f.answer = nullptr;
    }
    void type(const QString& service, const QString& hrs = QStringLiteral("1.00")) {
        screen.txtservice->setPlainText(service);
        screen.txthrs->setText(hrs);
    }
    void save(Prompter::Answer answer = Prompter::Answer::Yes) {
        f.prompter.answers.enqueue(answer);
        screen.btnsave->click();
    }
};

int visits(VisitFixture& f) {
    return f.value(QStringLiteral("select count(*) from clientvisit")).toInt();
}

QSqlRecord visit(VisitFixture& f, const QString& invNo) {
    SqlQuery q(f.db->db());
    q.prepare(QStringLiteral("select *, hrs::numeric(8,2)::text as hrs_text, amc::text as "
                             "amc_text, visitcharge::text as charge_text from clientvisit "
                             "where inv_no=:n"))
        .bind(QStringLiteral(":n"), invNo)
        .exec();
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
        QCOMPARE(v.mode, QStringLiteral("Insert"));
        QCOMPARE(v.txtinv_no->text(), QStringLiteral("KACV0000001"));
        QCOMPARE(v.txthrs->text(), QStringLiteral("1.00"));
        QCOMPARE(v.txtamc->text(), QStringLiteral("0.00"));
        QCOMPARE(v.txtvisitcharge->text(), QStringLiteral("0.00"));
        QCOMPARE(v.txtbs_date->text(), VisitFixture::kToday);
        QCOMPARE(v.cbostaff->currentText(), QStringLiteral("Hari Prasad"));
        // The support department only.
        QCOMPARE(v.cbostaff->count(), 2);
        QCOMPARE(v.cbostaff1->currentText(), QStringLiteral(" -- Select -- "));
        QCOMPARE(v.cboservice_type->currentText(), QStringLiteral("Software Issue"));
        QCOMPARE(v.cboservice_method->currentText(), QStringLiteral("Remote Support"));
        QVERIFY(v.chksolved->isChecked());
        QVERIFY(v.txtfurther_detail->isReadOnly());
        QVERIFY(!v.txtfurther_detail->isVisibleTo(&v));
        for (QCheckBox* c : v.flags)
            QVERIFY(!c->isChecked() && !c->isVisibleTo(&v));
    }

    // The number shown follows the firm's own highest number, the one saved the highest of
    // the fiscal year over all firms.
    void numbering_data() {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");
        QTest::newRow("first of the year") << ""
                                           << "KACV0000001"
                                           << "KACV0000001";
        QTest::newRow("after 9") << "('KACV0000009', 'K', 1)"
                                 << "KACV0000010"
                                 << "KACV0000010";
        QTest::newRow("two firms") << "('KACV0000003', 'K', 1), ('KACV0000015', 'K', 2)"
                                   << "KACV0000004"
                                   << "KACV0000016";
        QTest::newRow("other year") << "('JACV0000020', 'J', 1)"
                                    << "KACV0000001"
                                    << "KACV0000001";
    }
    void numbering() {
        QFETCH(QString, existing);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        VisitFixture f;
        if (!existing.isEmpty())
            f.exec(QStringLiteral("insert into clientvisit (inv_no, fy, firm) values ") + existing);
        Screen s(f);
        QCOMPARE(s.screen.txtinv_no->text(), shown);
        s.type(QStringLiteral("Backup"));
        s.screen.RadioButton2->setChecked(true);
        s.save();
        QVERIFY(!visit(f, saved).isEmpty());
        QCOMPARE(s.screen.inv_no, saved);
    }

    void savesTheVisit() {
        VisitFixture f;
        // A later visit of the same employee, listed above the one saved.
        f.exec(QStringLiteral("insert into clientvisit (inv_no, fy, ddate, staff, service) values "
                              "('JACV0000050', 'J', '2024-04-20', 1, 'later')"));
        Screen s(f);
        auto& v = s.screen;
        s.pickClient(QStringLiteral("CITY"));
        QCOMPARE(v.txtfirmname->text(), QStringLiteral("CITY STORE"));
        QCOMPARE(v.txtaddress->text(), QStringLiteral("New Road"));
        QCOMPARE(v.txtamc->text(), QStringLiteral("12,000.00"));
        QCOMPARE(v.txtmobileno->text(), QStringLiteral("9841000001"));
        s.type(QStringLiteral("Stock report fixed; O'Brien's printer"), QStringLiteral("0.25"));
        v.txtvisitcharge->setText(QStringLiteral("500"));
        v.txtmobileno->setText(QStringLiteral("0123456789"));
        v.cbostaff1->setCurrentText(QStringLiteral("Gita Sharma"));
        v.cboservice_type->setCurrentText(QStringLiteral("Hardware Issue"));
        v.cboservice_method->setCurrentText(QStringLiteral("Site Visit"));
        v.RadioButton2->setChecked(true);
        QVERIFY(!v.txtfurther_detail->isReadOnly());
        v.txtfurther_detail->setPlainText(QStringLiteral("needs a new cable"));
        s.save();
        QCOMPARE(f.prompter.shown.last().text, QStringLiteral("All Information"));
        QCOMPARE(f.prompter.shown.last().caption, QStringLiteral("Client Visit"));
        const QSqlRecord r = visit(f, QStringLiteral("KACV0000001"));
        QVERIFY(!r.isEmpty());
        QCOMPARE(r.value(QStringLiteral("ddate")).toDate(), QDate(2024, 4, 11));
        QCOMPARE(r.value(QStringLiteral("fy")).toString(), QStringLiteral("K"));
        QCOMPARE(r.value(QStringLiteral("firm")).toInt(), 1);
        QCOMPARE(r.value(QStringLiteral("userid")).toInt(), 5);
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
        QCOMPARE(r.value(QStringLiteral("service_method")).toInt(), 1);
        QCOMPARE(r.value(QStringLiteral("further_detail")).toString(),
                 QStringLiteral("needs a new cable"));
        QVERIFY(QTime::fromString(r.value(QStringLiteral("billtime")).toString(),
                                  QStringLiteral("HH:mm:ss"))
                    .isValid());
        for (const char* c : kVisitFlagColumns)
            QCOMPARE(r.value(QLatin1String(c)).toInt(), 0);
        // The mobile number is a text: its leading zero stays.
        QCOMPARE(f.value(QStringLiteral("select mobile from clientinfo where id=4")).toString(),
                 QStringLiteral("0123456789"));
        // A new record, with the saved one current in the employee's visits.
        QCOMPARE(v.mode, QStringLiteral("Insert"));
        QCOMPARE(v.txtinv_no->text(), QStringLiteral("KACV0000002"));
        QVERIFY(v.txtservice->toPlainText().isEmpty());
        QCOMPARE(v.DBGrid2->model()->rowCount(), 2);
        QCOMPARE(v.DBGrid2->currentIndex().row(), 1);
    }

    void refusals_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("hrs");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no service") << ""
                                    << "1.00" << true << "Empty Service";
        QTest::newRow("no hours") << "Backup"
                                  << "0.00" << true << "Fill Effective Hrs";
        QTest::newRow("answered No") << "Backup"
                                     << "1.00" << false << "All Information";
    }
    void refusals() {
        QFETCH(QString, service);
        QFETCH(QString, hrs);
        QFETCH(bool, yes);
        QFETCH(QString, shown);
        VisitFixture f;
        Screen s(f);
        s.type(service, hrs);
        s.save(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        QCOMPARE(f.prompter.last(), shown);
        QCOMPARE(visits(f), 0);
    }

    // No client is needed: the visit is saved for contract row 0 of client 0.
    void withoutAClient() {
        VisitFixture f;
        Screen s(f);
        s.type(QStringLiteral("Office meeting"));
        s.screen.RadioButton2->setChecked(true);
        s.save();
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
        QTest::newRow("solved remotely")
            << "Remote Support" << true << "9851000002" << true << "9851000002";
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
        f.setSetting(QStringLiteral("sms/gateway_url"), gateway.url());
        Screen s(f);
        s.pickClient(QStringLiteral("CITY"));
        s.type(QStringLiteral("Printer \"LX\" set up"));
        s.screen.txtmobileno->setText(mobile);
        s.screen.cboservice_method->setCurrentText(method);
        (solved ? s.screen.chksolved : s.screen.RadioButton2)->setChecked(true);
        s.save();
        QCOMPARE(visits(f), 1);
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
        QVERIFY2(f.prompter.last().startsWith(QStringLiteral("The SMS could not be sent")),
                 qPrintable(f.prompter.last()));
        QVERIFY(!f.prompter.last().contains(QStringLiteral("TOKEN20")));
        QCOMPARE(s.screen.mode, QStringLiteral("Insert"));
        QCOMPARE(s.screen.txtinv_no->text(), QStringLiteral("KACV0000002"));
    }

    // A failed write undoes the visit and the mobile number alike; the screen keeps its input.
    void failedSaveRollsBack() {
        VisitFixture f;
        f.exec(QStringLiteral(R"(
            create function refuse_mobile() returns trigger language plpgsql as $$
            begin raise exception 'mobile numbers are locked'; end $$;
            create trigger refuse_mobile before update on clientinfo
                for each row execute function refuse_mobile();
        )"));
        Screen s(f);
        s.pickClient(QStringLiteral("CITY"));
        s.type(QStringLiteral("Backup restored"));
        s.screen.txtmobileno->setText(QStringLiteral("9800000000"));
        s.save();
        QVERIFY2(f.prompter.last().contains(QStringLiteral("mobile numbers are locked")),
                 qPrintable(f.prompter.last()));
        QCOMPARE(visits(f), 0);
        QCOMPARE(s.screen.txtservice->toPlainText(), QStringLiteral("Backup restored"));
        QCOMPARE(s.screen.mode, QStringLiteral("Insert"));
    }

    // Edit keeps the number and the time of the record; the Employee written is the one the
    // screen shows.
    void editKeepsNumberAndTime() {
        VisitFixture f;
        f.exec(QStringLiteral(R"(
            insert into clientvisit (inv_no, ddate, fy, firm, userid, sn, id, service, hrs, amc,
                                     visitcharge, staff, staff1, billtime, solved, mapping,
                                     service_type, service_method)
                values ('KACV0000007', '2024-04-01', 'K', 1, 9, 9, 4, 'Old text', 1.5, 12000,
                        250, 1, 0, '09:15:00', 0, 1, 'IRD', 3);
        )"));
        Screen s(f);
        auto& v = s.screen;
        v.refreshqry();
        QCOMPARE(v.DBGrid2->model()->rowCount(), 1);
        trigger(v, "Edit");
        QCOMPARE(v.mode, QStringLiteral("Edit"));
        QVERIFY(!v.DBGrid1->isEnabled());
        QCOMPARE(v.txtbs_date->text(), QStringLiteral("2080/12/19"));
        QCOMPARE(v.txtservice->toPlainText(), QStringLiteral("Old text"));
        QCOMPARE(v.txthrs->text(), QStringLiteral("1.50"));
        QCOMPARE(v.txtamc->text(), QStringLiteral("12000.00"));
        QCOMPARE(v.txtvisitcharge->text(), QStringLiteral("250.00"));
        QVERIFY(v.RadioButton2->isChecked());
        QVERIFY(v.flags[14]->isChecked());
        v.txtservice->setPlainText(QStringLiteral("New text"));
        v.cbostaff->setCurrentText(QStringLiteral("Gita Sharma"));
        s.save();
        QCOMPARE(visits(f), 1);
        const QSqlRecord r = visit(f, QStringLiteral("KACV0000007"));
        QCOMPARE(r.value(QStringLiteral("service")).toString(), QStringLiteral("New text"));
        QCOMPARE(r.value(QStringLiteral("billtime")).toString(), QStringLiteral("09:15:00"));
        QCOMPARE(r.value(QStringLiteral("staff")).toInt(), 2);
        QCOMPARE(r.value(QStringLiteral("userid")).toInt(), 5);
        QCOMPARE(r.value(QStringLiteral("mapping")).toInt(), 1);
        QCOMPARE(r.value(QStringLiteral("hrs_text")).toString(), QStringLiteral("1.50"));
        QCOMPARE(r.value(QStringLiteral("ddate")).toDate(), QDate(2024, 4, 1));
        // Remote Support as the screen shows it, written over the stored Telephone Support.
        QCOMPARE(r.value(QStringLiteral("service_method")).toInt(), 2);
        QCOMPARE(v.mode, QStringLiteral("Insert"));
        QVERIFY(v.DBGrid1->isEnabled());
    }

    // Enter walks the fields the way they are typed; from the visit charge it saves.
    void enterMovesOn() {
        VisitFixture f;
        Screen s(f);
        auto& v = s.screen;
        QApplication::setActiveWindow(&v);
        v.txtservice->setFocus();
        QTest::keyClicks(v.txtservice, QStringLiteral("Printer"));
        QTest::keyClick(v.txtservice, Qt::Key_Return);
        QVERIFY(v.txthrs->hasFocus());
        QCOMPARE(v.txtservice->toPlainText(), QStringLiteral("Printer"));
        v.txthrs->setText(QStringLiteral("2.5"));
        QTest::keyClick(v.txthrs, Qt::Key_Return);
        QVERIFY(v.cbostaff->hasFocus());
        QCOMPARE(v.txthrs->text(), QStringLiteral("2.50"));
        QTest::keyClick(v.cbostaff, Qt::Key_Return);
        QVERIFY(v.txtvisitcharge->hasFocus());
        f.prompter.answers.enqueue(Prompter::Answer::No);
        QTest::keyClick(v.txtvisitcharge, Qt::Key_Return);
        QCOMPARE(f.prompter.last(), QStringLiteral("All Information"));
    }

    // Coming back from the client search sets the date to today again.
    void dateResetAfterClientSearch() {
        VisitFixture f;
        Screen s(f);
        s.screen.txtbs_date->setText(QStringLiteral("2080/12/01"));
        s.pickClient(QStringLiteral("CITY"));
        QCOMPARE(s.screen.txtbs_date->text(), VisitFixture::kToday);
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
        s.screen.invoicePrinter = [&](const QString& invNo) { printed << invNo; };
        s.pickClient(QStringLiteral("CITY"));
        QCOMPARE(s.screen.lbl_due->text(), QStringLiteral("Due: 7,499.50"));
        QCOMPARE(s.screen.DBGrid1->model()->rowCount(), 1);
        QCOMPARE(s.screen.DBGrid5->model()->rowCount(), 1);
        QVERIFY(s.screen.txtservice->hasFocus() || !QApplication::activeWindow());
        emit s.screen.DBGrid1->doubleClicked(s.screen.DBGrid1->model()->index(0, 0));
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
        f.exec(QStringLiteral("insert into clientvisit (inv_no, ddate, staff, service, online) "
                              "values ('KACV0000001', '2024-04-10', 2, 'a', 0), "
                              "('KACV0000002', '2024-04-11', 2, 'b', %1)")
                   .arg(online));
        Screen s(f);
        // A visit of another employee than the one logged in.
        s.screen.cbostaff->setCurrentText(QStringLiteral("Gita Sharma"));
        s.screen.refreshqry();
        QCOMPARE(s.screen.DBGrid2->currentIndex().row(), -1);
        f.answer = [](QDialog& d) {
            auto& entry = static_cast<Ttime_entry_frm&>(d);
            entry.txttime->setText(QStringLiteral("10:05"));
            entry.btnsave->click();
            return d.result();
        };
        trigger(s.screen, "AttendanceEntry");
        QCOMPARE(f.prompter.last(), shown);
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
            QCOMPARE(s.screen.cbostaff->currentText(), QStringLiteral("Gita Sharma"));
            QCOMPARE(s.screen.DBGrid2->model()->rowCount(), 2);
            QCOMPARE(s.screen.DBGrid2->currentIndex().row(), 0);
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
        f.answer = [&f](QDialog&) {
            f.session.fromdate = QDate(2024, 4, 1);
            f.session.todate = QDate(2024, 4, 11);
            return int(QDialog::Accepted);
        };
        trigger(s.screen, item.toLatin1().constData());
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TDateRangeFrm")});
        QFile request(f.workstation->reportFile());
        QVERIFY(request.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromLocal8Bit(request.readAll()).split(QStringLiteral("\r\n"));
        QVERIFY(lines.contains(QStringLiteral("REPORT=") + report));
        QVERIFY(lines.contains(QStringLiteral("POWEREDBY=") + engine));
        QVERIFY(lines.contains(QStringLiteral("OUTPUT=Preview")));
        QVERIFY(lines.contains(QStringLiteral("CAPTION=From: 2080/12/19 To 2080/12/29")));
        QVERIFY(lines.contains(QStringLiteral("COMPANY=Orvante Solutions Pvt. Ltd.")));
        QVERIFY(lines.contains(QStringLiteral("INIT=") +
                               QLocale().toString(QDate(2024, 4, 1), QLocale::ShortFormat)));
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
        s.screen.refreshqry();
        s.type(QStringLiteral("Stock report fixed"));
        QVERIFY(s.screen.grab().save(QDir(dir).filePath(QStringLiteral("client-visit.png"))));
        f.exec(QStringLiteral("insert into userlists (emp_code, username) values (11, 'GITA')"));
        TEmployeeAtt_frm att(f.session, f.prompter);
        att.show();
        QVERIFY(att.grab().save(QDir(dir).filePath(QStringLiteral("employee-time.png"))));
        Ttime_entry_frm entry(f.prompter);
        entry.show();
        QVERIFY(entry.grab().save(QDir(dir).filePath(QStringLiteral("visit-attendance.png"))));
    }
};

ORV_TEST(ClientVisit)
#include "tst_ClientVisit.moc"
