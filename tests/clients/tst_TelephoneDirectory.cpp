/*
 * Qt Test cases drive the telephone directory form and its setup dialog against a database
 * prepared by ClientFixture. They check the merged listing of telephone entries and client rows,
 * searching, the note memo, adding, editing, deleting and note wrapping. Each test builds a fresh
 * fixture, seeds rows with addRows where needed, shows the form, then acts through keystrokes and
 * clicks. Prompter answers must be queued before the action that asks for them, and f.answer takes
 * the place of any modal dialog the form opens, filling and saving it before returning its result.
 * Outcomes are read back from the grid, the memo, the prompter's log and direct queries.
 */
#include "ClientFixture.h"
#include "DataGrid.h"
#include "TelephoneSetup_frm.h"
#include "Telephone_frm.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QToolButton>

using orv::Prompter;
using orv::TTelephone_frm;
using orv::TTelephoneSetup_frm;
using orv::test::ClientFixture;

namespace {

// The list as the grid shows it: name|telno|type per row.
QStringList rows(TTelephone_frm& t) {
    // The grid shows rows through a sort proxy, so fields are read from the underlying
    // QSqlQueryModel; the cast assumes that is the proxy's source.
    auto* source = qobject_cast<QSqlQueryModel*>(t.DBGrid1->sortModel()->sourceModel());
    QStringList out;
    for (int r = 0; r < t.DBGrid1->model()->rowCount(); ++r) {
        // Each visible row is mapped through the proxy to its source row, so the list comes out in
        // the order the grid shows, not the query's order.
        const QSqlRecord rec = source->record(
            t.DBGrid1->sortModel()->mapToSource(t.DBGrid1->model()->index(r, 0)).row());
        out << rec.value(QStringLiteral("name")).toString() + QLatin1Char('|') +
                   rec.value(QStringLiteral("telno")).toString() + QLatin1Char('|') +
                   rec.value(QStringLiteral("type")).toString();
    }
    return out;
}

// Client 3 (null telephone) and client 4 (empty telephone) are missing from the listing that
// listing() expects, while client 2 with a null mobile still shows as "01-5555,". Telephone rows
// use sn 4 and 7, leaving a gap, so add() can tell the next sn is the greatest plus one (8), not
// the count plus one (3).
void addRows(ClientFixture& f) {
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, address, telephone, mobile, supervisor) values
            (1, 'Putalisadak', '01-4444', '9841000001', 'Shyam'),
            (2, 'Baneshwor', '01-5555', null, null),
            (3, 'Patan', null, '9851000003', null),
            (4, 'Bhaktapur', '', '9851000004', null);
        insert into client (sn, id, firmname, status, firm) values
            (1, 1, 'Ramesh Pharmacy', 'Active', 1), (2, 2, 'Bir Hospital', 'Active', 1),
            (3, 3, 'Ramro Clinic', 'Active', 1), (4, 4, 'Empty Tel', 'Active', 1);
        insert into telephone (sn, name, address, telno, note) values
            (4, 'Ram Electric', 'Thamel', '01-2222', 'Call before noon'),
            (7, 'Plumber', 'Kalimati', '9800000000', 'Weekends only');
    )"));
}

} // namespace

