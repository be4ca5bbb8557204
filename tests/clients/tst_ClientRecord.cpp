/*
 * Drives the client information screen through its writing paths: creating a client with extra
 * contract rows, editing, Add Firm, billing periods, the choice of account, deactivation, and the
 * checks that refuse a save or an amount. Helpers act as a user would: choose picks from a list
 * and fires its activated signal, enter focuses a field, addPendingRow types a contract row, and
 * save queues one prompter answer and then clicks Save. Results are checked in the database
 * directly through rows, count and the fixture's value. Several tests share typeNewClient, which
 * leaves a complete and valid new client on screen, so each refusal case changes only one field.
 */
#include "BsDateEdit.h"
#include "ClientFixture.h"
#include "ClientInfo_frm.h"
#include "Controls.h"
#include "DataGrid.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

using orv::DataGrid;
using orv::Prompter;
using orv::TClientInfo_frm;
using orv::test::child;
using orv::test::ClientFixture;
using orv::test::combo;
using orv::test::edit;
using orv::test::trigger;
using Mode = TClientInfo_frm::Mode;

namespace {

// Every text field takes a quote, a percent sign and an underscore as they are.
const QString kName = QStringLiteral("Om's 100% Pharma_Care");
const QString kSupervisor = QStringLiteral("D'Souza 5%_x");
const QString kAddress = QStringLiteral("Ward 4, O'Hara Marg %_ ");
const QString kTelephone = QStringLiteral("01-44'%_");
const QString kMobile = QStringLiteral("98'%_45678");
const QString kEmail = QStringLiteral("o'neil_100%@mail.np");
const QString kRemarks = QStringLiteral("Pays on the 5th' %_");
// The PAN and DDA go to every contract row; the supervisor, address, phones and e-mail go to the
// site row, as createEditReopen checks.
const QString kPan = QStringLiteral("60'%_1");
const QString kDda = QStringLiteral("DDA'1%_");
const QString kBranch = QStringLiteral("BRANCH'S 50%_A");

QPushButton* saveButton(QWidget& screen) {
    return child<QPushButton>(screen, "btnsave");
}

QCheckBox* autoAccount(QWidget& screen) {
    return child<QCheckBox>(screen, "chkac_code");
}

// If the text is missing, the failure message names it. Otherwise the item is selected and
// activated is emitted, because setCurrentIndex alone does not emit it, so the screen's handlers
// for a user's pick run.
void choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    list->setCurrentIndex(i);
    emit list->activated(i);
}

// Focuses a field as the user's Tab would.
void enter(QWidget& screen, QWidget* field) {
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    field->setFocus(Qt::TabFocusReason);
}

// The name field is cleared first so that rows typed one after another do not run together. Return
// in the fee field adds the row, and the field itself is cleared afterwards, as createEditReopen
// checks.
void addPendingRow(QWidget& screen, const QString& name, const QString& fee) {
    QLineEdit* newName = edit(screen, "txtnewfirm");
    newName->clear();
    QTest::keyClicks(newName, name);
    edit(screen, "txtannualfee1")->setText(fee);
    QTest::keyClick(edit(screen, "txtannualfee1"), Qt::Key_Return);
}

// The answer is queued before the click so that it is waiting when the save asks its question; the
// default Yes lets a valid record be written.
void save(ClientFixture& f, QWidget& screen, Prompter::Answer answer = Prompter::Answer::Yes) {
    f.prompter.answers.enqueue(answer);
    QTest::mouseClick(saveButton(screen), Qt::LeftButton);
}

