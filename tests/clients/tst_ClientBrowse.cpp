/*
 * Drives the client information screen through its reading paths: loading a record through the
 * search dialog or a preset serial, the lists beside the record, the reference combo boxes and
 * their cache, name matching, invoice preview, the PAN check and searches closed without a choice.
 * Each test builds its own ClientFixture and calls addClients where it needs client rows. Dialogs
 * are answered by setting f.answer before the action that opens them. Grid contents are read
 * through column(), which follows the view's row order back into the SQL model so that fields can
 * be named instead of counted by position.
 */
#include "BsDateEdit.h"
#include "ClientFixture.h"
#include "ClientInfo_frm.h"
#include "ClientSearch_frm.h"
#include "Controls.h"
#include "DataGrid.h"
#include "TestMain.h"

#include "invoice_qrp.h"
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QSqlQueryModel>
#include <QSqlRecord>

using orv::DataGrid;
using orv::TClientInfo_frm;
using orv::TClientSearch_frm;
using orv::test::child;
using orv::test::ClientFixture;
using orv::test::combo;
using orv::test::edit;
using orv::test::trigger;

namespace {

DataGrid* grid(QWidget& screen, const char* name) {
    return child<DataGrid>(screen, name);
}

QLabel* label(QWidget& screen, const char* name) {
    return child<QLabel>(screen, name);
}

// Two sites in group 2, one of them with two contract rows, invoices and visits.
void addClients(ClientFixture& f) {
    // Client 1 has contract rows 11 and 12. Row 11's two invoices come to 1000 + 700 = 1700 with
    // 1000 + 200 = 1200 paid, so 500 is due; row 12's one invoice leaves 50 due. Clients 1 and 2
    // share group 2, while client 3 sits in group 1. The only receipt carries a discount of 100
    // against the first invoice.
    f.exec(QStringLiteral(R"(
        insert into clientgroup (grpid, groupname) values (2, 'Valley Chain');
        insert into clientinfo (id, staff, sector, dis_id, platform_id, program_type_id,
                                program_version_id, compile_type_id, category, grpid, clienttype,
                                supervisor, address, telephone, mobile, area_id, milage, prog_rate)
            values (1, 2, 2, 2, 1, 2, 3, 2, 'C', 2, '3 NoCharge', 'Shyam', 'Patan', '01-5',
                    '9841000001', 2, 7.5, 900),
                   (2, 1, 1, 1, 1, 1, 1, 1, 'A', 2, '1 Annual', 'Sita', 'Thamel', '', '', 1, 0, 0),
                   (3, 1, 1, 1, 1, 1, 1, 1, 'A', 1, '1 Annual', 'Lone', 'Bhaktapur', '', '', 1, 0, 0);
        insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code, regno)
            values (11, 1, 'Patan Pharmacy', 1200.50, 'Active', '2024-04-11', 1, 0, '301'),
                   (12, 1, 'Patan Pharmacy Branch', 800, 'Deactive', '2024-04-11', 1, 0, '302'),
                   (13, 2, 'Thamel Medical', 1000, 'Active', '2024-04-11', 1, 0, ''),
                   (14, 3, 'Bhaktapur Clinic', 500, 'Active', '2024-04-11', 1, 0, '');
        insert into invoice (inv_no, id, sn, amount, paid, ddate, naration, staff, firm)
            values ('AAIN0000001', 1, 11, 1000, 1000, '2024-03-01', 'Paid one', 1, 1),
                   ('AAIN0000002', 1, 11, 700, 200, '2024-04-11', 'Half paid', 1, 1),
                   ('AAIN0000003', 1, 12, 50, 0, '2024-04-01', 'Branch', 1, 1);
        insert into cashreceipt (r_no, inv_no, amount, discount, ddate)
            values ('AARE0000001', 'AAIN0000001', 1000, 100, '2024-03-05');
        insert into clientvisit (inv_no, ddate, sn, id, service, hrs, visitcharge, staff)
            values ('AAVI0000001', '2024-04-10', 11, 1, 'Index repair', 1.5, 250, 2);
    )"));
}

// Each visible row is mapped through the grid's sort model to its source row, and the named field
// is read from the QSqlQueryModel there, so the list follows on-screen order. An unknown field
// name gives indexOf -1, an invalid index, and so empty strings.
QStringList column(DataGrid* grid, const QString& name) {
    auto* source = qobject_cast<QSqlQueryModel*>(grid->sortModel()->sourceModel());
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QModelIndex i = grid->sortModel()->mapToSource(grid->model()->index(r, 0));
        out << source->data(source->index(i.row(), source->record().indexOf(name))).toString();
    }
    return out;
}

