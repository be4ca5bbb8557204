/*
 * Exercises the client, group, district and account lookup dialogs and the PAN page against a
 * database that ClientFixture sets up fresh for each test. A test seeds rows with addClients or
 * its own SQL. It then opens a dialog with the fixture's session and prompter and drives it by key
 * clicks, signals or direct calls to its refresh steps. Finally it reads the grid through shown
 * and the dialog's public result fields. The prompter records every message, opened URL and queued
 * Yes or No answer, so tests can script confirmations and check that nothing was shown.
 */
#include "Ac_codeSeek_frm.h"
#include "AppSettings.h"
#include "ClientFixture.h"
#include "ClientGroupSearch_frm.h"
#include "ClientGroupSetup_frm.h"
#include "ClientSearch_frm.h"
#include "DataGrid.h"
#include "DistrictSeek_frm.h"
#include "TestMain.h"
#include "pansearch_frm.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>

using orv::Prompter;
using orv::TAc_codeSeek_frm;
using orv::TClientGroupSearch_frm;
using orv::TClientGroupSetup_frm;
using orv::TClientSearch_frm;
using orv::TDistrictSeek_frm;
using orv::Tpansearch_frm;
using orv::test::ClientFixture;

namespace {

// The rows a lookup dialog's grid shows, as the grid orders them: one column's texts.
QStringList shown(QDialog& d, const QString& column) {
    // The dialog must hold a DataGrid named DBGrid1; every lookup dialog in these tests does.
    auto* grid = d.findChild<orv::DataGrid*>(QStringLiteral("DBGrid1"));
    // Values come from the underlying query model, so a column is found by its field name in the
    // query record rather than by its position in the grid.
    auto* source = qobject_cast<QSqlQueryModel*>(grid->sortModel()->sourceModel());
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        // Each visible row r is mapped through the sort proxy to its source row, so the list
        // follows the grid's current order, not the query's; column 0 only serves to build an
        // index for the row.
        const int row = grid->sortModel()->mapToSource(grid->model()->index(r, 0)).row();
        out << source->record(row).value(column).toString();
    }
    return out;
}

// Looks up a dialog's line edit by object name, giving null when there is none.
QLineEdit* searchField(QDialog& d, const char* name) {
    return d.findChild<QLineEdit*>(QLatin1String(name));
}

// Seeds three client infos, one account and five contract rows with three invoices. The names test
// search literally: an apostrophe, a percent sign, an underscore next to a look-alike with x, and
// one Deactive row. Client sn 1 has two invoices, the later on 2024-04-11, and owes 500 on the
// second (700 billed, 200 paid); sn 2's single invoice is fully paid.
void addClients(ClientFixture& f) {
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, address, telephone, mobile, staff, program_version_id, area_id)
            values (1, 'Putalisadak', '01-4444', '9841000001', 1, 1, 1),
                   (2, 'Baneshwor', '01-5555', null, 2, 2, 2),
                   (3, 'Patan', null, '9851000003', 1, 1, 1);
        insert into ac_code (ac_code, particular) values (901, 'Om Account');
        insert into client (sn, id, firmname, status, regno, ac_code, firm, annualfee, ddate, dda, remarks)
            values (1, 1, 'Om''s Pharmacy', 'Active', '601234567', 901, 1, 12000.50, '2024-01-15', 'D1', 'R1'),
                   (2, 2, '100% Care', 'Active', '', 0, 1, 0, null, '', ''),
                   (3, 2, '1000 Care', 'Deactive', '', 0, 1, 0, null, '', ''),
                   (4, 3, 'A_B Clinic', 'Active', '', 0, 1, 0, null, '', ''),
                   (5, 3, 'AxB Clinic', 'Active', '', 0, 1, 0, null, '', '');
        insert into invoice (inv_no, id, sn, amount, paid, ddate)
            values ('AAIN0000001', 1, 1, 500, 500, '2024-03-01'),
                   ('AAIN0000002', 1, 1, 700, 200, '2024-04-11'),
                   ('AAIN0000003', 2, 2, 300, 300, '2024-02-01');
    )"));
}

} // namespace