class TelephoneDirectory : public QObject {
    Q_OBJECT

private slots:
    // Client rows carry type C and join landline and mobile with a comma, and the list is sorted
    // by name. For client rows the memo shows the supervisor; for telephone rows it shows the
    // note.
    void listing() {
        ClientFixture f;
        addRows(f);
        TTelephone_frm t(f.session, f.prompter);
        t.show();
        // The first row is current after show(), which is why the memo starts empty.
        QCOMPARE(rows(t), (QStringList{QStringLiteral("Bir Hospital|01-5555,|C"),
                                       QStringLiteral("Plumber|9800000000|"),
                                       QStringLiteral("Ram Electric|01-2222|"),
                                       QStringLiteral("Ramesh Pharmacy|01-4444,9841000001|C")}));
        QCOMPARE(t.DBMemo1->toPlainText(), QString()); // Bir Hospital has no supervisor
        // Typing in upper case still matches mixed-case names, so the filter ignores case.
        QTest::keyClicks(t.Edit1, QStringLiteral("RAM"));
        QCOMPARE(rows(t), (QStringList{QStringLiteral("Ram Electric|01-2222|"),
                                       QStringLiteral("Ramesh Pharmacy|01-4444,9841000001|C")}));
        QCOMPARE(t.DBMemo1->toPlainText(), QStringLiteral("Call before noon"));
        // After these two Down presses the current row is the second match, a client row, so the
        // memo switches to its supervisor.
        QTest::keyClick(t.Edit1, Qt::Key_Down);
        QTest::keyClick(t.DBGrid1, Qt::Key_Down);
        QCOMPARE(t.DBMemo1->toPlainText(), QStringLiteral("Shyam"));
        // nbFirst returns to the first filtered row, a telephone entry, so the memo shows its note
        // again.
        t.nbFirst->click();
        QCOMPARE(t.DBMemo1->toPlainText(), QStringLiteral("Call before noon"));
        // Esc in the grid goes back to the search field; the directory stays open.
        t.DBGrid1->setFocus();
        QTest::keyClick(t.DBGrid1, Qt::Key_Escape);
        QVERIFY(t.isVisible());
        QCOMPARE(t.focusWidget(), t.Edit1);
        // Quotes and wildcards are searched for as typed.
        QTest::keyClicks(t.Edit1, QStringLiteral("'%"));
        QCOMPARE(rows(t), QStringList());
        // An empty prompter log shows that the quote raised no database error message.
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // sn is the key expected for the new row: 1 on an empty table, 8 after existing keys 4 and 7.
    void add_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("sn");
        QTest::newRow("empty table") << QStringLiteral("Electrician") << false << 1;
        QTest::newRow("after the greatest") << QStringLiteral("Electrician") << true << 8;
    }
    void add() {
        QFETCH(QString, name);
        QFETCH(bool, existing);
        QFETCH(int, sn);
        ClientFixture f;
        if (existing)
            addRows(f);
        TTelephone_frm t(f.session, f.prompter);
        t.show();
        // "zzz" leaves the list filtered to nothing, so the cleared search text checked after
        // saving shows the list was reloaded in full.
        QTest::keyClicks(t.Edit1, QStringLiteral("zzz"));
        // This Yes answers the "All Information Correct ?" confirmation that the setup dialog asks
        // on save.
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QString mode;
        // The fixture calls this instead of running the dialog modally; returning d.result() gives
        // the form the outcome that btnsave set.
        f.answer = [&](QDialog& d) {
            auto& s = static_cast<TTelephoneSetup_frm&>(d);
            mode = s.mode;
            QTest::keyClicks(s.txtname, name);
            QTest::keyClicks(s.txtaddress, QStringLiteral("Ason"));
            QTest::keyClicks(s.txttelephone, QStringLiteral("01-3333"));
            QTest::keyClicks(s.txtnote, QStringLiteral("It's a note"));
            s.btnsave->click();
            return d.result();
        };
        t.btnadd->click();
        QCOMPARE(mode, QStringLiteral("Insert"));
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TTelephoneSetup_frm")});
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("All Information Correct ?")});
        // In SQL, concatenating a null yields null, so email is passed through coalesce; the
        // expected trailing "|" means an empty email is stored as text, not null.
        QCOMPARE(f.value(QStringLiteral("select name || '|' || address || '|' || telno || '|' || "
                                        "note || '|' || coalesce(email, 'null') "
                                        "from telephone where sn = %1")
                             .arg(sn))
                     .toString(),
                 name + QStringLiteral("|Ason|01-3333|It's a note|"));
        // The list is read again in full, with the new entry current.
        QCOMPARE(t.Edit1->text(), QString());
        QCOMPARE(t.current().value(QStringLiteral("sn")).toInt(), sn);
        QCOMPARE(t.current().value(QStringLiteral("name")).toString(), name);
    }

    // Three paths must leave the table empty: saving with no name, declining the confirmation, and
    // a save that the server rejects.
    void saveRefusedOrEmpty() {
        ClientFixture f;
        TTelephoneSetup_frm s(f.session, f.prompter);
        s.btnsave->click(); // no name: nothing at all
        QVERIFY(f.prompter.shown.isEmpty());
        QTest::keyClicks(s.txtname, QStringLiteral("X"));
        f.prompter.answers.enqueue(Prompter::Answer::No);
        s.btnsave->click();
        QCOMPARE(f.value(QStringLiteral("select count(*) from telephone")).toInt(), 0);
        // A server error is shown, rolled back, and the dialog stays open.
        f.exec(
            QStringLiteral("alter table telephone add constraint short check (length(telno) < 3)"));
        // The check constraint rejects any telno of three or more characters, so "01-3333" forces
        // a server error on insert.
        QTest::keyClicks(s.txttelephone, QStringLiteral("01-3333"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        // The dialog is shown here so that isVisible() afterwards proves the failed save did not
        // close it.
        s.show();
        s.btnsave->click();
        QVERIFY(s.isVisible());
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("information"));
        QVERIFY2(f.prompter.last().contains(QStringLiteral("outside its allowed range")),
                 qPrintable(f.prompter.last()));
        QCOMPARE(f.value(QStringLiteral("select count(*) from telephone")).toInt(), 0);
    }

    // "ram e" narrows the list to the single telephone entry whose name contains that text, making
    // it current for btnedit.
    void edit() {
        ClientFixture f;
        addRows(f);
        TTelephone_frm t(f.session, f.prompter);
        t.show();
        QTest::keyClicks(t.Edit1, QStringLiteral("ram e"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QString opened;
        f.answer = [&](QDialog& d) {
            auto& s = static_cast<TTelephoneSetup_frm&>(d);
            // Records what the dialog was loaded with (mode, key and fields) before anything is
            // changed.
            opened = QStringList{s.mode,
                                 QString::number(s.sn),
                                 s.txtname->text(),
                                 s.txtaddress->text(),
                                 s.txttelephone->text(),
                                 s.txtnote->toPlainText()}
                         .join(QLatin1Char('|'));
            // setText replaces the number, whereas keyClicks would append to the loaded text.
            s.txttelephone->setText(QStringLiteral("01-2223"));
            s.btnsave->click();
            return d.result();
        };
        t.btnedit->click();
        QCOMPARE(opened, QStringLiteral("Edit|4|Ram Electric|Thamel|01-2222|Call before noon"));
        QCOMPARE(f.value(QStringLiteral("select name || '|' || telno || '|' || note "
                                        "from telephone where sn = 4"))
                     .toString(),
                 QStringLiteral("Ram Electric|01-2223|Call before noon"));
        // The count stays at 2, so the save updated row 4 rather than inserting a new one.
        QCOMPARE(f.value(QStringLiteral("select count(*) from telephone")).toInt(), 2);
        QCOMPARE(t.current().value(QStringLiteral("sn")).toInt(), 4);
    }

    // A Yes is queued so that, if edit or delete asked anything, the prompt would be recorded; an
    // empty log and no dialogs show that both buttons ignore client rows.
    void clientRowsAreReadOnly() {
        ClientFixture f;
        addRows(f);
        TTelephone_frm t(f.session, f.prompter);
        t.show();
        QTest::keyClicks(t.Edit1, QStringLiteral("Bir"));
        QCOMPARE(rows(t), QStringList{QStringLiteral("Bir Hospital|01-5555,|C")});
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        t.btnedit->click();
        t.btndelete->click();
        QVERIFY(f.dialogs.isEmpty());
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(f.value(QStringLiteral("select count(*) from client")).toInt(), 4);
    }

    // The answer is carried as an int and turned back into Prompter::Answer when queued. Yes
    // leaves one telephone row and No leaves two.
    void remove_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("yes") << int(Prompter::Answer::Yes) << 1;
        QTest::newRow("no") << int(Prompter::Answer::No) << 2;
    }
    void remove() {
        QFETCH(int, answer);
        QFETCH(int, left);
        ClientFixture f;
        addRows(f);
        TTelephone_frm t(f.session, f.prompter);
        t.show();
        QTest::keyClicks(t.Edit1, QStringLiteral("plumb"));
        f.prompter.answers.enqueue(Prompter::Answer(answer));
        t.btndelete->click();
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("Are You Sure ?")});
        QCOMPARE(f.value(QStringLiteral("select count(*) from telephone")).toInt(), left);
        // The "plumb" filter still applies, so after a delete the grid is empty; otherwise the one
        // match remains.
        QCOMPARE(rows(t).size(), left == 1 ? 0 : 1);
    }

    // In the blank case the first line is 43 characters and keeps its trailing blank before CR LF;
    // in the hyphen case the break falls after the hyphen, giving a 21-character first line. A run
    // with no blank or hyphen is left whole, and existing CR LF breaks are kept.
    void wrappedNote_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << QStringLiteral("Call before noon")
                               << QStringLiteral("Call before noon");
        QTest::newRow("at blanks")
            << QStringLiteral("Ask for the accounts officer on the second floor, not the store")
            << QStringLiteral("Ask for the accounts officer on the second \r\nfloor, not the "
                              "store");
        QTest::newRow("at a hyphen")
            << QStringLiteral("aaaaaaaaaaaaaaaaaaaa-bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")
            << QStringLiteral("aaaaaaaaaaaaaaaaaaaa-\r\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
        QTest::newRow("no break possible")
            << QString(50, QLatin1Char('x')) << QString(50, QLatin1Char('x'));
        QTest::newRow("own line breaks")
            << QStringLiteral("first\r\nsecond") << QStringLiteral("first\r\nsecond");
    }
    // wraptext is checked directly, and then again through the form, where double-clicking a grid
    // cell shows the note through the prompter.
    void wrappedNote() {
        QFETCH(QString, note);
        QFETCH(QString, shown);
        QCOMPARE(orv::wraptext(note), shown);
        ClientFixture f;
        f.exec(QStringLiteral("insert into telephone (sn, name, note) values (1, 'A', '%1')")
                   .arg(note));
        TTelephone_frm t(f.session, f.prompter);
        t.show();
        const QModelIndex cell = t.DBGrid1->model()->index(0, 1);
        // The signal is emitted directly instead of simulating a mouse, so the test does not
        // depend on cell geometry.
        emit t.DBGrid1->doubleClicked(cell);
        QCOMPARE(f.prompter.last(), shown);
    }

    // Pictures for a person to look at, written only when ORVANTE_SCREENSHOT_DIR names a folder.
    void pictures() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        // Skipping marks the run as not done rather than passed when no folder is given.
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR is not set");
        ClientFixture f;
        addRows(f);
        TTelephone_frm t(f.session, f.prompter);
        t.show();
        // QVERIFY fails the test if the picture cannot be written to the folder.
        QVERIFY(t.grab().save(dir + QStringLiteral("/telephone.png")));
        TTelephoneSetup_frm s(f.session, f.prompter);
        s.show();
        QVERIFY(s.grab().save(dir + QStringLiteral("/telephone-setup.png")));
    }
};

// The .moc include that follows is needed because this Q_OBJECT class is declared in a .cpp file,
// so moc writes its meta-object code into that file.
ORV_TEST(TelephoneDirectory)
#include "tst_TelephoneDirectory.moc"
