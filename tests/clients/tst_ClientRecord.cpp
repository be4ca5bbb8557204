#include "BsDateEdit.h"
#include "ClientFixture.h"
#include "ClientInfo_frm.h"
#include "DataGrid.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <thread>

using orv::Prompter;
using orv::TClientInfo_frm;
using orv::test::ClientFixture;

namespace {

// Every text field takes a quote, a percent sign and an underscore as they are.
const QString kName = QStringLiteral("Om's 100% Pharma_Care");
const QString kSupervisor = QStringLiteral("D'Souza 5%_x");
const QString kAddress = QStringLiteral("Ward 4, O'Hara Marg %_ ");
const QString kTelephone = QStringLiteral("01-44'%_");
const QString kMobile = QStringLiteral("98'%_45678");
const QString kEmail = QStringLiteral("o'neil_100%@mail.np");
const QString kRemarks = QStringLiteral("Pays on the 5th' %_");
const QString kPan = QStringLiteral("60'%_1");
const QString kDda = QStringLiteral("DDA'1%_");
const QString kBranch = QStringLiteral("BRANCH'S 50%_A");

void trigger(TClientInfo_frm& screen, const char* action) {
    QAction* a = screen.findChild<QAction*>(QLatin1String(action));
    QVERIFY2(a, action);
    a->trigger();
}

void choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    list->setCurrentIndex(i);
    emit list->activated(i);
}

// Focuses a field as the user's Tab would.
void enter(TClientInfo_frm& screen, QWidget* field) {
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    field->setFocus(Qt::TabFocusReason);
}

void addPendingRow(TClientInfo_frm& screen, const QString& name, const QString& fee) {
    screen.txtnewfirm->clear();
    QTest::keyClicks(screen.txtnewfirm, name);
    screen.txtannualfee1->setText(fee);
    QTest::keyClick(screen.txtannualfee1, Qt::Key_Return);
}

// A new client on the screen, every field filled, not saved yet.
void typeNewClient(ClientFixture& f, TClientInfo_frm& screen) {
    trigger(screen, "New");
    QCOMPARE(screen.mode, QStringLiteral("Insert"));
    QTest::keyClicks(screen.txtclientname, kName);
    screen.txtsupervisor->setText(kSupervisor);
    screen.txtaddress->setText(kAddress);
    screen.txttel->setText(kTelephone);
    screen.txtmobile->setText(kMobile);
    screen.txtemail->setText(kEmail);
    screen.txtremarks->setText(kRemarks);
    screen.txtregno->setText(kPan);
    screen.txtdda->setText(kDda);
    screen.txtmilage->setText(QStringLiteral("12.5"));
    screen.txtannualfee->setText(QStringLiteral("25000.50"));
    screen.txtrate->setText(QStringLiteral("1500"));
    screen.txtdate->setText(QStringLiteral("2080/01/01"));
    choose(screen.cbostaff, QStringLiteral("Gita Sharma"));
    choose(screen.cbosector, QStringLiteral("PVT"));
    choose(screen.cboProgram_type, QStringLiteral("HOSPITAL"));
    choose(screen.cboVersion, QStringLiteral("H1"));
    choose(screen.cboCompile, QStringLiteral("ACCESS"));
    choose(screen.cbocategory, QStringLiteral("B"));
    choose(screen.cboClientType, QStringLiteral("2 Visit"));
    choose(screen.cboarea, QStringLiteral("Out of Valley"));
    screen.chkdos2visual->setChecked(true);
    f.answer = [](QDialog& d) {
        auto* search = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QTest::keyClicks(search, QStringLiteral("LALIT"));
        d.accept();
        return int(QDialog::Accepted);
    };
    enter(screen, screen.txtdistrict);
    f.answer = nullptr;
    QCOMPARE(screen.txtdistrict->text(), QStringLiteral("Lalitpur"));
}

QList<QVariantMap> rows(const QString& sql) {
    QSqlQuery q(orv::mainDb());
    if (!q.exec(sql))
        qFatal("%s", qPrintable(sql));
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap m;
        for (int i = 0; i < q.record().count(); ++i)
            m.insert(q.record().fieldName(i), q.value(i));
        out << m;
    }
    return out;
}

