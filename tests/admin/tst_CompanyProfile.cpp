/*
 * Tests of orv::CompanyProfile, orv::IrdSetup and the TConfigurationSetup_frm screen, which is
 * driven through its widgets found by object name. The helpers in the anonymous namespace read
 * config items and firm rows back with plain SQL, and goodProfile gives a profile that validates,
 * so each refusal test changes only one thing. The screen tests answer prompts through
 * ScriptedPrompter's queues and run modal dialogs in-line with setModalDriver; the menu test goes
 * through ShellHarness, reading results on its check connection. Each test builds its own
 * database.
 */
#include "../shell/ShellHarness.h"
#include "AdminScreens.h"
#include "CompanyProfile.h"
#include "ConfigurationSetup_frm.h"
#include "Controls.h"
#include "DataGrid.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QTemporaryDir>

using orv::test::child;
using orv::test::combo;
using orv::test::edit;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// Runs sql with no bound values and returns orv::scalar's result for it.
QVariant value(const QSqlDatabase& db, const QString& sql) {
    return orv::scalar(sql, {}, db);
}

// The item name is pasted into the SQL text, so only literal names without quotes fit.
QString item(const QSqlDatabase& db, const char* name) {
    return value(
               db,
               QStringLiteral("select value from config where item='%1'").arg(QLatin1String(name)))
        .toString();
}

// firmname|active|RegNo|shortfirm|store|ac_code|firm_pan of one firm.
QString firm(const QSqlDatabase& db, int n) {
    // concat_ws skips null arguments, so coalesce keeps firm_pan's place: a company without a PAN
    // yields a string ending in '|'.
    return value(db, QStringLiteral("select concat_ws('|', firmname, active, RegNo, shortfirm, "
                                    "store, ac_code, coalesce(firm_pan, '')) from firms where "
                                    "firm=%1")
                         .arg(n))
        .toString();
}

// A profile that passes every check, as the demo house fills it in.
orv::CompanyProfile goodProfile(const QSqlDatabase& db) {
    // Starts from what the test database holds and fills in PAN 1, telephone and mobile, the
    // fields the refusal checks require.
    orv::CompanyProfile p = orv::CompanyProfile::read(db);
    p.firms[0].pan = QStringLiteral("609312874");
    p.telephone = QStringLiteral("01-4412345");
    p.mobile = QStringLiteral("9801234567");
    p.dos2visual = QStringLiteral("NO");
    // With bulkEditable set, post also writes the Bulk System store flag and count (see
    // bulkSystemIsUserOnes).
    p.bulkEditable = true;
    return p;
}

} // namespace