// A new client on the screen, every field filled, not saved yet.
void typeNewClient(ClientFixture& f, TClientInfo_frm& screen) {
    trigger(screen, "New");
    QCOMPARE(screen.mode(), Mode::Insert);
    // The name is typed key by key, and the screen copies it into the account name, txtparticular;
    // the other fields are set directly.
    QTest::keyClicks(edit(screen, "txtclientname"), kName);
    edit(screen, "txtsupervisor")->setText(kSupervisor);
    edit(screen, "txtaddress")->setText(kAddress);
    edit(screen, "txttel")->setText(kTelephone);
    edit(screen, "txtmobile")->setText(kMobile);
    edit(screen, "txtemail")->setText(kEmail);
    edit(screen, "txtremarks")->setText(kRemarks);
    edit(screen, "txtregno")->setText(kPan);
    edit(screen, "txtdda")->setText(kDda);
    edit(screen, "txtmilage")->setText(QStringLiteral("12.5"));
    edit(screen, "txtannualfee")->setText(QStringLiteral("25000.50"));
    edit(screen, "txtrate")->setText(QStringLiteral("1500"));
    edit(screen, "txtdate")->setText(QStringLiteral("2080/01/01"));
    choose(combo(screen, "cbostaff"), QStringLiteral("Gita Sharma"));
    choose(combo(screen, "cbosector"), QStringLiteral("PVT"));
    // Versions are listed for the chosen program type, so HOSPITAL is picked before its version
    // H1.
    choose(combo(screen, "cboProgram_type"), QStringLiteral("HOSPITAL"));
    choose(combo(screen, "cboVersion"), QStringLiteral("H1"));
    choose(combo(screen, "cboCompile"), QStringLiteral("ACCESS"));
    choose(combo(screen, "cbocategory"), QStringLiteral("B"));
    choose(combo(screen, "cboClientType"), QStringLiteral("2 Visit"));
    choose(combo(screen, "cboarea"), QStringLiteral("Out of Valley"));
    child<QCheckBox>(screen, "chkdos2visual")->setChecked(true);
    // The district search is answered by typing LALIT into its Edit1 field and accepting. The
    // answer is then cleared so that any later dialog is rejected.
    f.answer = [](QDialog& d) {
        auto* search = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QTest::keyClicks(search, QStringLiteral("LALIT"));
        d.accept();
        return int(QDialog::Accepted);
    };
    enter(screen, edit(screen, "txtdistrict"));
    f.answer = nullptr;
    QCOMPARE(edit(screen, "txtdistrict")->text(), QStringLiteral("Lalitpur"));
}

// Each result row becomes a map from field name to value. A failing query ends the whole run
// through qFatal with the SQL as its message.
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

int count(ClientFixture& f, const char* table) {
    return f.value(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt();
}

using ScreenChange = std::function<void(QWidget&)>;

} // namespace

// Registers the callback type so that QFETCH can carry a change to the screen for each data row.
Q_DECLARE_METATYPE(ScreenChange)

class ClientRecord : public QObject {
    Q_OBJECT

private slots:
    // A new client with two contract rows typed before saving: every field reaches its
    // column, the rows follow the main one, one account is made; then an edit and a reopening
    // on the second row by an opener's preset.
    void createEditReopen() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        QCOMPARE(edit(screen, "txtparticular")->text(), kName); // the account name follows
        addPendingRow(screen, kBranch, QStringLiteral("1200.5"));
        addPendingRow(screen, QStringLiteral("SECOND_ROW"), QStringLiteral("800"));
        QCOMPARE(edit(screen, "txtnewfirm")->text(), QString());
        // Before the save, pending rows have no client yet: id 0, and a serial that counts the
        // rows typed, 2 after two rows.
        QCOMPARE(child<QLabel>(screen, "lblnewrow")->text(), QStringLiteral("Client Id/Sn: 0 / 2"));
        QCOMPARE(child<DataGrid>(screen, "DBGrid3")->model()->rowCount(), 2);
        // Nothing reaches the client table until the save.
        QCOMPARE(count(f, "client"), 0);

        // Two prompts appear: the confirmation, answered by the queued Yes, and then the new id.
        save(f, screen);
        QCOMPARE(f.prompter.texts(), (QStringList{QStringLiteral("All Information Correct"),
                                                  QStringLiteral("Client Id: 1")}));
        QCOMPARE(f.prompter.shown.first().caption, QStringLiteral("Client Information"));
        QCOMPARE(screen.mode(), Mode::Browse);
        // After the save the screen is back in Browse with Save disabled; the new client has id 1
        // and account 1.
        QVERIFY(!saveButton(screen)->isEnabled());
        QCOMPARE(edit(screen, "txtid")->text(), QStringLiteral("1"));
        QCOMPARE(edit(screen, "txtac_code")->text(), QStringLiteral("1"));