// The other workstation's new client, written under its key locks.
void insertOtherClient(const QSqlDatabase& db) {
    orv::SqlQuery(db).exec(
        QStringLiteral("insert into client (id, sn, firmname, ac_code) values (1, 1, 'OTHER', 1); "
                       "insert into ac_code (ac_code, particular) values (1, 'OTHER')"));
}

QDate ad(const QString& bs) {
    return orv::scalar(QStringLiteral("select ad_date from calendar where bs_date=:b"),
                       {{QStringLiteral(":b"), bs}})
        .toDate();
}

} // namespace

class ClientRecord : public QObject {
    Q_OBJECT

private slots:
    // A new client with two contract rows typed before saving: one site row, three contract
    // rows with consecutive serials sharing the id, account, firm, PAN and DDA, one account;
    // every text stored as typed.
    void createEditReopen() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        QCOMPARE(screen.txtparticular->text(), kName); // the account name follows the name
        addPendingRow(screen, kBranch, QStringLiteral("1200.5"));
        addPendingRow(screen, QStringLiteral("SECOND_ROW"), QStringLiteral("800"));
        QCOMPARE(screen.txtnewfirm->text(), QString());
        QCOMPARE(screen.DBGrid3->model()->rowCount(), 2);
        QCOMPARE(f.value(QStringLiteral("select count(*) from tclient5")).toInt(), 2);
        QCOMPARE(f.value(QStringLiteral("select count(*) from client")).toInt(), 0);

        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), (QStringList{QStringLiteral("All Information Correct"),
                                                  QStringLiteral("Client Id: 1")}));
        QCOMPARE(f.prompter.shown.first().caption, QStringLiteral("Client Information"));
        QCOMPARE(screen.mode, QString());
        QVERIFY(!screen.btnsave->isEnabled());
        QCOMPARE(screen.txtid->text(), QStringLiteral("1"));

        const auto contract = rows(QStringLiteral(
            "select id, sn, firmname, grpid, annualfee::text as fee, status, ddate, firm, regno, "
            "remarks, dda, ac_code from client order by sn"));
        QCOMPARE(contract.size(), 3);
        const QStringList names{kName, kBranch, QStringLiteral("SECOND_ROW")};
        const QStringList fees{QStringLiteral("25000.50"), QStringLiteral("1200.50"),
                               QStringLiteral("800.00")};
        for (int i = 0; i < 3; ++i) {
            const QVariantMap& r = contract[i];
            QCOMPARE(r["id"].toInt(), 1);
            QCOMPARE(r["sn"].toInt(), i + 1);
            QCOMPARE(r["firmname"].toString(), names[i]);
            QCOMPARE(r["fee"].toString(), fees[i]);
            QCOMPARE(r["grpid"].toInt(), 0);
            QCOMPARE(r["status"].toString(), QStringLiteral("Active"));
            QCOMPARE(r["ddate"].toDate(),
                     i == 0 ? ad(QStringLiteral("2080/01/01")) : QDate(2024, 4, 11));
            QCOMPARE(r["firm"].toInt(), 1);
            QCOMPARE(r["regno"].toString(), kPan);
            QCOMPARE(r["remarks"].toString(), kRemarks);
            QCOMPARE(r["dda"].toString(), kDda);
            QCOMPARE(r["ac_code"].toInt(), 1);
        }
        const auto site = rows(QStringLiteral(
            "select staff, sector, dis_id, firm, compile_type_id, program_type_id, "
            "program_version_id, platform_id, supervisor, address, telephone, mobile, email, "
            "category, grpid, dos2visual, clienttype, remarks, milage, prog_rate::text as rate, "
            "area_id from clientinfo where id=1"));
        QCOMPARE(site.size(), 1);
        const QVariantMap expected{{"staff", 2},
                                   {"sector", 2},
                                   {"dis_id", 2},
                                   {"firm", 1},
                                   {"compile_type_id", 2},
                                   {"program_type_id", 2},
                                   {"program_version_id", 3},
                                   {"platform_id", 1},
                                   {"supervisor", kSupervisor},
                                   {"address", kAddress},
                                   {"telephone", kTelephone},
                                   {"mobile", kMobile},
                                   {"email", kEmail},
                                   {"category", "B"},
                                   {"grpid", 1},
                                   {"dos2visual", 1},
                                   {"clienttype", "2 Visit"},
                                   {"remarks", ""},
                                   {"milage", 12.5},
                                   {"rate", "1500.00"},
                                   {"area_id", 2}};
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(site[0][it.key()].toString() == it.value().toString(),
                     qPrintable(it.key() + QStringLiteral(": ") + site[0][it.key()].toString()));
        const auto account = rows(QStringLiteral(
            "select ac_code, serial, gr_code, sb_code, particular, reg_no, address, c_person, "
            "telephone, mobileno, email, dda, pan, paymode, debtor, locked, bank from ac_code"));
        QCOMPARE(account.size(), 1);
        const QVariantMap expectedAccount{{"ac_code", 1},
                                          {"serial", 1},
                                          {"gr_code", 101},
                                          {"sb_code", 102},
                                          {"particular", kName},
                                          {"reg_no", kPan},
                                          {"address", kAddress},
                                          {"c_person", kSupervisor},
                                          {"telephone", kTelephone},
                                          {"mobileno", kMobile},
                                          {"email", kEmail},
                                          {"dda", kDda},
                                          {"pan", 0},
                                          {"paymode", "Credit"},
                                          {"debtor", 1},
                                          {"locked", 0},
                                          {"bank", 0}};
        for (auto it = expectedAccount.begin(); it != expectedAccount.end(); ++it)
            QVERIFY2(account[0][it.key()].toString() == it.value().toString(),
                     qPrintable(it.key() + QStringLiteral(": ") + account[0][it.key()].toString()));
        QCOMPARE(f.value(QStringLiteral("select count(*) from tclient5")).toInt(), 0);

        // Edit: the shown row and the site change, nothing else.
        f.prompter.shown.clear();
        trigger(screen, "Edit");
        QCOMPARE(screen.mode, QStringLiteral("Edit"));
        screen.txtaddress->setText(QStringLiteral("New Road"));
        screen.txtannualfee->setText(QStringLiteral("30000"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 1"));
        QCOMPARE(f.value(QStringLiteral(
                             "select string_agg(annualfee::text, ',' order by sn) from client"))
                     .toString(),
                 QStringLiteral("30000.00,1200.50,800.00"));
        QCOMPARE(f.value(QStringLiteral("select address from clientinfo where id=1")).toString(),
                 QStringLiteral("New Road"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from ac_code")).toInt(), 1);

        // Reopened on the second row by an opener's preset: no search dialog, the row and its
        // site loaded.
        TClientInfo_frm again(f.session, f.prompter);
        again.SN1 = 2;
        again.show();
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TDistrictSeek_frm")});
        QCOMPARE(again.txtsn->text(), QStringLiteral("2"));
        QCOMPARE(again.txtclientname->text(), kBranch);
        QCOMPARE(again.txtannualfee->text(), QStringLiteral("1200.50"));
        QCOMPARE(again.txtaddress->text(), QStringLiteral("New Road"));
        QCOMPARE(again.txtdistrict->text(), QStringLiteral("Lalitpur"));
        QCOMPARE(again.cbostaff->currentText(), QStringLiteral("Gita Sharma"));
        QCOMPARE(again.cboProgram_type->currentText(), QStringLiteral("HOSPITAL"));
        QCOMPARE(again.cboVersion->currentText(), QStringLiteral("H1"));
        QCOMPARE(again.cboCompile->currentText(), QStringLiteral("ACCESS"));
        QCOMPARE(again.cboarea->currentText(), QStringLiteral("Out of Valley"));
        QCOMPARE(again.cboClientType->currentText(), QStringLiteral("2 Visit"));
        QCOMPARE(again.txtac_code->text(), QStringLiteral("1"));
        QCOMPARE(again.txtdate->text(), ClientFixture::kToday);
        QCOMPARE(again.DBGrid3->model()->rowCount(), 3);
        QVERIFY(again.txtclientname->isReadOnly());
    }

    // A failure anywhere in the save leaves no row of it; the screen stays in its mode and
    // the next attempt, with the fault gone, saves with fresh keys.
    void failedSaveLeavesNothing_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("when");
        QTest::newRow("account") << "ac_code"
                                 << "true";
        QTest::newRow("last contract row") << "client"
                                           << "new.firmname = 'SECOND_ROW'";
        QTest::newRow("site row") << "clientinfo"
                                  << "true";
    }
    void failedSaveLeavesNothing() {
        QFETCH(QString, table);
        QFETCH(QString, when);
        ClientFixture f;
        f.exec(QStringLiteral("create function refuse() returns trigger language plpgsql as $$ "
                              "begin if %1 then raise exception 'refused by the test'; end if; "
                              "return new; end $$; "
                              "create trigger refuse before insert on %2 for each row execute "
                              "function refuse();")
                   .arg(when, table));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        addPendingRow(screen, kBranch, QStringLiteral("1200"));
        addPendingRow(screen, QStringLiteral("SECOND_ROW"), QStringLiteral("800"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QVERIFY2(f.prompter.last().contains(QStringLiteral("refused by the test")),
                 qPrintable(f.prompter.last()));
        for (const char* t : {"client", "clientinfo", "ac_code"})
            QCOMPARE(f.value(QStringLiteral("select count(*) from ") + QLatin1String(t)).toInt(),
                     0);
        QCOMPARE(f.value(QStringLiteral("select count(*) from tclient5")).toInt(), 2);
        QCOMPARE(screen.mode, QStringLiteral("Insert"));
        QVERIFY(screen.btnsave->isEnabled());

        f.exec(QStringLiteral("drop trigger refuse on %1").arg(table));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 1"));
        QCOMPARE(f.value(QStringLiteral("select string_agg(sn::text, ',' order by sn) from client"))
                     .toString(),
                 QStringLiteral("1,2,3"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from ac_code")).toInt(), 1);
    }

    // Rows typed for a client that was abandoned are not saved with the next one.
    void abandonedRowsStayBehind() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        trigger(screen, "New");
        screen.txtclientname->setText(QStringLiteral("ABANDONED CLIENT"));
        addPendingRow(screen, QStringLiteral("ABANDONED BRANCH"), QStringLiteral("100"));
        typeNewClient(f, screen);
        QCOMPARE(screen.DBGrid3->model()->rowCount(), 0);
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 1"));
        QCOMPARE(f.value(QStringLiteral("select string_agg(firmname, ',') from client")).toString(),
                 kName);
    }

    // An account chosen for the new client is used as it is, and none is made when the box
    // is cleared; only the box makes one.
    void accountOfANewClient_data() {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<bool>("autoCreate");
        QTest::addColumn<int>("acCode");
        QTest::addColumn<int>("accounts");
        QTest::newRow("picked") << true << false << 500 << 1;
        QTest::newRow("box cleared") << false << false << 0 << 1;
        QTest::newRow("box ticked") << false << true << 501 << 2;
    }
    void accountOfANewClient() {
        QFETCH(bool, pick);
        QFETCH(bool, autoCreate);
        QFETCH(int, acCode);
        QFETCH(int, accounts);
        ClientFixture f;
        f.exec(QStringLiteral("insert into ac_code (ac_code, particular, firm, gr_code, sb_code) "
                              "values (500, 'Existing Account', 0, 101, 102)"));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        QVERIFY(screen.chkac_code->isChecked());
        if (pick) {
            f.answer = [](QDialog& d) {
                QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("Edit1")),
                                 QStringLiteral("existing"));
                d.accept();
                return int(QDialog::Accepted);
            };
            enter(screen, screen.txtac_code);
            QCOMPARE(screen.txtparticular->text(), QStringLiteral("Existing Account"));
        } else if (!autoCreate) {
            QTest::mouseClick(screen.chkac_code, Qt::LeftButton);
            QCOMPARE(screen.txtac_code->text(), QStringLiteral("0"));
        }
        QCOMPARE(screen.chkac_code->isChecked(), autoCreate);
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 1"));
        QCOMPARE(f.value(QStringLiteral("select ac_code from client")).toInt(), acCode);
        QCOMPARE(f.value(QStringLiteral("select count(*) from ac_code")).toInt(), accounts);
    }

    // Save after Edit and Add Firm keeps the rows added one by one and saves the record.
    void addFirmThenSave() {
        ClientFixture f;
        f.exec(QStringLiteral(R"(
            insert into clientinfo (id, staff, sector, platform_id, program_type_id,
                                    program_version_id, compile_type_id, category, grpid,
                                    clienttype, address)
                values (4, 1, 2, 1, 1, 1, 1, 'A', 1, '1 Annual', 'Old Address');
            insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code, regno)
                values (9, 4, 'Main Row', 100, 'Active', '2024-01-01', 1, 77, '123');
        )"));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.SN1 = 9;
        screen.show();
        trigger(screen, "Edit");
        screen.txtaddress->setText(QStringLiteral("New Address"));
        trigger(screen, "AddFirm");
        QCOMPARE(screen.mode, QStringLiteral("AddFirm"));
        addPendingRow(screen, QStringLiteral("THIRD'S"), QStringLiteral("500"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from client where id=4")).toInt(), 2);
        QCOMPARE(screen.DBGrid3->model()->rowCount(), 2);
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 4"));
        QCOMPARE(f.value(QStringLiteral("select address from clientinfo where id=4")).toString(),
                 QStringLiteral("New Address"));
        const auto added =
            rows(QStringLiteral("select sn, ac_code, status, annualfee::text as fee, "
                                "regno from client where firmname='THIRD''S'"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0]["sn"].toInt(), 10);
        QCOMPARE(added[0]["ac_code"].toInt(), 77);
        QCOMPARE(added[0]["status"].toString(), QStringLiteral("Active"));
        QCOMPARE(added[0]["fee"].toString(), QStringLiteral("500.00"));
        QCOMPARE(added[0]["regno"].toString(), QString());
    }

    // A client still owing may not be deactivated; one owing nothing may.
    void deactivation_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("refused");
        QTest::newRow("due 0.01") << "99.99" << true;
        QTest::newRow("settled") << "100" << false;
    }
    void deactivation() {
        QFETCH(QString, paid);
        QFETCH(bool, refused);
        ClientFixture f;
        f.exec(QStringLiteral(R"(
            insert into clientinfo (id, staff, sector, platform_id, program_type_id,
                                    program_version_id, compile_type_id, category, grpid, clienttype)
                values (4, 1, 2, 1, 1, 1, 1, 'A', 1, '1 Annual');
            insert into client (sn, id, firmname, annualfee, status, firm)
                values (9, 4, 'Main Row', 100, 'Active', 1);
            insert into invoice (inv_no, id, sn, amount, paid, ddate)
                values ('AAIN0000001', 4, 9, 100, %1, '2024-04-01');
        )")
                   .arg(paid));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.SN1 = 9;
        screen.show();
        QCOMPARE(screen.lbl_due->text(),
                 refused ? QStringLiteral("Due: 0.01") : QStringLiteral("Due: 0.00"));
        trigger(screen, "Edit");
        choose(screen.cboStatus, QStringLiteral("Deactive"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QCOMPARE(f.prompter.texts().first(), refused ? QStringLiteral("Please Due Clear")
                                                     : QStringLiteral("All Information Correct"));
        QCOMPARE(f.value(QStringLiteral("select status from client")).toString(),
                 refused ? QStringLiteral("Active") : QStringLiteral("Deactive"));
    }

    // Another workstation taking client keys at the same moment: the save waits for it and
    // takes the keys after its rows.
    void keysOfTwoWorkstations() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        std::atomic<bool> holding = false;
        std::atomic<bool> failed = false;
        const orv::ConnectionTarget target = f.db->target();
        std::thread other([&] {
            const QString name = QStringLiteral("other-workstation");
            {
                QSqlDatabase db = orv::openConnection(name, target);
                try {
                    orv::Transaction t(db);
                    orv::lockKeys(QStringLiteral("client"), db);
                    orv::lockKeys(QStringLiteral("ac_code"), db);
                    holding = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    insertOtherClient(db);
                    t.commit();
                } catch (...) {
                    failed = true;
                    holding = true;
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        other.join();
        QVERIFY(!failed);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 2"));
        QCOMPARE(f.value(QStringLiteral("select sn from client where id=2")).toInt(), 2);
        QCOMPARE(f.value(QStringLiteral("select ac_code from client where id=2")).toInt(), 2);
    }

    // Head-office clients need a 10-digit mobile number, or the user's word.
    void headOfficeMobile() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        choose(screen.cbosector, QStringLiteral("HO"));
        screen.txtmobile->setText(QStringLiteral("984100000"));
        f.prompter.answers.enqueue(Prompter::Answer::No);
        QTest::mouseClick(screen.btnsave, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(),
                 QStringList{QStringLiteral(
                     "Mobile No. Not Found, Please confirm\rDo You Want to Continue..")});
        QCOMPARE(f.value(QStringLiteral("select count(*) from client")).toInt(), 0);
    }
};

ORV_TEST(ClientRecord)
#include "tst_ClientRecord.moc"