// Header sections are walked in visual order and each one is mapped to its logical column; hidden
// columns are skipped, so the titles read left to right as the user sees them.
QStringList titles(DataGrid* grid) {
    QStringList out;
    for (int v = 0; v < grid->horizontalHeader()->count(); ++v) {
        const int c = grid->horizontalHeader()->logicalIndex(v);
        if (!grid->isColumnHidden(c))
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

// The screen is made the active window first, because Qt delivers a focus-in event to a widget
// only in an active window; TabFocusReason makes the focus change look like the user tabbing into
// the field.
void enter(TClientInfo_frm& screen, QWidget* field) {
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    field->setFocus(Qt::TabFocusReason);
}

} // namespace

class ClientBrowse : public QObject {
    Q_OBJECT

private slots:
    // Picking through the search fills the record and the four lists beside it.
    void pickThroughSearch() {
        // Each slot builds its own fixture and screen, so no state carries from one test to the
        // next.
        ClientFixture f;
        addClients(f);
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        // Showing the screen without a preset serial opens no dialog; the search opens only when
        // the id field takes focus.
        QVERIFY(f.dialogs.isEmpty());
        // The mixed-case text still finds Patan Pharmacy, row 11, so the search must not depend on
        // letter case.
        f.answer = [](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtsearch")),
                             QStringLiteral("patan PHARMACY"));
            d.accept();
            return int(QDialog::Accepted);
        };
        enter(screen, edit(screen, "txtid"));
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TClientSearch_frm")});
        QCOMPARE(edit(screen, "txtid")->text(), QStringLiteral("1"));
        QCOMPARE(edit(screen, "txtsn")->text(), QStringLiteral("11"));
        QCOMPARE(screen.rowSerial(), 11);
        QCOMPARE(edit(screen, "txtclientname")->text(), QStringLiteral("Patan Pharmacy"));
        // Amounts are shown with two decimals: the stored 1200.50 stays 1200.50, milage 7.5
        // becomes 7.50 and rate 900 becomes 900.00.
        QCOMPARE(edit(screen, "txtannualfee")->text(), QStringLiteral("1200.50"));
        QCOMPARE(edit(screen, "txtdate")->text(), ClientFixture::kToday);
        QCOMPARE(edit(screen, "txtregno")->text(), QStringLiteral("301"));
        QCOMPARE(edit(screen, "txtsupervisor")->text(), QStringLiteral("Shyam"));
        // The district and group names are looked up from clientinfo's dis_id 2 and grpid 2.
        QCOMPARE(edit(screen, "txtdistrict")->text(), QStringLiteral("Lalitpur"));
        QCOMPARE(edit(screen, "txtmilage")->text(), QStringLiteral("7.50"));
        QCOMPARE(edit(screen, "txtrate")->text(), QStringLiteral("900.00"));
        QCOMPARE(combo(screen, "cbocategory")->currentText(), QStringLiteral("C"));
        QCOMPARE(combo(screen, "cbosector")->currentText(), QStringLiteral("PVT"));
        QCOMPARE(combo(screen, "cboClientType")->currentText(), QStringLiteral("3 NoCharge"));
        QCOMPARE(edit(screen, "txtgroupname")->text(), QStringLiteral("Valley Chain"));
        // After a pick, focus moves on to the supervisor field.
        QCOMPARE(screen.focusWidget(), edit(screen, "txtsupervisor"));
        // 500 of the second invoice and 50 of the branch's are not the picked row's.
        QCOMPARE(label(screen, "lbl_due")->text(), QStringLiteral("Due: 500.00"));

        // DBGrid3 lists the picked client's own contract rows. index(0, 3) is a logical column
        // rather than the fourth visible title; it holds the fee, formatted in the view with a
        // thousands separator.
        QCOMPARE(titles(grid(screen, "DBGrid3")),
                 (QStringList{"Firm Name", "Fee", "Start Dt", "Status"}));
        QCOMPARE(column(grid(screen, "DBGrid3"), "firmname"),
                 (QStringList{"Patan Pharmacy", "Patan Pharmacy Branch"}));
        QCOMPARE(grid(screen, "DBGrid3")->model()->index(0, 3).data().toString(),
                 QStringLiteral("1,200.50"));
        // DBGrid2 lists every row in the client's group: rows 11 and 12 of client 1 and row 13 of
        // client 2. The group total is 1200.50 + 800 + 1000 = 3,000.50.
        QCOMPARE(column(grid(screen, "DBGrid2"), "firmname"),
                 (QStringList{"Patan Pharmacy", "Patan Pharmacy Branch", "Thamel Medical"}));
        QCOMPARE(edit(screen, "txtgroup_amount")->text(), QStringLiteral("3,000.50"));
        // The invoices of every row of client 1 are listed, newest invoice date first.
        QCOMPARE(column(grid(screen, "DBGrid1"), "inv_no"),
                 (QStringList{"AAIN0000002", "AAIN0000003", "AAIN0000001"}));
        // The first invoice shows 900.00 paid even though its paid column holds 1000, because the
        // 100 discount on its receipt comes off. Its due is its amount of 1000 less the 1000 paid,
        // which is 0.00.
        QCOMPARE(column(grid(screen, "DBGrid1"), "paid"),
                 (QStringList{"200.00", "0.00", "900.00"}));
        QCOMPARE(column(grid(screen, "DBGrid1"), "due"), (QStringList{"500.00", "50.00", "0.00"}));
        // Rows that still owe something are painted orange. A settled row has no background role,
        // which reads back as an invalid QColor.
        const QColor orange(255, 128, 0);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(grid(screen, "DBGrid1")
                         ->model()
                         ->index(r, 0)
                         .data(Qt::BackgroundRole)
                         .value<QColor>(),
                     r < 2 ? orange : QColor());
        QCOMPARE(column(grid(screen, "DBGrid5"), "service"), QStringList{"Index repair"});
        QCOMPARE(titles(grid(screen, "DBGrid5")),
                 (QStringList{"Date", "Client Name", "Service ", "Hrs.", "V Charge", "Staff "}));

        // A title click sorts and is remembered.
        emit grid(screen, "DBGrid1")
            ->horizontalHeader()
            ->sectionClicked(
                grid(screen, "DBGrid1")->sortModel()->columnOfField(QStringLiteral("inv_no")));
        // After a click on the inv_no title, rows sort ascending by invoice number. The screen
        // keeps the field and a direction string, and that string carries spaces around ASC.
        QCOMPARE(column(grid(screen, "DBGrid1"), "inv_no"),
                 (QStringList{"AAIN0000001", "AAIN0000002", "AAIN0000003"}));
        QCOMPARE(screen.invoiceSortField(), QStringLiteral("inv_no"));
        QCOMPARE(screen.invoiceSortOrder(), QStringLiteral(" ASC "));

        // A double-click on a group row loads it with its own due.
        grid(screen, "DBGrid2")->setCurrentIndex(grid(screen, "DBGrid2")->model()->index(2, 0));
        // Row 2 of DBGrid2 is Thamel Medical, client 2. That client has no invoices, so the
        // reloaded due is 0.00 and not the 500 shown before.
        emit grid(screen, "DBGrid2")->doubleClicked(grid(screen, "DBGrid2")->currentIndex());
        QCOMPARE(edit(screen, "txtclientname")->text(), QStringLiteral("Thamel Medical"));
        QCOMPARE(edit(screen, "txtsupervisor")->text(), QStringLiteral("Sita"));
        QCOMPARE(combo(screen, "cboarea")->currentText(), QStringLiteral("Valley"));
        QCOMPARE(label(screen, "lbl_due")->text(), QStringLiteral("Due: 0.00"));
    }

    // A preset row loads without a dialog whatever its status, and entering the id field
    // again reloads it.
    void presetRow() {
        ClientFixture f;
        addClients(f);
        TClientInfo_frm screen(f.session, f.prompter);
        // Setting SN1 before show makes the screen load contract row 12 directly, even though its
        // status is Deactive. Its due of 50 comes from the branch invoice alone.
        screen.SN1 = 12;
        screen.show();
        QCOMPARE(edit(screen, "txtclientname")->text(), QStringLiteral("Patan Pharmacy Branch"));
        QCOMPARE(combo(screen, "cboStatus")->currentText(), QStringLiteral("Deactive"));
        QCOMPARE(label(screen, "lbl_due")->text(), QStringLiteral("Due: 50.00"));
        // The name is changed on screen so that the reload can be seen: entering txtid brings back
        // the stored name and opens no search.
        edit(screen, "txtclientname")->setText(QStringLiteral("changed on screen"));
        enter(screen, edit(screen, "txtid"));
        QCOMPARE(edit(screen, "txtclientname")->text(), QStringLiteral("Patan Pharmacy Branch"));
        QVERIFY(f.dialogs.isEmpty());
    }

    // Group 1 (none) lists nothing; a session that is not a supervisor sees no fees of the
    // group and cannot start New or Edit.
    void groupAndRights() {
        ClientFixture f;
        addClients(f);
        f.session.supervisor = false;
        TClientInfo_frm screen(f.session, f.prompter);
        // Row 14 belongs to client 3, which has grpid 1. Group 1 is listed as no group, so DBGrid2
        // stays empty and the total is 0.00.
        screen.SN1 = 14;
        screen.show();
        QCOMPARE(grid(screen, "DBGrid2")->model()->rowCount(), 0);
        QCOMPARE(edit(screen, "txtgroup_amount")->text(), QStringLiteral("0.00"));
        QVERIFY(edit(screen, "txtgroup_amount")->isHidden());
        QVERIFY(!screen.findChild<QAction*>(QStringLiteral("New"))->isEnabled());
        QVERIFY(!screen.findChild<QAction*>(QStringLiteral("Edit"))->isEnabled());
        QVERIFY(screen.findChild<QAction*>(QStringLiteral("AddFirm"))->isEnabled());
        // A second screen with the same non-supervisor session, on row 13 of group 2, lists the
        // group's three rows but hides their annual fee column.
        TClientInfo_frm other(f.session, f.prompter);
        other.SN1 = 13;
        other.show();
        QCOMPARE(grid(other, "DBGrid2")->model()->rowCount(), 3);
        QVERIFY(grid(other, "DBGrid2")
                    ->isColumnHidden(grid(other, "DBGrid2")
                                         ->sortModel()
                                         ->columnOfField(QStringLiteral("annualfee"))));
    }

    // The lists: areas by name from their procedure, active staff, and the cascade of a
    // platform change.
    void lists() {
        ClientFixture f;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        const auto items = [](QComboBox* c) {
            QStringList out;
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
            return out;
        };
        // Areas and staff come sorted by name. Staff lists only employees with status 1, so Left
        // Long Ago is left out.
        QCOMPARE(items(combo(screen, "cboarea")), (QStringList{"Out of Valley", "Valley"}));
        QCOMPARE(items(combo(screen, "cbostaff")), (QStringList{"Gita Sharma", "Hari Prasad"}));
        // With no record loaded, the program types follow platform 1 (WINDOWS), and the versions
        // follow program type 1, sorted so that 4.2 comes before 5.0.
        QCOMPARE(items(combo(screen, "cboProgram_type")), (QStringList{"PHARMACY", "HOSPITAL"}));
        QCOMPARE(items(combo(screen, "cboVersion")), (QStringList{"4.2", "5.0"}));
        screen.findChild<QAction*>(QStringLiteral("New"))->trigger();
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a
        // user's pick would emit it.
        combo(screen, "cboplatform")->setCurrentIndex(1);
        emit combo(screen, "cboplatform")->activated(1);
        // Platform 2 has one program type, DOS PHARMACY. That type has one version, D1, and the
        // platform has one compile type, CLIPPER, and each of them is selected.
        QCOMPARE(items(combo(screen, "cboProgram_type")), QStringList{"DOS PHARMACY"});
        QCOMPARE(combo(screen, "cboProgram_type")->currentText(), QStringLiteral("DOS PHARMACY"));
        QCOMPARE(combo(screen, "cboVersion")->currentText(), QStringLiteral("D1"));
        QCOMPARE(combo(screen, "cboCompile")->currentText(), QStringLiteral("CLIPPER"));
    }

    // The lists are read once a session: an opening reads only the count of writes to their
    // tables, and a write counted there, from any workstation, brings them anew.
    void listsKeptForTheSession() {
        ClientFixture f;
        // Each call builds and shows a fresh screen and returns its platform list, so successive
        // calls show what a new opening loads.
        const auto platforms = [&f] {
            TClientInfo_frm screen(f.session, f.prompter);
            screen.show();
            QStringList out;
            for (int i = 0; i < combo(screen, "cboplatform")->count(); ++i)
                out << combo(screen, "cboplatform")->itemText(i);
            return out;
        };
        QCOMPARE(platforms(), (QStringList{"WINDOWS", "DOS"}));
        // A row slipped in behind the count's back: the kept list is what the screen shows.
        f.exec(QStringLiteral("insert into platform_type (sn, platform_id, platform_type) values "
                              "(3, 3, 'WEB'); "
                              "update reference_list_writes set writes = writes - 1;"));
        // The insert raised the write count and the update took it back down by one. The count
        // therefore matches the one recorded at the first opening, and the kept list without WEB
        // is reused.
        QCOMPARE(platforms(), (QStringList{"WINDOWS", "DOS"}));
        // An ordinary update raises the count, so the next opening reads the table again and shows
        // both the rename and the WEB row.
        f.exec(QStringLiteral("update platform_type set platform_type = 'LINUX' where sn = 2"));
        QCOMPARE(platforms(), (QStringList{"WINDOWS", "LINUX", "WEB"}));
    }

    // Typing a name lists the clients already holding it, in any case; a double-click tells
    // about one.
    void nameMatches() {
        ClientFixture f;
        addClients(f);
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        screen.findChild<QAction*>(QStringLiteral("New"))->trigger();
        // The lowercase text "pharmacy b" appears, ignoring case, only in Patan Pharmacy Branch,
        // so DBGrid4 holds that single row.
        QTest::keyClicks(edit(screen, "txtclientname"), QStringLiteral("pharmacy b"));
        QCOMPARE(column(grid(screen, "DBGrid4"), "firmname"), QStringList{"Patan Pharmacy Branch"});
        grid(screen, "DBGrid4")->setCurrentIndex(grid(screen, "DBGrid4")->model()->index(0, 0));
        emit grid(screen, "DBGrid4")->doubleClicked(grid(screen, "DBGrid4")->currentIndex());
        // The details are joined with carriage returns. The PAN 302 comes from the branch's regno,
        // and the address and phones come from client 1's site row.
        QCOMPARE(f.prompter.last(),
                 QStringLiteral("Client Name: Patan Pharmacy Branch\rAddress    : Patan\r"
                                "PAN        : 302\rTelphone   : 01-5\rMobile     : 9841000001\r"
                                "Status     : Deactive"));
    }

    // A double-click on an invoice previews its estimate.
    void invoicePreview() {
        ClientFixture f;
        addClients(f);
        TClientInfo_frm screen(f.session, f.prompter);
        // The printer hook is replaced so that the double-click calls invoiceprint in Preview
        // mode; its report dialog then passes through the fixture's driver.
        screen.invoicePrinter = [&](const QString& invNo) {
            orv::invoiceprint(invNo, QStringLiteral("Preview"), f.session, f.prompter, &screen);
        };
        screen.SN1 = 11;
        screen.show();
        QString title;
        // The answer only records the title, and returning 0 closes the preview as
        // QDialog::Rejected.
        f.answer = [&](QDialog& d) {
            title = d.windowTitle();
            return 0;
        };
        grid(screen, "DBGrid1")->setCurrentIndex(grid(screen, "DBGrid1")->model()->index(0, 0));
        emit grid(screen, "DBGrid1")->doubleClicked(grid(screen, "DBGrid1")->currentIndex());
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("ReportPreview")});
        QCOMPARE(title, QStringLiteral("Invoice"));
    }

    // The PAN check names the client and hands the PAN over.
    void panCheck() {
        ClientFixture f;
        addClients(f);
        TClientInfo_frm screen(f.session, f.prompter);
        screen.SN1 = 11;
        screen.show();
        QString header;
        // The PAN dialog is read rather than filled in: its txtfirmname holds the header built
        // from the row's name, the site's address and telephone, and the PAN 301.
        f.answer = [&](QDialog& d) {
            header = d.findChild<QLineEdit*>(QStringLiteral("txtfirmname"))->text();
            return 0;
        };
        // The check starts from a link in the lblverify label, so linkActivated is emitted by hand
        // with the link text.
        emit label(screen, "lblverify")->linkActivated(QStringLiteral("verify"));
        QCOMPARE(header, QStringLiteral("Patan Pharmacy     |      Patan   |  01-5 | PAN:301"));
    }

    // A dialog closed without a choice - Esc in the client, group or district search, or
    // Enter on a client search that found nothing - leaves every field as it was.
    void closingWithoutAChoice_data() {
        // Each row gives the field whose focus opens the search, whether Edit is triggered before
        // entering it, and the text to type before accepting. An empty text means the dialog is
        // rejected as Esc would reject it.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("typed");
        QTest::newRow("client search, Esc") << "txtid" << false << QString();
        QTest::newRow("client search, Enter on nothing") << "txtid" << false << "no such client";
        QTest::newRow("group, Esc") << "txtgrpid" << true << QString();
        QTest::newRow("district, Esc") << "txtdistrict" << true << QString();
    }
    void closingWithoutAChoice() {
        QFETCH(QString, field);
        QFETCH(bool, editing);
        QFETCH(QString, typed);
        ClientFixture f;
        addClients(f);
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        // A normal pick first loads row 11, so there is a filled record to compare against.
        f.answer = [](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtsearch")),
                             QStringLiteral("patan PHARMACY"));
            d.accept();
            return int(QDialog::Accepted);
        };
        enter(screen, edit(screen, "txtid"));
        if (editing)
            trigger(screen, "Edit");
        // Every named line edit and every combo box is captured as name=value in child order, so a
        // field touched by the closed dialog shows up as a difference.
        const auto fields = [&] {
            QStringList out;
            for (QLineEdit* e : screen.findChildren<QLineEdit*>())
                if (!e->objectName().isEmpty())
                    out << e->objectName() + '=' + e->text();
            for (QComboBox* c : screen.findChildren<QComboBox*>())
                out << c->objectName() + '=' + c->currentText();
            return out;
        };
        const QStringList before = fields();
        // The pick's own dialog is dropped so that the count below covers only the dialog opened
        // from field.
        f.dialogs.clear();
        // With typed empty, the dialog is rejected at once. Otherwise the text is typed and
        // accepted, and for "no such client" that means Enter on an empty result list.
        f.answer = [&typed](QDialog& d) {
            if (typed.isEmpty())
                return int(QDialog::Rejected);
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtsearch")), typed);
            d.accept();
            return int(QDialog::Accepted);
        };
        enter(screen, edit(screen, field.toLatin1().constData()));
        QCOMPARE(f.dialogs.size(), 1);
        QCOMPARE(fields(), before);
        // rowSerial still being 11 shows that the loaded row itself was kept, and not only the
        // fields displayed.
        QCOMPARE(screen.rowSerial(), 11);
    }

    // Enter after a changed name goes on along the record; the edit is not thrown away for
    // the client search.
    void enterKeepsTheEdit() {
        ClientFixture f;
        addClients(f);
        TClientInfo_frm screen(f.session, f.prompter);
        screen.SN1 = 11;
        screen.show();
        trigger(screen, "Edit");
        QLineEdit* name = edit(screen, "txtclientname");
        enter(screen, name);
        name->setText(QStringLiteral("Patan Pharmacy Pvt"));
        // Return goes to the name field itself. Focus must land on txtsupervisor, the same field a
        // search pick moves to, and no dialog may open.
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(f.dialogs.isEmpty());
        QCOMPARE(name->text(), QStringLiteral("Patan Pharmacy Pvt"));
        QCOMPARE(screen.focusWidget(), edit(screen, "txtsupervisor"));
    }

    // A start date the calendar lacks is refused with its field named; nothing changes.
    void startDateNoDay() {
        ClientFixture f;
        addClients(f);
        // Row 11 is given an existing account, 77, so the refusal this save meets is the one about
        // the date.
        f.exec(QStringLiteral("insert into ac_code (ac_code, particular) values (77, 'Patan'); "
                              "update client set ac_code=77 where sn=11"));
        TClientInfo_frm screen(f.session, f.prompter);
        screen.SN1 = 11;
        screen.show();
        trigger(screen, "Edit");
        // No month has a day 33, so the text cannot become a calendar date.
        edit(screen, "txtdate")->setText(QStringLiteral("2083/02/33"));
        // A Yes is queued in case the save asks for confirmation before it checks the date.
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        QTest::mouseClick(child<QPushButton>(screen, "btnsave"), Qt::LeftButton);
        QVERIFY2(
            f.prompter.texts().contains(QStringLiteral("Start Date: not a day of the calendar.")),
            qPrintable(f.prompter.texts().join('|')));
        // The stored start date is still the seeded one.
        QCOMPARE(f.value(QStringLiteral("select ddate from client where sn=11")).toDate(),
                 QDate(2024, 4, 11));
    }

    // A second login of the same user opening the screen leaves the first one's pending rows.
    void pendingRowsPerSession() {
        ClientFixture f;
        // Pending rows are kept in a table per login number: tclient5_1 for this login and
        // tclient5_2 for the second one.
        f.session.gLogNo = 1;
        TClientInfo_frm first(f.session, f.prompter);
        // The row is inserted after the first screen is built, as if it had been typed there.
        f.exec(QStringLiteral("insert into tclient5_1 (sn, id, firmname, annualfee) values "
                              "(1, 0, 'PENDING', 100)"));
        orv::Session other = f.session;
        other.gLogNo = 2;
        {
            // The second screen lives only inside this block, so both its construction and its
            // destruction happen before the first login's table is counted.
            TClientInfo_frm second(other, f.prompter);
            QCOMPARE(f.value(QStringLiteral("select count(*) from tclient5_2")).toInt(), 0);
        }
        // The first login's pending row outlives both the opening and the closing of the second
        // screen.
        QCOMPARE(f.value(QStringLiteral("select count(*) from tclient5_1")).toInt(), 1);
    }
};

ORV_TEST(ClientBrowse)
#include "tst_ClientBrowse.moc"