        // The main row takes sn 1, and the pending rows follow in the order typed. Every row
        // carries the main row's status, PAN, remarks, DDA and account, and a fee of 1200.5 is
        // stored as 1200.50.
        const auto contract = rows(QStringLiteral(
            "select sn, firmname, annualfee::text as fee, status, regno, remarks, dda, ac_code "
            "from client order by sn"));
        QCOMPARE(contract.size(), 3);
        const QStringList names{kName, kBranch, QStringLiteral("SECOND_ROW")};
        const QStringList fees{QStringLiteral("25000.50"), QStringLiteral("1200.50"),
                               QStringLiteral("800.00")};
        for (int i = 0; i < 3; ++i) {
            const QVariantMap& r = contract[i];
            QCOMPARE(r["sn"].toInt(), i + 1);
            QCOMPARE(r["firmname"].toString(), names[i]);
            QCOMPARE(r["fee"].toString(), fees[i]);
            QCOMPARE(r["status"].toString(), QStringLiteral("Active"));
            QCOMPARE(r["regno"].toString(), kPan);
            QCOMPARE(r["remarks"].toString(), kRemarks);
            QCOMPARE(r["dda"].toString(), kDda);
            QCOMPARE(r["ac_code"].toInt(), 1);
        }
        // The site row holds the choices as ids: staff 2 is Gita Sharma, dis_id 2 is Lalitpur,
        // area 2 is Out of Valley, program type 2 with version 3 is HOSPITAL H1, and compile type
        // 2 is ACCESS. grpid 1 stands for no group, since none was chosen, and dos2visual 1 is the
        // ticked box. Remarks stay empty on the site and go to the contract rows.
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
        // Values are compared as strings, so 12.5 and 2 match whatever numeric types the driver
        // returns.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(site[0][it.key()].toString() == it.value().toString(),
                     qPrintable(it.key() + QStringLiteral(": ") + site[0][it.key()].toString()));
        QCOMPARE(f.value(QStringLiteral("select particular from ac_code where ac_code=1")),
                 QVariant(kName));
        // The pending table is empty once its rows are saved.
        QCOMPARE(count(f, "tclient5_0"), 0);

        // Edit: the shown row and the site change, nothing else.
        f.prompter.shown.clear();
        trigger(screen, "Edit");
        QCOMPARE(screen.mode(), Mode::Edit);
        edit(screen, "txtaddress")->setText(QStringLiteral("New Road"));
        edit(screen, "txtannualfee")->setText(QStringLiteral("30000"));
        save(f, screen);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 1"));
        // Only the row on screen, sn 1, takes the new fee of 30000.00; the rows added as pending
        // keep 1200.50 and 800.00.
        QCOMPARE(f.value(QStringLiteral(
                             "select string_agg(annualfee::text, ',' order by sn) from client"))
                     .toString(),
                 QStringLiteral("30000.00,1200.50,800.00"));
        QCOMPARE(f.value(QStringLiteral("select address from clientinfo where id=1")).toString(),
                 QStringLiteral("New Road"));
        // Editing creates no second account.
        QCOMPARE(count(f, "ac_code"), 1);

        // Reopened on the second row by an opener's preset: no search dialog, the row and its
        // site loaded.
        TClientInfo_frm again(f.session, f.prompter);
        again.SN1 = 2;
        again.show();
        // The district search from typeNewClient is still the only dialog recorded, so opening
        // with SN1 set showed no search.
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TDistrictSeek_frm")});
        QCOMPARE(edit(again, "txtsn")->text(), QStringLiteral("2"));
        QCOMPARE(edit(again, "txtclientname")->text(), kBranch);
        QCOMPARE(edit(again, "txtannualfee")->text(), QStringLiteral("1200.50"));
        QCOMPARE(edit(again, "txtaddress")->text(), QStringLiteral("New Road"));
        QCOMPARE(edit(again, "txtdistrict")->text(), QStringLiteral("Lalitpur"));
        QCOMPARE(combo(again, "cbostaff")->currentText(), QStringLiteral("Gita Sharma"));
        QCOMPARE(combo(again, "cboProgram_type")->currentText(), QStringLiteral("HOSPITAL"));
        QCOMPARE(combo(again, "cboVersion")->currentText(), QStringLiteral("H1"));
        QCOMPARE(combo(again, "cboCompile")->currentText(), QStringLiteral("ACCESS"));
        QCOMPARE(combo(again, "cboarea")->currentText(), QStringLiteral("Out of Valley"));
        QCOMPARE(combo(again, "cboClientType")->currentText(), QStringLiteral("2 Visit"));
        QCOMPARE(edit(again, "txtac_code")->text(), QStringLiteral("1"));
        QCOMPARE(edit(again, "txtdate")->text(), ClientFixture::kToday);
        // All three of client 1's rows are listed beside the reopened row.
        QCOMPARE(child<DataGrid>(again, "DBGrid3")->model()->rowCount(), 3);
        QVERIFY(edit(again, "txtclientname")->isReadOnly());
    }

    // The billing period is saved with the contract row (the rows typed before the save take
    // the new client's), changed by an edit of the row shown and shown again on reopening.
    void billingPeriod() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        QCOMPARE(combo(screen, "cbobillperiod")->currentText(), QStringLiteral("Yearly"));
        choose(combo(screen, "cbobillperiod"), QStringLiteral("Quarterly"));
        addPendingRow(screen, kBranch, QStringLiteral("1200"));
        save(f, screen);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 1"));
        // The period is stored as a number: 3 for Quarterly, and 1 for Monthly as the edit shows.
        // The pending row took the main row's period, hence 3,3.
        QCOMPARE(f.value(QStringLiteral(
                             "select string_agg(billperiod::text, ',' order by sn) from client"))
                     .toString(),
                 QStringLiteral("3,3"));
        // The period list stays disabled in Browse until Edit.
        QVERIFY(!combo(screen, "cbobillperiod")->isEnabled());

        trigger(screen, "Edit");
        choose(combo(screen, "cbobillperiod"), QStringLiteral("Monthly"));
        save(f, screen);
        // Only the row on screen, sn 1, changed to Monthly (1); the branch row keeps 3.
        QCOMPARE(f.value(QStringLiteral(
                             "select string_agg(billperiod::text, ',' order by sn) from client"))
                     .toString(),
                 QStringLiteral("1,3"));

        // Each row is reopened in a screen of its own and shows its stored period.
        for (const auto& [sn, shown] : {std::pair{1, "Monthly"}, std::pair{2, "Quarterly"}}) {
            TClientInfo_frm again(f.session, f.prompter);
            again.SN1 = sn;
            again.show();
            QCOMPARE(combo(again, "cbobillperiod")->currentText(), QLatin1String(shown));
        }
    }

    void screenshot() {
        // Runs only when the environment names a folder. The image shows a filled-in new client
        // with Quarterly billing, not yet saved.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        typeNewClient(f, screen);
        choose(combo(screen, "cbobillperiod"), QStringLiteral("Quarterly"));
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("client-record.png"))));
    }

    // A failed save is told in the user's words with what became of it; the server's own
    // text goes to the log only. The screen stays in its mode for another try.
    void failedSaveIsReported() {
        ClientFixture f;
        // A NOT VALID check leaves existing rows alone but applies to every new one; the new site
        // gets id 1, which fails id < 0, so the database refuses the save.
        f.exec(QStringLiteral("alter table clientinfo add constraint no_new_sites check (id < 0) "
                              "not valid"));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        save(f, screen);
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("information"));
        // The message gives the kind of refusal and what became of the save. An empty client table
        // confirms that no contract row was left behind either.
        QCOMPARE(f.prompter.last(), QStringLiteral("The client's save did not finish.\r"
                                                   "The database refused a value outside its "
                                                   "allowed range.\r"
                                                   "Nothing was saved."));
        QCOMPARE(count(f, "client"), 0);
        // The screen stays in Insert with Save enabled, so the same record can be saved again.
        QCOMPARE(screen.mode(), Mode::Insert);
        QVERIFY(saveButton(screen)->isEnabled());
    }

    // A refusal is shown with its message, its field takes the focus (without opening the
    // field's search), and nothing is written.
    void refusalFocusesItsField_data() {
        // Each row changes one field of an otherwise valid new client, and names the field that
        // should take focus and the exact message.
        QTest::addColumn<ScreenChange>("change");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("box cleared, no account")
            << ScreenChange([](QWidget& s) { QTest::mouseClick(autoAccount(s), Qt::LeftButton); })
            << "txtac_code"
            << "*Account: choose the client's ledger account, or tick Auto Create Account Code.";
        // No month 13 exists, so the date cannot be formed.
        QTest::newRow("start date not a day") << ScreenChange([](QWidget& s) {
            edit(s, "txtdate")->setText(QStringLiteral("2080/13/40"));
        }) << "txtdate"
                                              << "Start Date: not a day of the calendar.";
        QTest::newRow("NUL in the name")
            << ScreenChange([](QWidget& s) {
                   // PostgreSQL text values cannot hold a NUL character, so the screen refuses the
                   // name before writing anything.
                   edit(s, "txtclientname")->setText(QStringLiteral("CITY") + QChar(0));
               })
            << "txtclientname"
            << "Client Name: remove the control character (it cannot be stored).";
    }
    void refusalFocusesItsField() {
        QFETCH(ScreenChange, change);
        QFETCH(QString, field);
        QFETCH(QString, message);
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        change(screen);
        // Prompts from the typing are dropped so that only the save's output remains: one refusal
        // with no confirmation before it, which leaves the queued Yes unused.
        f.prompter.shown.clear();
        save(f, screen);
        QCOMPARE(f.prompter.texts(), QStringList{message});
        QCOMPARE(screen.focusWidget(), child<QWidget>(screen, field.toLatin1().constData()));
        // Only the district search from typeNewClient is recorded, so moving focus to the refused
        // field opened no search.
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TDistrictSeek_frm")});
        QCOMPARE(count(f, "client"), 0);
        // No account was created either, although the Auto Create box was ticked in the cases
        // other than the first.
        QCOMPARE(count(f, "ac_code"), 0);
        QCOMPARE(screen.mode(), Mode::Insert);
    }

    // Amount fields keep what they had when handed something that is no amount of 0 or more
    // within the column, however it comes, and say so.
    void amountFieldsRefuse_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("message");
        // The limit in the message is 9,999,999,999.99. The milage case, 10000000000, is one cent
        // over it, and the other cases are negative or not numbers.
        QTest::newRow("annual fee, -5 pasted")
            << "txtannualfee"
            << "-5" << true
            << "Annual Fee: enter an amount of 0 or more, at most 9,999,999,999.99.";
        QTest::newRow("program rate, letters pasted")
            << "txtrate"
            << "12a" << true
            << "Program Rate: enter an amount of 0 or more, at most 9,999,999,999.99.";
        QTest::newRow("milage, too large set")
            << "txtmilage"
            << "10000000000" << false
            << "Milage: enter an amount of 0 or more, at most 9,999,999,999.99.";
        QTest::newRow("sub firm fee, -1 set")
            << "txtannualfee1"
            << "-1" << false
            << "Sub Firm Fee: enter an amount of 0 or more, at most 9,999,999,999.99.";
    }
    void amountFieldsRefuse() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, paste);
        QFETCH(QString, message);
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        trigger(screen, "New");
        QLineEdit* amount = edit(screen, field.toLatin1().constData());
        // A valid amount goes in first, so a refusal shows as the field keeping 250.00.
        amount->setText(QStringLiteral("250.00"));
        // Pasting replaces the selected text through the clipboard, as a user would; setText is
        // the path taken by code, and both must be refused.
        if (paste) {
            QApplication::clipboard()->setText(text);
            amount->selectAll();
            amount->paste();
        } else {
            amount->setText(text);
        }
        QCOMPARE(amount->text(), QStringLiteral("250.00"));
        // Exactly one warning appears, though the field was changed twice, because the valid
        // 250.00 raised none.
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("warning"));
        QCOMPARE(f.prompter.last(), message);
    }

    // Rows typed for a client that was abandoned are not saved with the next one.
    void abandonedRowsStayBehind() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        trigger(screen, "New");
        // A first new client gets a pending row. typeNewClient then triggers New again, which
        // abandons that client.
        edit(screen, "txtclientname")->setText(QStringLiteral("ABANDONED CLIENT"));
        addPendingRow(screen, QStringLiteral("ABANDONED BRANCH"), QStringLiteral("100"));
        typeNewClient(f, screen);
        // The second New left the list of rows empty.
        QCOMPARE(child<DataGrid>(screen, "DBGrid3")->model()->rowCount(), 0);
        save(f, screen);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 1"));
        // Only the second client's main row was saved.
        QCOMPARE(f.value(QStringLiteral("select string_agg(firmname, ',') from client")).toString(),
                 kName);
    }

    // An account chosen for the new client is used as it is; the box makes a new one.
    void accountOfANewClient_data() {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<int>("acCode");
        QTest::addColumn<int>("accounts");
        // Picking the existing account 500 leaves one account in the table. Leaving the box ticked
        // creates a second one, 501, one past 500.
        QTest::newRow("picked") << true << 500 << 1;
        QTest::newRow("box ticked") << false << 501 << 2;
    }
    void accountOfANewClient() {
        QFETCH(bool, pick);
        QFETCH(int, acCode);
        QFETCH(int, accounts);
        ClientFixture f;
        f.exec(QStringLiteral("insert into ac_code (ac_code, particular, firm, gr_code, sb_code) "
                              "values (500, 'Existing Account', 0, 101, 102)"));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        // The Auto Create box starts ticked for a new client.
        QVERIFY(autoAccount(screen)->isChecked());
        if (pick) {
            // The account search is answered by typing "existing" and accepting, which picks
            // account 500. The pick fills the account name and unticks the box.
            f.answer = [](QDialog& d) {
                QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("Edit1")),
                                 QStringLiteral("existing"));
                d.accept();
                return int(QDialog::Accepted);
            };
            enter(screen, edit(screen, "txtac_code"));
            QCOMPARE(edit(screen, "txtparticular")->text(), QStringLiteral("Existing Account"));
            QVERIFY(!autoAccount(screen)->isChecked());
        }
        save(f, screen);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 1"));
        QCOMPARE(f.value(QStringLiteral("select ac_code from client")).toInt(), acCode);
        QCOMPARE(count(f, "ac_code"), accounts);
    }

    // Save after Edit and Add Firm keeps the rows added one by one and saves the record.
    void addFirmThenSave() {
        ClientFixture f;
        // Client 4 has a single row, sn 9, tied to account 77 with PAN 123, and its start date
        // differs from the session's.
        f.exec(QStringLiteral(R"(
            insert into clientinfo (id, staff, sector, platform_id, program_type_id,
                                    program_version_id, compile_type_id, category, grpid,
                                    clienttype, address)
                values (4, 1, 2, 1, 1, 1, 1, 'A', 1, '1 Annual', 'Old Address');
            insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code, regno)
                values (9, 4, 'Main Row', 100, 'Active', '2024-01-01', 1, 77, '123');
            insert into ac_code (ac_code, particular) values (77, 'Main Row');
        )"));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.SN1 = 9;
        screen.show();
        trigger(screen, "Edit");
        edit(screen, "txtaddress")->setText(QStringLiteral("New Address"));
        // Add Firm is triggered while the edited address is still unsaved.
        trigger(screen, "AddFirm");
        QCOMPARE(screen.mode(), Mode::AddFirm);
        addPendingRow(screen, QStringLiteral("THIRD'S"), QStringLiteral("500"));
        // In AddFirm mode, a typed row is written at once, before Save, so client 4 already has 2
        // rows.
        QCOMPARE(f.value(QStringLiteral("select count(*) from client where id=4")).toInt(), 2);
        QCOMPARE(child<DataGrid>(screen, "DBGrid3")->model()->rowCount(), 2);
        save(f, screen);
        QCOMPARE(f.prompter.last(), QStringLiteral("Client Id: 4"));
        QCOMPARE(f.value(QStringLiteral("select address from clientinfo where id=4")).toString(),
                 QStringLiteral("New Address"));
        const auto added =
            rows(QStringLiteral("select sn, ac_code, status, annualfee::text as fee, ddate, "
                                "regno from client where firmname='THIRD''S'"));
        QCOMPARE(added.size(), 1);
        // The added row took the next serial (10), the client's account 77, Active status, the
        // session's date and no PAN, whereas the pending rows of a new client copy the main row's
        // PAN.
        QCOMPARE(added[0]["sn"].toInt(), 10);
        QCOMPARE(added[0]["ac_code"].toInt(), 77);
        QCOMPARE(added[0]["status"].toString(), QStringLiteral("Active"));
        QCOMPARE(added[0]["fee"].toString(), QStringLiteral("500.00"));
        QCOMPARE(added[0]["ddate"].toDate(), QDate(2024, 4, 11));
        QCOMPARE(added[0]["regno"].toString(), QString());
    }

    // A client still owing may not be deactivated; one owing nothing may.
    void deactivation_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("refused");
        // An invoice of 100 with 99.99 paid leaves 0.01 due, and that is enough to block
        // deactivation; paying 100 leaves 0.00.
        QTest::newRow("due 0.01") << "99.99" << true;
        QTest::newRow("settled") << "100" << false;
    }
    void deactivation() {
        QFETCH(QString, paid);
        QFETCH(bool, refused);
        ClientFixture f;
        // %1 is replaced by arg with the paid amount of the data row.
        f.exec(QStringLiteral(R"(
            insert into clientinfo (id, staff, sector, platform_id, program_type_id,
                                    program_version_id, compile_type_id, category, grpid, clienttype)
                values (4, 1, 2, 1, 1, 1, 1, 'A', 1, '1 Annual');
            insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code)
                values (9, 4, 'Main Row', 100, 'Active', '2024-01-01', 1, 77);
            insert into ac_code (ac_code, particular) values (77, 'Main Row');
            insert into invoice (inv_no, id, sn, amount, paid, ddate)
                values ('AAIN0000001', 4, 9, 100, %1, '2024-04-01');
        )")
                   .arg(paid));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.SN1 = 9;
        screen.show();
        QCOMPARE(child<QLabel>(screen, "lbl_due")->text(),
                 refused ? QStringLiteral("Due: 0.01") : QStringLiteral("Due: 0.00"));
        trigger(screen, "Edit");
        choose(combo(screen, "cboStatus"), QStringLiteral("Deactive"));
        save(f, screen);
        // The first prompt is either the refusal or the usual confirmation, which the queued Yes
        // answers.
        QCOMPARE(f.prompter.texts().first(), refused ? QStringLiteral("Please Due Clear")
                                                     : QStringLiteral("All Information Correct"));
        QCOMPARE(f.value(QStringLiteral("select status from client")).toString(),
                 refused ? QStringLiteral("Active") : QStringLiteral("Deactive"));
    }

    // Head-office clients need a 10-digit mobile number, or the user's word.
    void headOfficeMobile() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        typeNewClient(f, screen);
        // The HO sector brings in the mobile check, and nine digits fail it.
        choose(combo(screen, "cbosector"), QStringLiteral("HO"));
        edit(screen, "txtmobile")->setText(QStringLiteral("984100000"));
        // Answering No to the question stops the save, so nothing is written.
        save(f, screen, Prompter::Answer::No);
        QCOMPARE(f.prompter.texts(),
                 QStringList{QStringLiteral(
                     "Mobile No. Not Found, Please confirm\rDo You Want to Continue..")});
        QCOMPARE(count(f, "client"), 0);
    }
};

ORV_TEST(ClientRecord)
#include "tst_ClientRecord.moc"