// Qt Test slots; each *_data slot feeds rows to the slot of the same name without the suffix,
// which runs once per row on a fresh fixture.
class Lookups : public QObject {
    Q_OBJECT

private slots:
    // The search finds the typed text anywhere in the name or PAN, in any letter case, with
    // quotes and wildcards taken as they are.
    void clientSearchText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("part, other case") << "PHARM" << QStringList{"Om's Pharmacy"};
        QTest::newRow("quote") << "om's" << QStringList{"Om's Pharmacy"};
        QTest::newRow("percent") << "0%" << QStringList{"100% Care"};
        // Read as a wildcard, _ would also match AxB Clinic, which is active too, so one name
        // shows the underscore was taken literally.
        QTest::newRow("underscore") << "a_b" << QStringList{"A_B Clinic"};
        // Matches regno 601234567, not the name.
        QTest::newRow("PAN") << "60123" << QStringList{"Om's Pharmacy"};
        // Both 100% Care and 1000 Care contain the text, but the list starts on active clients, so
        // the Deactive one is left out.
        QTest::newRow("active only") << "care" << QStringList{"100% Care"};
        // One literal backslash in both the typed text and the stored name; LIKE's default escape
        // character is a backslash, so it must not be passed through as is.
        QTest::newRow("backslash") << "c:\\path" << QStringList{"C:\\Path Clinic"};
        QTest::newRow("Devanagari") << "औषधि" << QStringList{"नेपाल औषधि पसल"};
        // Text shaped like SQL must match nothing, and the row count checked after selection shows
        // the client table still has its 7 rows.
        QTest::newRow("nothing") << "x'; drop table client; --" << QStringList{};
    }
    void clientSearchText() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        ClientFixture f;
        addClients(f);
        // Two more rows on client id 3 bring the table to 7 contract rows, the count checked at
        // the end.
        f.exec(QStringLiteral(R"(
            insert into client (sn, id, firmname, status, regno)
                values (6, 3, 'C:\Path Clinic', 'Active', ''),
                       (7, 3, 'नेपाल औषधि पसल', 'Active', '');
        )"));
        TClientSearch_frm search(f.session, f.prompter);
        search.show();
        // Key clicks are for Latin letters; other scripts arrive as an input method gives them.
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; })) {
            QTest::keyClicks(searchField(search, "txtsearch"), text);
        } else {
            searchField(search, "txtsearch")->insert(text);
            // A key release follows the insert, the event a typed key would end with.
            QTest::keyRelease(searchField(search, "txtsearch"), Qt::Key_End);
        }
        QCOMPARE(shown(search, QStringLiteral("firmname")), names);
        // Return takes the first shown row and hides the dialog; with no rows, names.value(0) is
        // an empty string, so firmname must stay empty.
        QTest::keyClick(searchField(search, "txtsearch"), Qt::Key_Return);
        QVERIFY(!search.isVisible());
        QCOMPARE(search.firmname, names.value(0));
        QCOMPARE(f.value(QStringLiteral("select count(*) from client")).toInt(), 7);
        // No message was raised for any input, including the quote, backslash and SQL-shaped
        // texts.
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // Every result of the chosen row.
    void clientSearchResult() {
        ClientFixture f;
        addClients(f);
        TClientSearch_frm search(f.session, f.prompter);
        // With SN1 preset, the three refresh steps are run directly in this order without showing
        // the dialog, and the chosen row's fields are read afterwards.
        search.SN1 = 1;
        search.refreshqry1();
        search.refreshqry(QString());
        search.refreshqry3();
        QCOMPARE(search.id, 1);
        QCOMPARE(search.sn, 1);
        QCOMPARE(search.firmname, QStringLiteral("Om's Pharmacy"));
        QCOMPARE(search.status, QStringLiteral("Active"));
        QCOMPARE(search.ddate, QDate(2024, 1, 15));
        QCOMPARE(search.shortfirm, QStringLiteral("OSPL"));
        QCOMPARE(search.address, QStringLiteral("Putalisadak"));
        // toString(2) keeps the two decimals of 12000.50.
        QCOMPARE(search.annualfee.toString(2), QStringLiteral("12000.50"));
        QCOMPARE(search.version_name, QStringLiteral("5.0"));
        QCOMPARE(search.dda, QStringLiteral("D1"));
        QCOMPARE(search.regno, QStringLiteral("601234567"));
        QCOMPARE(search.remarks, QStringLiteral("R1"));
        QCOMPARE(search.mobile, QStringLiteral("9841000001"));
        QCOMPARE(search.ac_code, 901);
        QCOMPARE(search.particular, QStringLiteral("Om Account"));
        QCOMPARE(search.area_id, 1);
        QCOMPARE(search.area_name, QStringLiteral("Valley"));
        // Latest invoice in BS; telephone and mobile joined, or whichever is there.
        search.SN1 = 0;
        search.show();
        search.cbostatus->setCurrentText(QStringLiteral("All"));
        search.refreshqry(QString());
        // Finds the grid row whose sn is 1 and reads its inv_date from the same position.
        QCOMPARE(shown(search, QStringLiteral("inv_date")).value(shown(search, "sn").indexOf("1")),
                 ClientFixture::kToday);
        QStringList tels;
        // sn 1 has telephone and mobile, sn 2 (client 2) only a telephone, sn 4 (client 3) only a
        // mobile.
        for (const char* sn : {"1", "2", "4"})
            tels << shown(search, QStringLiteral("tel")).value(shown(search, "sn").indexOf(sn));
        QCOMPARE(tels, (QStringList{"01-4444, 9841000001", "01-5555", "9851000003"}));
        // Nothing of the search is left in the database.
        QCOMPARE(f.value(QStringLiteral("select count(*) from pg_class where relname like "
                                        "'tclientsearch%'"))
                     .toInt(),
                 0);
        search.reject();
    }

    // The list comes a page at a time in name order, rows of one name by contract row, and
    // grows as the grid reaches its end; a title click sorts on the server; the row picked
    // after scrolling is the one shown.
    void clientSearchPages() {
        ClientFixture f;
        // 130 rows whose names repeat: 37 and 60 share no factor, so n and n + 60 give the same
        // name; n = 1, 61 and 121 all give Firm 037. Ties on name are then broken by sn.
        f.exec(QStringLiteral(R"(
            insert into client (sn, id, firmname, status, regno)
            select n, n, 'Firm ' || lpad(((n * 37) % 60)::text, 3, '0'), 'Active', 'P' || n
            from generate_series(1, 130) n;
        )"));
        TClientSearch_frm search(f.session, f.prompter);
        search.resize(400, 300);
        search.show();
        auto* grid = search.findChild<orv::DataGrid*>(QStringLiteral("DBGrid1"));
        QAbstractItemModel* rows = grid->model();
        // Reads one column through the grid's proxy model, so the values come out in the order the
        // grid shows them.
        const auto column = [rows](const QString& name) {
            const auto* source = static_cast<QSqlQueryModel*>(
                static_cast<QSortFilterProxyModel*>(rows)->sourceModel());
            const int c = source->record().indexOf(name);
            QStringList out;
            for (int r = 0; r < rows->rowCount(); ++r)
                out << rows->index(r, c).data().toString();
            return out;
        };
        // Builds the expected sn list on the server over the whole client table, using the given
        // order text inside string_agg.
        const auto expected = [&f](const QString& order) {
            return f
                .value(QStringLiteral("select string_agg(sn::text, ',' order by %1) from "
                                      "client")
                           .arg(order))
                .toString()
                .split(QLatin1Char(','));
        };
        // Only the first page of 50 is loaded at first, and more remain.
        QCOMPARE(rows->rowCount(), 50);
        QVERIFY(rows->canFetchMore(QModelIndex()));
        // Scrolling to the end may fetch a page; the loop then fetches whatever is left, so the
        // count no longer depends on how many pages the scroll loaded (130 = 50 + 50 + 30).
        grid->scrollToBottom();
        QCoreApplication::processEvents();
        while (rows->canFetchMore(QModelIndex()))
            rows->fetchMore(QModelIndex());
        QCOMPARE(rows->rowCount(), 130);
        QCOMPARE(column(QStringLiteral("sn")), expected(QStringLiteral("firmname, sn")));

        // The last row, reached by scrolling, is the one taken.
        grid->setCurrentIndex(rows->index(129, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(search.sn, expected(QStringLiteral("firmname, sn")).last().toInt());

        // Sorted by PAN, descending, from the first page again.
        grid->sortModel()->setSortText(QStringLiteral("regno DESC"));
        QCOMPARE(rows->rowCount(), 50);
        QCOMPARE(column(QStringLiteral("sn")),
                 expected(QStringLiteral("regno desc, firmname, sn")).mid(0, 50));
        // Typing narrows the list on the server, in the same order.
        QTest::keyClicks(searchField(search, "txtsearch"), QStringLiteral("firm 01"));
        QCOMPARE(column(QStringLiteral("sn")),
                 expected(QStringLiteral("regno desc, firmname, sn) filter (where firmname "
                                         "ilike '%firm 01%'")));
    }

    // The last invoice day of each contract row follows every kind of invoice write.
    void lastInvoiceKept_data() {
        QTest::addColumn<QString>("write");
        // A later day for pair (1,1) and a first invoice for the new pair (4,3).
        QTest::newRow("insert") << "insert into invoice (inv_no, id, sn, ddate) values "
                                   "('AAIN0000009', 1, 1, '2024-05-01'), "
                                   "('AAIN0000010', 3, 4, '2023-01-01')";
        // An older day must leave (1,1) at 2024-04-11.
        QTest::newRow("earlier insert") << "insert into invoice (inv_no, id, sn, ddate) values "
                                           "('AAIN0000009', 1, 1, '2020-05-01')";
        // Moving the latest invoice back makes 2024-03-01 the last day of (1,1).
        QTest::newRow("date moved back") << "update invoice set ddate = '2023-01-01' where "
                                            "inv_no = 'AAIN0000002'";
        // fromInvoices does not skip cancelled invoices, so a cancelled invoice still counts
        // toward the last day.
        QTest::newRow("cancel")
            << "update invoice set cancelled_at = '2024-04-20 10:00', paid = 0 where "
               "inv_no = 'AAIN0000002'";
        QTest::newRow("paid") << "update invoice set paid = amount";
        // The delete runs between setting and resetting orvante.maintenance; removing AAIN0000002
        // drops (1,1) back to 2024-03-01.
        QTest::newRow("delete last, in maintenance")
            << "set orvante.maintenance = on; delete from invoice where inv_no = 'AAIN0000002'; "
               "reset orvante.maintenance";
        // Removing every invoice of sn 2 must remove pair (2,2) altogether.
        QTest::newRow("delete all of a row, in maintenance")
            << "set orvante.maintenance = on; delete from invoice where sn = 2; "
               "reset orvante.maintenance";
        // (1,1) falls to 2024-03-01 and (4,3) gains 2024-04-11 in one write.
        QTest::newRow("moved to another contract row")
            << "update invoice set sn = 4, id = 3 where inv_no = 'AAIN0000002'";
        // Both invoices move to pair (1,2), whose last day becomes 2024-04-11, and (1,1)
        // disappears.
        QTest::newRow("client id changed") << "update invoice set id = 2 where sn = 1";
        // With its only day null, (2,2) has no last day; fromInvoices drops it through where d is
        // not null.
        QTest::newRow("day emptied") << "update invoice set ddate = null where sn = 2";
        // Both days are exchanged in one statement, so the maximum stays 2024-04-11 although each
        // row changed.
        QTest::newRow("swapped days") << "update invoice set ddate = case inv_no when "
                                         "'AAIN0000001' then '2024-04-11'::date else "
                                         "'2024-03-01'::date end where sn = 1";
    }
    void lastInvoiceKept() {
        QFETCH(QString, write);
        ClientFixture f;
        addClients(f);
        // Flattens the kept table to text such as 1:1:2024-04-11, ordered by sn and id.
        const QString kept = QStringLiteral(
            "select coalesce(string_agg(concat_ws(':', sn, id, ddate), ' ' order by sn, id), '') "
            "from client_last_invoice");
        // Recomputes the same text straight from invoice, the last day per (sn, id) pair.
        const QString fromInvoices = QStringLiteral(
            "select coalesce(string_agg(concat_ws(':', sn, id, d), ' ' order by sn, id), '') "
            "from (select sn, id, max(ddate) as d from invoice group by sn, id) t "
            "where d is not null");
        QCOMPARE(f.value(kept).toString(), QStringLiteral("1:1:2024-04-11 2:2:2024-02-01"));
        f.exec(write);
        // After any write, the kept table must equal the recomputation.
        QCOMPARE(f.value(kept).toString(), f.value(fromInvoices).toString());
    }

    // Silent use by a preset row, the snapshot's status and the dues-only use.
    void clientSearchFilters_data() {
        QTest::addColumn<int>("sn1");
        QTest::addColumn<QString>("listStatus");
        QTest::addColumn<QString>("clientStatus");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QStringList>("names");
        // sn 3 is the Deactive 1000 Care; with a preset row the list status All still finds it.
        QTest::newRow("preset, any status") << 3 << "All"
                                            << ""
                                            << "" << QStringList{"1000 Care"};
        // Index -1 leaves the status list empty, and the preset row is still found.
        QTest::newRow("preset, list untouched") << 3 << ""
                                                << ""
                                                << "" << QStringList{"1000 Care"};
        // client_status Active rules out the Deactive preset row, so nothing is found.
        QTest::newRow("preset, active snapshot") << 3 << "All"
                                                 << "Active"
                                                 << "" << QStringList{};
        // Only sn 1 has an unpaid balance, 500 on invoice AAIN0000002.
        QTest::newRow("dues only") << 0 << "All"
                                   << ""
                                   << "YES" << QStringList{"Om's Pharmacy"};
        QTest::newRow("deactivated") << 0 << "Deactive"
                                     << ""
                                     << "" << QStringList{"1000 Care"};
    }
    void clientSearchFilters() {
        QFETCH(int, sn1);
        QFETCH(QString, listStatus);
        QFETCH(QString, clientStatus);
        QFETCH(QString, due);
        QFETCH(QStringList, names);
        ClientFixture f;
        addClients(f);
        TClientSearch_frm search(f.session, f.prompter);
        search.SN1 = sn1;
        search.client_status = clientStatus;
        search.due = due;
        // An empty list status means no selection at all, not an item with empty text.
        if (listStatus.isEmpty())
            search.cbostatus->setCurrentIndex(-1);
        else
            search.cbostatus->setCurrentText(listStatus);
        search.refreshqry1();
        search.refreshqry(QString());
        QCOMPARE(shown(search, QStringLiteral("firmname")), names);
        search.refreshqry3();
        QCOMPARE(search.firmname, names.value(0));
        // 0 when nothing was found, the preset sn when one was given; otherwise search.sn is
        // compared with itself, so only the name is checked.
        QCOMPARE(search.sn, names.isEmpty() ? 0 : (sn1 > 0 ? sn1 : search.sn));
    }

    // Shown, the list starts on active clients; the status list re-reads it, deactivated
    // rows in silver.
    void clientSearchStatusList() {
        ClientFixture f;
        addClients(f);
        TClientSearch_frm search(f.session, f.prompter);
        search.show();
        QCOMPARE(search.cbostatus->currentText(), QStringLiteral("Active"));
        QCOMPARE(shown(search, QStringLiteral("firmname")),
                 (QStringList{"100% Care", "A_B Clinic", "AxB Clinic", "Om's Pharmacy"}));
        // setCurrentText does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand.
        search.cbostatus->setCurrentText(QStringLiteral("All"));
        emit search.cbostatus->activated(2);
        auto* grid = search.findChild<orv::DataGrid*>(QStringLiteral("DBGrid1"));
        QCOMPARE(grid->model()->rowCount(), 5);
        const QStringList names = shown(search, QStringLiteral("firmname"));
        // Only the Deactive row gets a silver background; the others have none, which reads back
        // as an invalid QColor.
        for (int r = 0; r < names.size(); ++r)
            QCOMPARE(grid->model()->index(r, 0).data(Qt::BackgroundRole).value<QColor>(),
                     names[r] == QLatin1String("1000 Care") ? QColor(192, 192, 192) : QColor());
        search.reject();
    }

    // A new group from the search's F6, then found by part of its name in another case.
    void groups() {
        ClientFixture f;
        TClientGroupSearch_frm search(f.session, f.prompter);
        // Answers dialogs the search opens modally: returns 0 for any other dialog, and for the
        // setup form fills a name containing a quote and a percent sign, queues Yes for the
        // confirmation, clicks save and returns the form's result.
        f.answer = [&](QDialog& d) {
            auto* setup = qobject_cast<TClientGroupSetup_frm*>(&d);
            if (!setup)
                return 0;
            setup->txtgroupname->setText(QStringLiteral("Sita's Group 10%"));
            f.prompter.answers.enqueue(Prompter::Answer::Yes);
            QTest::mouseClick(setup->btnsave, Qt::LeftButton);
            return setup->result();
        };
        search.show();
        search.findChild<QAction*>(QStringLiteral("AddNewGroup"))->trigger();
        QCOMPARE(f.prompter.shown.value(0).caption, QStringLiteral("Client Group Setup"));
        QCOMPARE(
            f.value(QStringLiteral("select groupname from clientgroup where grpid=2")).toString(),
            QStringLiteral("Sita's Group 10%"));
        // Upper case and an apostrophe, to check case-insensitive and literal matching.
        QTest::keyClicks(searchField(search, "Edit1"), QStringLiteral("SITA'S"));
        QCOMPARE(shown(search, QStringLiteral("groupname")), QStringList{"Sita's Group 10%"});
        QTest::keyClick(searchField(search, "Edit1"), Qt::Key_Return);
        QCOMPARE(search.grpid, 2);
        QCOMPARE(search.groupname, QStringLiteral("Sita's Group 10%"));
    }

    // A refused group keeps the dialog open with the server's message.
    void groupSetupFailure() {
        ClientFixture f;
        // The trigger refuses every insert into clientgroup with a fixed message.
        f.exec(QStringLiteral("create function refuse() returns trigger language plpgsql as $$ "
                              "begin raise exception 'no more groups'; end $$; "
                              "create trigger refuse before insert on clientgroup for each row "
                              "execute function refuse();"));
        TClientGroupSetup_frm setup(f.session, f.prompter);
        setup.show();
        setup.txtgroupname->setText(QStringLiteral("Any"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(setup.btnsave, Qt::LeftButton);
        // The server's message reaches the prompter, and the dialog stays open after the failed
        // save.
        QVERIFY(f.prompter.last().contains(QStringLiteral("no more groups")));
        QVERIFY(setup.isVisible());
        // A No changes nothing.
        f.prompter.answers.enqueue(Prompter::Answer::No);
        QTest::mouseClick(setup.btnsave, Qt::LeftButton);
        // Three messages in all: the first confirmation, the error, and the second confirmation
        // answered No, which adds nothing more.
        QCOMPARE(f.prompter.shown.size(), 3);
    }

    void districts() {
        ClientFixture f;
        TDistrictSeek_frm seek(f.session, f.prompter);
        seek.show();
        QCOMPARE(shown(seek, QStringLiteral("detail")), (QStringList{"Kathmandu", "Lalitpur"}));
        QLineEdit* edit = searchField(seek, "Edit1");
        QTest::keyClicks(edit, QStringLiteral("lalit"));
        QCOMPARE(shown(seek, QStringLiteral("detail")), QStringList{"Lalitpur"});
        // Esc moves into the grid instead of closing.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(seek.isVisible());
        auto* grid = seek.findChild<orv::DataGrid*>(QStringLiteral("DBGrid1"));
        // After filtering only Lalitpur remains, in row 0; column 1 of that row is selected.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        emit grid->doubleClicked(grid->currentIndex());
        QVERIFY(!seek.isVisible());
        QCOMPARE(edit->text(), QStringLiteral("Lalitpur"));
        QCOMPARE(seek.dis_id, 2);
        QCOMPARE(seek.District, QStringLiteral("Lalitpur"));
    }

    // Accounts of firm 0 and the current firm, in chart order, by code or name.
    void accounts_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // 800 belongs to firm 2 and never appears; the others come in chart (serial) order, not
        // code order.
        QTest::newRow("all") << 0 << "" << QStringList{"100", "500", "1500", "700"};
        // A preset of 500 keeps 500 and 1500, the two codes whose text includes 500.
        QTest::newRow("preset code") << 500 << "" << QStringList{"500", "1500"};
        QTest::newRow("name, lower case") << 0 << "o'brien" << QStringList{"1500"};
        // Read as a wildcard, 50% would also match code 1500, so the single 500 shows the percent
        // sign was taken literally.
        QTest::newRow("wildcard literal") << 0 << "50%" << QStringList{"500"};
    }
    void accounts() {
        QFETCH(int, preset);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        ClientFixture f;
        f.exec(QStringLiteral(R"(
            insert into ac_code (ac_code, particular, firm, gr_code, sb_code, serial, pan, reg_no,
                                 disc, cr_limit, cr_days, locked, debtor, supplier, mobileno, telephone)
                values (100, 'Cash', 0, 100, 100, 1, 0, '', 0, 0, 0, 0, 0, 'FALSE', '', ''),
                       (500, 'Ram 50% Stores', 1, 101, 102, 2, 0, 'R-9', 2.5, 1000, 30, 1, 1, 'TRUE', '98', '01'),
                       (1500, 'O''Brien Traders', 0, 101, 102, 3, 123456789, 'X', 0, 0, 0, 0, 1, 'FALSE', '', ''),
                       (700, 'Own Firm Shop', 1, 101, 102, 4, 0, '', 0, 0, 0, 0, 1, 'FALSE', '', ''),
                       (800, 'Other Firm Shop', 2, 101, 102, 1, 0, '', 0, 0, 0, 0, 1, 'FALSE', '', '');
        )"));
        TAc_codeSeek_frm seek(f.session, f.prompter);
        // The preset is set before show, so the first listing already uses it.
        seek.Ac_code = preset;
        seek.show();
        if (!text.isEmpty())
            QTest::keyClicks(searchField(seek, "Edit1"), text);
        QCOMPARE(shown(seek, QStringLiteral("ac_code")), codes);
        QTest::keyClick(searchField(seek, "Edit1"), Qt::Key_Return);
        QCOMPARE(seek.nAccode, codes.first().toInt());
        // Only 500 has non-default detail fields; supplier is stored as the text TRUE and still
        // reads as true.
        if (seek.nAccode == 500) {
            QCOMPARE(seek.cAcName, QStringLiteral("Ram 50% Stores"));
            QCOMPARE(seek.reg_no, QStringLiteral("R-9"));
            QCOMPARE(seek.discount, 2.5);
            QCOMPARE(seek.crlimit.toString(2), QStringLiteral("1000.00"));
            QCOMPARE(seek.cr_days, 30);
            QVERIFY(seek.locked && seek.debtor && seek.supplier);
            QCOMPARE(seek.mobileno, QStringLiteral("98"));
        }
        if (seek.nAccode == 1500)
            QCOMPARE(seek.reg_no, QStringLiteral("123456789")); // the PAN number first
    }

    // The PAN page opens the tax authority's page in the browser with the PAN to paste.
    void panPage() {
        ClientFixture f;
        // The page takes only the prompter, with no database session.
        Tpansearch_frm page(f.prompter);
        page.txtfirmname->setText(QStringLiteral("Om's Pharmacy | PAN:601234567"));
        page.txtregno->setText(QStringLiteral("601234567"));
        page.show();
        // Showing the page is enough: the URL request, clipboard text and note are all checked
        // without any click.
        QCOMPARE(f.prompter.opened, QList<QUrl>{QUrl(orv::AppSettings().panSearchUrl())});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("601234567"));
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("lblnote"))
                    ->text()
                    .contains(QStringLiteral("601234567")));
    }
};

ORV_TEST(Lookups)
#include "tst_Lookups.moc"