class CompanyProfile : public QObject {
    Q_OBJECT

private slots:
    // The checks come in the order the user corrects them, with the screen's own words.
    void refusals_data() {
        // change picks the single edit made to the good profile; an empty message means only the
        // field is compared.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("PAN 1 empty") << "pan1"
                                     << "PAN 1 Empty"
                                     << "txtpan1";
        QTest::newRow("company 2 in use without a name") << "firm2"
                                                         << "Firm2 Empty"
                                                         << "txtfiRm2";
        QTest::newRow("company 3 in use without a name") << "firm3"
                                                         << "Firm3 Empty"
                                                         << "txtfirm3";
        QTest::newRow("no telephone") << "tel"
                                      << "Telehone No. Empty"
                                      << "txttel";
        QTest::newRow("no mobile") << "mobile"
                                   << "Mobile No. Empty"
                                   << "txtmobile";
        // No message is checked for the control character, only the field.
        QTest::newRow("a control character") << "venue"
                                             << ""
                                             << "txtvenue";
        QTest::newRow("a PAN of 8 characters") << "pan8"
                                               << "PAN 1: 9 characters, or leave it empty."
                                               << "txtpan1";
        QTest::newRow("a count that is no number")
            << "count"
            << "Bulk System 4: a whole number, or leave it empty."
            << "txtcnt4";
    }
    void refusals() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestDb db;
        orv::CompanyProfile p = goodProfile(db.db());
        // The unchanged profile must pass, so the refusal below comes from the one change alone.
        QVERIFY(p.validate().isEmpty());
        if (change == QLatin1String("pan1"))
            p.firms[0].pan = QStringLiteral("  ");
        else if (change == QLatin1String("firm2"))
            p.firms[1] = {{}, {}, {}, {}, true, false, {}};
        else if (change == QLatin1String("firm3"))
            p.firms[2] = {{}, {}, {}, {}, true, false, {}};
        else if (change == QLatin1String("tel"))
            p.telephone.clear();
        else if (change == QLatin1String("mobile"))
            p.mobile.clear();
        else if (change == QLatin1String("pan8"))
            p.firms[0].pan = QStringLiteral("12345678");
        else if (change == QLatin1String("count"))
            p.firms[3].count = QStringLiteral("x");
        else
            p.venue = QStringLiteral("Hall\x01");
        const orv::Refusals r = p.validate();
        QVERIFY(!r.isEmpty());
        // The first refusal must name the expected field, so the order of the checks is what this
        // test pins down.
        QCOMPARE(r.first().field, field);
        if (!message.isEmpty())
            QCOMPARE(r.first().message, message);
    }

    // A company out of use becomes "PROVISION n"; DOS2VISUAL is added once and a later save
    // leaves it; the items and the companies' texts are kept as typed.
    void savesCompaniesAndItems() {
        TestDb db;
        orv::CompanyProfile p = goodProfile(db.db());
        // Company 1's name is stored without its outer blanks, both in its row and in COMPANY1,
        // while company 2's short name " HIMA " keeps them.
        p.firms[0].name = QStringLiteral(" Himal Pharma Soft ");
        p.firms[0].pan = QStringLiteral("609312874");
        p.firms[1] = {QStringLiteral("Himal Hardware"),
                      QStringLiteral(" HIMA "),
                      QStringLiteral("44/070"),
                      QString(),
                      true,
                      true,
                      QStringLiteral("7")};
        // Company 3 is out of use, so its typed texts are dropped: it becomes "PROVISION 3" with
        // an empty registration, short name and PAN, store off and count 0.
        p.firms[2] = {QStringLiteral("Old Name"),
                      QStringLiteral("OLD"),
                      QStringLiteral("9"),
                      QStringLiteral("123456789"),
                      false,
                      true,
                      QStringLiteral("3")};
        // Company 4's PAN is typed, yet the row below shows none.
        p.firms[3] = {QStringLiteral("Branch Four"),
                      QStringLiteral("BR4"),
                      QStringLiteral("R4"),
                      QStringLiteral("987654321"),
                      true,
                      false,
                      QStringLiteral("4")};
        p.venue = QStringLiteral(" Putalisadak ");
        p.dos2visual = QStringLiteral("YES");
        QVERIFY(p.validate().isEmpty());
        p.post(db.db());
        // The registration 1207/066/067, short name OSPL and store 0 come from the test data that
        // read loaded.
        QCOMPARE(firm(db.db(), 1),
                 QStringLiteral("Himal Pharma Soft|1|1207/066/067|OSPL|0|0|609312874"));
        QCOMPARE(firm(db.db(), 2), QStringLiteral("Himal Hardware|1|44/070| HIMA |1|7|"));
        QCOMPARE(firm(db.db(), 3), QStringLiteral("PROVISION 3|0|||0|0|"));
        // Companies 4 to 10 carry no PAN.
        QCOMPARE(firm(db.db(), 4), QStringLiteral("Branch Four|1|R4|BR4|0|4|"));
        // Company 10, not set up here, also reads as PROVISION 10.
        QCOMPARE(firm(db.db(), 10), QStringLiteral("PROVISION 10|0|||0|0|"));
        QCOMPARE(item(db.db(), "COMPANY1"), QStringLiteral("Himal Pharma Soft"));
        QCOMPARE(item(db.db(), "VENUE"), QStringLiteral(" Putalisadak "));
        QCOMPARE(orv::CompanyProfile::read(db.db()).venue, QStringLiteral(" Putalisadak "));
        QCOMPARE(item(db.db(), "TELEPHONE1"), QStringLiteral("01-4412345"));
        QCOMPARE(item(db.db(), "DOS2VISUAL"), QStringLiteral("YES"));

        // A second save with NO leaves DOS2VISUAL at YES and does not add a second row for it.
        p.dos2visual = QStringLiteral("NO");
        p.post(db.db());
        QCOMPARE(item(db.db(), "DOS2VISUAL"), QStringLiteral("YES"));
        // The second save keeps company 1's PAN.
        QVERIFY(firm(db.db(), 1).endsWith(QStringLiteral("|609312874")));
        QCOMPARE(value(db.db(), QStringLiteral("select count(*) from config where "
                                               "item='DOS2VISUAL'"))
                     .toInt(),
                 1);
    }

    // Only user 1 changes the "Bulk System" boxes; for anyone else the stored ones stay.
    void bulkSystemIsUserOnes() {
        TestDb db;
        // Company 1 is given store=1 and count 12 first, so a save that may not change them can be
        // told apart from one that does.
        orv::execScript(db.db(), QStringLiteral("update firms set store=1, ac_code=12 where "
                                                "firm=1"));
        orv::CompanyProfile p = goodProfile(db.db());
        p.firms[0].store = false;
        p.firms[0].count = QStringLiteral("99");
        p.bulkEditable = false;
        p.post(db.db());
        // With bulkEditable off, the stored |1|12| stays even though the profile holds store off
        // and count 99.
        QVERIFY(firm(db.db(), 1).contains(QStringLiteral("|1|12|")));
        p.bulkEditable = true;
        p.post(db.db());
        QVERIFY(firm(db.db(), 1).contains(QStringLiteral("|0|99|")));
    }

    // A failure on the last company takes back the items and the companies before it.
    void failureKeepsNothing() {
        TestDb db;
        // The trigger raises an exception on any insert or update of company 10, so post fails
        // after the items and companies 1 to 9 have been written.
        orv::execScript(db.db(),
                        QStringLiteral("create function refuse_ten() returns trigger language "
                                       "plpgsql as $$ begin if new.firm = 10 then raise exception "
                                       "'no'; end if; return new; end $$;"
                                       "create trigger refuse_ten before insert or update on firms "
                                       "for each row execute function refuse_ten();"));
        const QString before = firm(db.db(), 1);
        orv::CompanyProfile p = goodProfile(db.db());
        p.firms[0].name = QStringLiteral("Renamed");
        // post must throw DbError, and every write before the failure must be taken back: company
        // 1's row, COMPANY1 and TELEPHONE1 all keep their earlier values.
        QVERIFY_THROWS_EXCEPTION(orv::DbError, p.post(db.db()));
        QCOMPARE(firm(db.db(), 1), before);
        QCOMPARE(item(db.db(), "COMPANY1"), QStringLiteral("Orvante Solutions Pvt. Ltd."));
        // goodProfile set a telephone, but TELEPHONE1 still holds its value from the test data.
        QCOMPARE(item(db.db(), "TELEPHONE1"), QString());
    }

    // The IRD items are written together, the password as typed; an item the database lacks
    // is added rather than dropped.
    void irdSetup() {
        TestDb db;
        // Deleting IRD_CBMS_URL first makes post add that row rather than update it.
        orv::execScript(db.db(), QStringLiteral("delete from config where item='IRD_CBMS_URL'"));
        orv::IrdSetup s;
        s.sync = QStringLiteral("YES");
        s.username = QStringLiteral("himal");
        s.password = QStringLiteral(" se cret ");
        // The URL's blanks survive the round trip, like the password's.
        s.url = QStringLiteral(" http://localhost:8080/ ");
        s.cbmsUrl = QStringLiteral("https://cbms.example/api");
        s.startDate = QStringLiteral("2083/04/01");
        QVERIFY(s.validate().isEmpty());
        s.post(db.db());
        const orv::IrdSetup back = orv::IrdSetup::read(db.db());
        QCOMPARE(back.sync, s.sync);
        QCOMPARE(back.password, s.password);
        QCOMPARE(back.url, s.url);
        QCOMPARE(back.cbmsUrl, s.cbmsUrl);
        QCOMPARE(back.startDate, s.startDate);
    }

    // From the menu as user 1: the names are locked until the master password; the short
    // name and backup name follow company 1's new name; the main menu shows it on return.
    void companySetupFromTheMenu() {
        orv::test::ShellHarness h;
        orv::registerAdminScreens(*h.startup, h.prompter);
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        // MASTER is stored from "KEYMASTER" with the workstation's database key, while the dialog
        // below is typed "keymaster" in lower case; the test expects that to unlock.
        orv::SqlQuery(h.check)
            .prepare(QStringLiteral("update config set value=:pw where item='MASTER'"))
            .bind(QStringLiteral(":pw"),
                  orv::storedpassword(QStringLiteral("KEYMASTER"),
                                      h.workstation->settings().databaseKey()))
            .exec();
        // Telephone and mobile are filled in so that the screen's OK passes its checks.
        h.exec(QStringLiteral("update config set value='01-4412345' where item='TELEPHONE1';"
                              "update config set value='9801234567' where item='MOBILE'"));
        int opened = 0;
        QStringList seen;
        // Every modal dialog runs through this driver: the master-password dialog gets the
        // password and Return, and any other dialog is taken to be the setup screen, counted in
        // opened.
        orv::setModalDriver([&](QDialog& d) -> int {
            if (d.objectName() == QLatin1String("TMasterPw_frm")) {
                d.show();
                auto* pw = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
                QTest::keyClicks(pw, QStringLiteral("keymaster"));
                QTest::keyClick(pw, Qt::Key_Return);
                return d.result();
            }
            ++opened;
            d.show();
            QLineEdit* name1 = edit(d, "txtfirm1");
            // A bool argument prints as 1 or 0, so each state reads, for example, "bulk 1 name
            // locked box2 0".
            const auto state = [&] {
                return QStringLiteral("bulk %1 name %2 box2 %3")
                    .arg(child<QGroupBox>(d, "grpbulk1")->isEnabled())
                    .arg(name1->isReadOnly() ? QStringLiteral("locked") : QStringLiteral("open"))
                    .arg(child<QCheckBox>(d, "chkfirm2")->isEnabled());
            };
            seen << state();
            // The action opens the master-password dialog, which this same driver answers from
            // inside the open setup screen.
            orv::test::trigger(d, "ChangeFirmName");
            seen << state();
            name1->selectAll();
            QTest::keyClicks(name1, QStringLiteral("Everest Pharma"));
            // Typing "Everest Pharma" fills the short name with its first four letters, "Ever",
            // and the backup name with "BK-" plus its first six, "BK-Everes-".
            seen << edit(d, "txtshort1")->text() << edit(d, "txtbackup")->text();
            // The Yes answers the confirmation shown on OK, captioned "Change Company Setup".
            h.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
            QTest::mouseClick(child<QPushButton>(d, "btnok"), Qt::LeftButton);
            return d.result();
        });
        h.startup->mainMenu.item(QStringLiteral("_50"))->trigger();
        QCOMPARE(opened, 1);
        // User 1 sees the bulk group enabled from the start; before unlocking, company 1's name is
        // locked and company 2's box is disabled, and after unlocking both are open.
        QCOMPARE(seen, (QStringList{QStringLiteral("bulk 1 name locked box2 0"),
                                    QStringLiteral("bulk 1 name open box2 1"),
                                    QStringLiteral("Ever"), QStringLiteral("BK-Everes-")}));
        QCOMPARE(h.prompter.shown.last().caption, QStringLiteral("Change Company Setup"));
        QCOMPARE(firm(h.check, 1).section(QLatin1Char('|'), 0, 0),
                 QStringLiteral("Everest Pharma"));
        QCOMPARE(item(h.check, "BACKUP"), QStringLiteral("BK-Everes-"));
        // After the screen closes, the main menu's title follows company 1's new name.
        QCOMPARE(h.startup->mainMenu.windowTitle(), QStringLiteral("Everest Pharma"));
    }

    // Another user sees the Bulk System boxes disabled; "Change Firm Name" with a wrong
    // master password unlocks nothing.
    void otherUsersAndAWrongMasterPassword() {
        TestDb db;
        ScriptedPrompter prompter;
        orv::Session session;
        // Any user other than 1 gets the Bulk System groups disabled.
        session.gUserId = 2;
        orv::TConfigurationSetup_frm screen(session, prompter, 7, QString());
        QVERIFY(screen.load());
        QVERIFY(!child<QGroupBox>(screen, "grpbulk1")->isEnabled());
        QVERIFY(!child<QGroupBox>(screen, "grpbulk2")->isEnabled());
        orv::setModalDriver([](QDialog& d) {
            d.show();
            auto* pw = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
            QTest::keyClicks(pw, QStringLiteral("guess"));
            QTest::keyClick(pw, Qt::Key_Return);
            return d.result();
        });
        orv::test::trigger(screen, "ChangeFirmName");
        // The driver is cleared so that no later dialog is answered with the wrong password.
        orv::setModalDriver({});
        // After a wrong master password, company 1's name stays locked and company 2's box stays
        // disabled.
        QVERIFY(edit(screen, "txtfirm1")->isReadOnly());
        QVERIFY(!child<QCheckBox>(screen, "chkfirm2")->isEnabled());
    }

    // The editor changes an item only on Yes, and so does the session's printer; password
    // items never show in the clear, neither in the editor nor in the list.
    void configurationEditor() {
        TestDb db;
        // SMSPASSWORD is given a value so the list can be checked for not showing it.
        orv::execScript(db.db(), QStringLiteral("update config set value='tok-123' where "
                                                "item='SMSPASSWORD'"));
        ScriptedPrompter prompter;
        orv::Session session;
        session.gUserId = 1;
        session.gPrinters = QStringLiteral("EPSON");
        orv::TConfigurationSetup_frm screen(session, prompter, 7, QString());
        QVERIFY(screen.load());
        QComboBox* items = combo(screen, "cboitem");
        QLineEdit* valueBox = edit(screen, "txtvalue");
        items->setCurrentIndex(items->findText(QStringLiteral("PRINTERS")));
        valueBox->setText(QStringLiteral(" HP LaserJet "));
        // With No, neither the session's printer nor the PRINTERS item changes.
        prompter.answers.enqueue(orv::Prompter::Answer::No);
        QTest::mouseClick(child<QPushButton>(screen, "btnupdate"), Qt::LeftButton);
        QCOMPARE(session.gPrinters, QStringLiteral("EPSON"));
        QCOMPARE(item(db.db(), "PRINTERS"), QString());
        prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        QTest::mouseClick(child<QPushButton>(screen, "btnupdate"), Qt::LeftButton);
        QCOMPARE(prompter.shown.last().caption, QStringLiteral("Update Value"));
        // With Yes, the value is stored as typed, blanks included, and the session's printer takes
        // it at once.
        QCOMPARE(session.gPrinters, QStringLiteral(" HP LaserJet "));
        QCOMPARE(item(db.db(), "PRINTERS"), QStringLiteral(" HP LaserJet "));

        items->setCurrentIndex(items->findText(QStringLiteral("SMSPASSWORD")));
        // Choosing a password item switches the value box to password echo.
        QCOMPARE(valueBox->echoMode(), QLineEdit::Password);
        QLineEdit* search = edit(screen, "txtsearch");
        // The search narrows the list to SMSPASSWORD alone, and its third column must not show the
        // stored token.
        QTest::keyClicks(search, QStringLiteral("smspass"));
        auto* grid = child<orv::DataGrid>(screen, "DBGrid1");
        QCOMPARE(grid->model()->rowCount(), 1);
        QVERIFY(!grid->model()->index(0, 2).data().toString().contains(QStringLiteral("tok")));
    }

    // The list's editor lies over the value cell, moves with Up and Down, and Enter saves
    // the text as typed after Yes and returns to the same item.
    void configurationListEditor() {
        TestDb db;
        ScriptedPrompter prompter;
        orv::Session session;
        session.gUserId = 1;
        orv::TConfigurationSetup_frm screen(session, prompter, 7, QString());
        QVERIFY(screen.load());
        screen.show();
        // A display without a window manager never activates a window by itself.
        QApplication::setActiveWindow(&screen);
        // Page index 3 is brought forward so that the list and its editor can become visible.
        child<QTabWidget>(screen, "PageControl1")->setCurrentIndex(3);
        QTest::keyClicks(edit(screen, "txtsearch"), QStringLiteral("percent"));
        auto* grid = child<orv::DataGrid>(screen, "DBGrid1");
        QCOMPARE(grid->model()->rowCount(), 2); // VAT, TDS
        // Focusing the list lays the txtnew_value editor over the current value cell, here VAT's
        // 13; Down moves it to TDS's 1.5.
        grid->setFocus(Qt::TabFocusReason);
        QLineEdit* editor = edit(screen, "txtnew_value");
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("13"));
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(editor->text(), QStringLiteral("1.5"));
        editor->setText(QStringLiteral(" 2 "));
        prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        // Return with Yes stores " 2 " as typed, hides the editor and leaves the list on the same
        // row, now showing the new value.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(item(db.db(), "TDS"), QStringLiteral(" 2 "));
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral(" 2 "));
    }

    // The theme is stored and applied at once; the backup setup keeps the five items as
    // typed, adding one the database lacks.
    void themeAndBackupSetup() {
        TestDb db;
        ScriptedPrompter prompter;
        orv::Session session;
        session.gUserId = 1;
        orv::TConfigurationSetup_frm screen(session, prompter, 7, QString());
        QVERIFY(screen.load());
        QComboBox* themes = combo(screen, "cbotheme");
        QVERIFY(themes->count() > 0);
        // MatchFixedString finds the style name in any letter case; the checks below also compare
        // in lower case.
        themes->setCurrentIndex(themes->findText(QStringLiteral("Fusion"), Qt::MatchFixedString));
        QTest::mouseClick(child<QPushButton>(screen, "btntheme"), Qt::LeftButton);
        QCOMPARE(item(db.db(), "THEME").toLower(), QStringLiteral("fusion"));
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));

        QTemporaryDir dir;
        // BACKUP_NETWORK_PATH is deleted first, so the save has to add that item back.
        orv::execScript(db.db(),
                        QStringLiteral("delete from config where item='BACKUP_NETWORK_PATH'"));
        edit(screen, "txtdrive")->setText(dir.path());
        edit(screen, "txtpath")->setText(QStringLiteral(" //server/share "));
        edit(screen, "txtpw")->setText(QStringLiteral("share-pw"));
        // The YES copy refuses an empty folder, so the drive is set to an existing temporary
        // folder first.
        combo(screen, "txtnetowrk_backup")->setCurrentText(QStringLiteral("YES"));
        QTest::mouseClick(child<QPushButton>(screen, "btnbackupsave"), Qt::LeftButton);
        QCOMPARE(item(db.db(), "BACKUP_NETWORK_SYSTEM"), QStringLiteral("YES"));
        QCOMPARE(item(db.db(), "BACKUP_NETWORK_DRIVE"), dir.path());
        QCOMPARE(item(db.db(), "BACKUP_NETWORK_PASSWORD"), QStringLiteral("share-pw"));
        QCOMPARE(item(db.db(), "BACKUP_NETWORK_PATH"), QStringLiteral(" //server/share "));
        // The password box stays in password echo after the save.
        QCOMPARE(edit(screen, "txtpw")->echoMode(), QLineEdit::Password);
    }

    // "Order Now" writes the table of the house's data, its texts escaped.
    void orderNow() {
        TestDb db;
        // The angle brackets in VENUE check that the order page escapes its texts.
        orv::execScript(db.db(), QStringLiteral("update config set value='Hall <2>' where "
                                                "item='VENUE'"));
        ScriptedPrompter prompter;
        orv::Session session;
        session.gUserId = 1;
        orv::TConfigurationSetup_frm screen(session, prompter, 7, QStringLiteral("o@x.test"));
        QVERIFY(screen.load());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("order.html"));
        // The save dialog's file name comes from the prompter's queue instead of a person.
        prompter.files.enqueue(file);
        prompter.fileEntries.enqueue(3);
        // Emitting linkActivated with "order" acts like a click on the label's link.
        emit child<QLabel>(screen, "lblorder")->linkActivated(QStringLiteral("order"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains(QStringLiteral("<tr><td>Company One    </td><td><b>Orvante "
                                             "Solutions Pvt. Ltd.</td></tr>")));
        QVERIFY(html.contains(QStringLiteral("<td>Venue          </td><td>Hall &lt;2&gt;</td>")));
    }

    // A picture for a person to look at, written only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        // Without the variable the test is skipped; with it, one PNG is written per tab page,
        // numbered from 1.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        TestDb db;
        ScriptedPrompter prompter;
        orv::Session session;
        session.gUserId = 1;
        orv::TConfigurationSetup_frm screen(session, prompter, 7, QString());
        QVERIFY(screen.load());
        screen.show();
        auto* tabs = child<QTabWidget>(screen, "PageControl1");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QVERIFY(screen.grab().save(
                QDir(dir).filePath(QStringLiteral("company-profile-%1.png").arg(i + 1))));
        }
    }
};

ORV_TEST(CompanyProfile)
#include "tst_CompanyProfile.moc"
