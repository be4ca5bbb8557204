/*
 * Tests exporting query results to a file the user picks through ScriptedPrompter.
 * orv::exportdataset runs a statement against orv::mainDb() and writes a titled HTML table whose
 * lines all end with CR LF. orv::exportprebuilt writes the same frame around header and body
 * markup the caller has already built with htmlcell, htmlcellattr and htmlheadercell. The queued
 * file entry chooses what happens after writing: entries 1, 2 and 3 leave the same HTML under the
 * chosen name, with .doc added for entry 2, entry 4 fills the mail's attachment, and entry 5
 * writes an .xlsx workbook that orv::test::readWorkbook reads back as JSON cells. Each test opens
 * a TestDb so mainDb has a database to run on.
 */
#include "Db.h"
#include "ReportExport.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using orv::Prompter;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// A file that cannot be opened reads as a marker that no exported line contains, so a missing
// export shows up in a failed comparison rather than as empty text.
QString readAll(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Splits only on CR LF, so a bare LF would stay inside a line and break the comparison; the empty
// piece after the last CR LF is dropped.
QStringList lines(const QString& name) {
    QStringList l = readAll(name).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Every call uses the same company, address, title, print line and period line; only the statement
// changes, so the frame lines are identical between exports.
orv::ExportResult exportStatement(ScriptedPrompter& p, const QString& statement) {
    return orv::exportdataset(p, QStringLiteral("Om Soft & Co"), QStringLiteral("Kathmandu"),
                              QStringLiteral("Receipt Book"), QStringLiteral("Printed: today"),
                              QStringLiteral("From 2080/12/01 To 2080/12/29"), orv::mainDb(),
                              statement);
}

} // namespace

class ExportDocument : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Files go into the temporary directory shared by all tests of this object.
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    // Seven columns cover the column types the export treats differently; entry 3 leaves the HTML
    // file under its given name.
    void wholeDocument() {
        TestDb db;
        ScriptedPrompter p;
        p.files.enqueue(path(QStringLiteral("book.html")));
        p.fileEntries.enqueue(3);
        const auto r = exportStatement(
            p, QStringLiteral("select 42 as \"PARTY NAME\", 1234567.5::float8 as amt, "
                              "'a<b & c' as txt, 2::smallint as flag, "
                              "12000.50::numeric(12,2) as fee, date '2024-04-11' as ddate, "
                              "null::int as nothing"));
        QVERIFY(r.written);
        // Every line ends with CR LF.
        QVERIFY(!readAll(r.fileName).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n')));
        // Headings are title-cased from the column names. int and float8 cells are right-aligned,
        // float8 with grouping and two decimals; smallint, numeric, text and date are
        // left-aligned, numeric as the server writes it and the date in ISO form. Text is
        // HTML-escaped, and the null int keeps its right alignment with empty text. The right
        // title cell spans 5 of the 7 columns after the left cell's 2.
        const QStringList expected{
            QStringLiteral("<!DOCTYPE html>"),
            QStringLiteral("<html lang = \"en\" >"),
            QStringLiteral("<head></head>"),
            QStringLiteral("<meta http - equiv = \"Content -Type\" content = \"text/html; "
                           "charset=utf-8\" />"),
            QStringLiteral("<p align=\"center\" ><b><font size=\"5\" >Om Soft &amp; "
                           "Co</font></p>"),
            QStringLiteral("<P align=\"center\"><font size=\"4\">Kathmandu</p>"),
            QStringLiteral("<p align=\"center\">Receipt Book</font></b></p>"),
            QStringLiteral("<table border=\"0\" WIDTH=100%>"),
            QStringLiteral("<tr>"),
            QStringLiteral("<TD colspan=\"2\">From 2080/12/01 To 2080/12/29</TD>"),
            QStringLiteral("<TD colspan=\"5\" align=\"right\">Printed: today</TD>"),
            QStringLiteral("</TR> </table> "),
            QStringLiteral(" <table border=\"1\" WIDTH=100%> "),
            QStringLiteral("<tr bgcolor=\"#c0c0c0\"> <th><B><FONT size = \"2\"> "),
            QStringLiteral("<span style=\"text-transform: capitalize\"> Party Name</th><th> "),
            QStringLiteral("<span style=\"text-transform: capitalize\"> Amt</th><th> "),
            QStringLiteral("<span style=\"text-transform: capitalize\"> Txt</th><th> "),
            QStringLiteral("<span style=\"text-transform: capitalize\"> Flag</th><th> "),
            QStringLiteral("<span style=\"text-transform: capitalize\"> Fee</th><th> "),
            QStringLiteral("<span style=\"text-transform: capitalize\"> Ddate</th><th> "),
            QStringLiteral("<span style=\"text-transform: capitalize\"> Nothing</th>"),
            QStringLiteral("</TR> "),
            QStringLiteral("<TR>"),
            QStringLiteral("<TD align= \"right\" ><FONT size = \"2\">42"),
            QStringLiteral("<TD align= \"right\" ><FONT size = \"2\">1,234,567.50"),
            QStringLiteral("<TD><FONT size = \"2\">a&lt;b &amp; c"),
            QStringLiteral("<TD><FONT size = \"2\">2"),
            QStringLiteral("<TD><FONT size = \"2\">12000.50"),
            QStringLiteral("<TD><FONT size = \"2\">2024-04-11"),
            QStringLiteral("<TD align= \"right\" ><FONT size = \"2\">"),
            QStringLiteral(" </table>"),
            QStringLiteral("<b><font size=\"2\" ></font></p>"),
            QStringLiteral("<font size=\"2\"></p>"),
            QStringLiteral("</font></b></p>"),
            QStringLiteral("</table> "),
        };
        QCOMPARE(lines(r.fileName), expected);
    }

    // Each row gives the select list and the colspan expected for the print line's cell.
    void span_data() {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("span");
        QTest::newRow("one column") << QStringLiteral("1 as a") << QStringLiteral("1");
        QTest::newRow("two columns") << QStringLiteral("1 as a, 2 as b") << QStringLiteral("1");
        QTest::newRow("five columns")
            << QStringLiteral("1 as a, 2 as b, 3 as c, 4 as d, 5 as e") << QStringLiteral("3");
    }
    // The right title cell spans the columns beyond the left cell's two, never fewer than one: 5
    // columns give 3, while 2 columns and 1 column both give 1.
    void span() {
        QFETCH(QString, columns);
        QFETCH(QString, span);
        TestDb db;
        ScriptedPrompter p;
        p.files.enqueue(path(QStringLiteral("span.html")));
        // Appending where false gives the columns with no rows, so only the header row is written.
        const auto r = exportStatement(p, QStringLiteral("select ") + columns +
                                              QStringLiteral(" where false"));
        const QStringList l = lines(r.fileName);
        // Index 10 is the right title cell, the eleventh line, at the same place as in
        // wholeDocument.
        QCOMPARE(
            l.value(10),
            QStringLiteral("<TD colspan=\"%1\" align=\"right\">Printed: today</TD>").arg(span));
        // No rows: the header row and no data rows.
        QVERIFY(!l.contains(QStringLiteral("<TR>")));
        // The line after the header row's end must close the table.
        QCOMPARE(l.value(l.indexOf(QStringLiteral("</TR> ")) + 1), QStringLiteral(" </table>"));
    }

    // Each row gives the name picked, the file entry, the answer to the Open question, the name
    // expected on disk, and whether the question is asked and the file opened.
    void entries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opened");
        QTest::newRow("excel, opened")
            << "a.xls" << 1 << int(Prompter::Answer::Yes) << "a.xls" << true << true;
        QTest::newRow("word, not opened")
            << "a.doc" << 2 << int(Prompter::Answer::No) << "a.doc" << true << false;
        QTest::newRow("word, no extension")
            << "b" << 2 << int(Prompter::Answer::No) << "b.doc" << true << false;
        QTest::newRow("e-mail") << "c.html" << 4 << int(Prompter::Answer::Yes) << "c.html" << false
                                << false;
        QTest::newRow("entry unknown, by extension")
            << "d.doc" << 0 << int(Prompter::Answer::No) << "d.doc" << true << false;
    }
    // The first export to same.html writes the reference HTML; shown is then cleared so the counts
    // below concern only the second export.
    void entries() {
        QFETCH(QString, name);
        QFETCH(int, entry);
        QFETCH(int, answer);
        QFETCH(QString, written);
        QFETCH(bool, asked);
        QFETCH(bool, opened);
        TestDb db;
        ScriptedPrompter p;
        p.files.enqueue(path(QStringLiteral("same.html")));
        p.fileEntries.enqueue(3);
        exportStatement(p, QStringLiteral("select 'x' as a"));
        p.shown.clear();
        p.files.enqueue(path(name));
        p.fileEntries.enqueue(entry);
        p.answers.enqueue(Prompter::Answer(answer));
        const auto r = exportStatement(p, QStringLiteral("select 'x' as a"));
        // Entry 2 adds .doc to a name without an extension, so b is written as b.doc.
        QCOMPARE(r.fileName, path(written));
        // Whatever the entry, the same HTML.
        QCOMPARE(readAll(path(written)), readAll(path(QStringLiteral("same.html"))));
        // Every row asks the Open question except the e-mail entry 4; entry 0 with a .doc name
        // still asks.
        QCOMPARE(p.shown.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(p.shown[0].text, QStringLiteral("Open Export File"));
            QCOMPARE(p.shown[0].caption, path(written));
        }
        QCOMPARE(p.opened.size(), opened ? 1 : 0); // the first export took the default No
        if (opened)
            QCOMPARE(p.opened.last(), QUrl::fromLocalFile(path(written)));
        // Only entry 4 fills FileToAttach, with the written file's path.
        QCOMPARE(r.mail.FileToAttach, entry == 4 ? path(written) : QString());
    }

    // The three exports run in order on one prompter, so shown accumulates one message per
    // failure.
    void failures() {
        TestDb db;
        ScriptedPrompter p;
        // Cancelled: nothing written, nothing asked.
        auto r = exportStatement(p, QStringLiteral("select 1"));
        QVERIFY(r.fileName.isEmpty());
        QVERIFY(p.shown.isEmpty());
        // A database error is shown; the emptied file stays.
        p.files.enqueue(path(QStringLiteral("bad.xls")));
        r = exportStatement(p, QStringLiteral("select * from no_such_table"));
        QVERIFY(!r.written);
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.shown[0].kind, QStringLiteral("information"));
        // The server's own words go to the log, not to the user.
        QCOMPARE(p.shown[0].text, QStringLiteral("The database could not do this."));
        // The file is opened for writing before the statement runs, so a failed query leaves an
        // empty bad.xls behind.
        QVERIFY(QFile::exists(path(QStringLiteral("bad.xls"))));
        // A folder that is not there.
        p.files.enqueue(path(QStringLiteral("none/x.xls")));
        r = exportStatement(p, QStringLiteral("select 1"));
        QVERIFY(!r.written);
        QCOMPARE(p.shown.size(), 2);
        QVERIFY(p.shown[1].text.contains(QStringLiteral("none/x.xls")));
    }

    // Here numeric is right-aligned and grouped, unlike the plain left-aligned numeric in
    // exportdataset's rows. The boolean prints as TRUE, and the date uses the system locale's
    // short format rather than ISO. An interval gives an empty string with no cell at all.
    void prebuilt() {
        TestDb db;
        QSqlQuery q(orv::mainDb());
        QVERIFY(q.exec(QStringLiteral(
            "select 'A&B'::varchar as name, 7 as cnt, 1234.5::float8 as rate, "
            "12000.50::numeric(12,2) as fee, 1::smallint = 1 as ok, date '2024-04-11' as ddate, "
            "interval '1 day' as other")));
        QVERIFY(q.next());
        const QSqlRecord row = q.record();
        QCOMPARE(orv::htmlcell(row, QStringLiteral("name")),
                 QStringLiteral("<TD><FONT size = \"2\">A&amp;B"));
        QCOMPARE(orv::htmlcell(row, QStringLiteral("cnt")),
                 QStringLiteral("<TD align= \"right\" ><FONT size = \"2\">7"));
        QCOMPARE(orv::htmlcell(row, QStringLiteral("rate")),
                 QStringLiteral("<TD align= \"right\" ><FONT size = \"2\">1,234.50"));
        QCOMPARE(orv::htmlcell(row, QStringLiteral("fee")),
                 QStringLiteral("<TD align= \"right\" ><FONT size = \"2\">12,000.50"));
        QCOMPARE(orv::htmlcell(row, QStringLiteral("ok")),
                 QStringLiteral("<TD><FONT size = \"2\">TRUE"));
        QCOMPARE(orv::htmlcell(row, QStringLiteral("ddate")),
                 QStringLiteral("<TD><FONT size = \"2\">") +
                     QLocale::system().toString(QDate(2024, 4, 11), QLocale::ShortFormat));
        QCOMPARE(orv::htmlcell(row, QStringLiteral("other")), QString());
        // The extra text goes straight after the opening cell tag, after the align attribute when
        // there is one, and before FONT.
        QCOMPARE(orv::htmlcellattr(row, QStringLiteral("name"), QStringLiteral(" bgcolor=red")),
                 QStringLiteral("<TD> bgcolor=red<FONT size = \"2\">A&amp;B"));
        QCOMPARE(orv::htmlcellattr(row, QStringLiteral("cnt"), QStringLiteral("<b>")),
                 QStringLiteral("<TD align= \"right\" ><b><FONT size = \"2\">7"));
        QCOMPARE(orv::htmlheadercell(QStringLiteral("Name")),
                 QStringLiteral("<th><b><FONT size = \"2\"> <span style=\"text-transform: "
                                "capitalize\">Name</b></th>"));

        ScriptedPrompter p;
        p.files.enqueue(path(QStringLiteral("pre.html")));
        p.fileEntries.enqueue(4);
        // Entry 4 returns the mail fields from the last argument, with its third field left empty,
        // and sets the written file as the attachment; no Open question is shown.
        const auto r = orv::exportprebuilt(
            p, QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"),
            QStringLiteral("R"), QStringLiteral("L"), QStringLiteral("<th>H</th>"),
            QStringLiteral("<TR><TD>B"), {}, {}, QStringLiteral("F3"), 1,
            {QStringLiteral("to@x.np"),
             QStringLiteral("cc@x.np"),
             {},
             QStringLiteral("Due"),
             QStringLiteral("See attached")});
        // This frame starts with a bare html tag, with no doctype, head or meta lines. The header
        // and body markup pass through unchanged, and the third footer argument fills the last
        // footer line.
        QCOMPARE(
            lines(r.fileName),
            (QStringList{QStringLiteral("<html>"),
                         QStringLiteral("<p align=\"center\" ><b><font size=\"5\" >T1</font></p>"),
                         QStringLiteral("<P align=\"center\"><font size=\"4\">T2</p>"),
                         QStringLiteral("<p align=\"center\">T3</font></b></p>"),
                         QStringLiteral("<table border=\"0\" WIDTH=100%>"), QStringLiteral("<tr>"),
                         QStringLiteral("<TD colspan=\"2\">L</TD>"),
                         QStringLiteral("<TD colspan=\"1\" align=\"right\">R</TD>"),
                         QStringLiteral("</TR> </table> "),
                         QStringLiteral(" <table border=\"1\" WIDTH=100%> "),
                         QStringLiteral("<tr bgcolor=\"#c0c0c0\"> "), QStringLiteral("<th>H</th>"),
                         QStringLiteral("</TR> "), QStringLiteral("<TR><TD>B"),
                         QStringLiteral(" </table>"),
                         QStringLiteral("<b><font size=\"2\" ></font></p>"),
                         QStringLiteral("<font size=\"2\"></p>"),
                         QStringLiteral("F3</font></b></p>"), QStringLiteral("</table> ")}));
        QVERIFY(p.shown.isEmpty());
        QCOMPARE(r.mail.MailTo, QStringLiteral("to@x.np"));
        QCOMPARE(r.mail.CC, QStringLiteral("cc@x.np"));
        QCOMPARE(r.mail.Subject, QStringLiteral("Due"));
        QCOMPARE(r.mail.Body, QStringLiteral("See attached"));
        QCOMPARE(r.mail.FileToAttach, path(QStringLiteral("pre.html")));
    }

    // The workbook entry: typed cells a spreadsheet reader takes without complaint, under the
    // title lines and bold headings; the assembled rows of exportprebuilt read back the same.
    void workbook_data() {
        // Each row gives the heading of one column, the type and format the workbook reader
        // reports for its data cell, and the value as text; the null column has no type, value or
        // format.
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        QTest::newRow("integer") << "Party Name"
                                 << "int"
                                 << "42"
                                 << "General";
        QTest::newRow("amount") << "Amt"
                                << "float"
                                << "1234567.5"
                                << "###,##0.00";
        QTest::newRow("numeric amount") << "Fee"
                                        << "float"
                                        << "12000.5"
                                        << "###,##0.00";
        QTest::newRow("text") << "Txt"
                              << "str"
                              << "a<b & c"
                              << "General";
        QTest::newRow("Devanagari")
            << "Name"
            << "str" << QStringLiteral("\u0913\u092e \u0938\u092b\u094d\u091f") << "General";
        QTest::newRow("date") << "Ddate"
                              << "datetime"
                              << "2024-04-11T00:00:00"
                              << "yyyy-mm-dd";
        QTest::newRow("time") << "Stamp"
                              << "datetime"
                              << "2024-04-11T13:05:09"
                              << "yyyy-mm-dd hh:mm:ss";
        QTest::newRow("yes/no") << "Ok"
                                << "bool"
                                << "true"
                                << "General";
        QTest::newRow("null") << "Nothing"
                              << ""
                              << ""
                              << "";
    }
    void workbook() {
        QFETCH(QString, heading);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, format);
        TestDb db;
        ScriptedPrompter p;
        // The name has no extension; entry 5 makes it book.xlsx.
        p.files.enqueue(path(QStringLiteral("book")));
        p.fileEntries.enqueue(5);
        const auto r = exportStatement(
            p, QStringLiteral("select 42 as \"PARTY NAME\", 1234567.5::float8 as amt, "
                              "12000.50::numeric(12,2) as fee, 'a<b & c' as txt, "
                              "'\u0913\u092e \u0938\u092b\u094d\u091f'::varchar as name, "
                              "date '2024-04-11' as ddate, "
                              "timestamp '2024-04-11 13:05:09' as stamp, true as ok, "
                              "null::int as nothing"));
        QVERIFY(r.written);
        QCOMPARE(r.fileName, path(QStringLiteral("book.xlsx")));
        const QJsonObject book = orv::test::readWorkbook(r.fileName);
        QVERIFY2(!book.contains(QStringLiteral("error")),
                 qPrintable(book.value(QStringLiteral("error")).toString()));
        // The sheet takes its name from the report title.
        QCOMPARE(book[QStringLiteral("sheets")].toArray().first().toString(),
                 QStringLiteral("Receipt Book"));
        const QJsonObject cells = book[QStringLiteral("cells")].toObject();
        const auto at = [&](const QString& ref) { return cells[ref].toObject(); };
        // The title lines, then a blank line, the headings and the row.
        const QStringList titles{"Om Soft & Co", "Kathmandu", "Receipt Book",
                                 "From 2080/12/01 To 2080/12/29", "Printed: today"};
        // The five title lines fill A1 to A5 in bold, A6 stays empty, headings go in row 7 and the
        // data row in row 8.
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(at(QStringLiteral("A%1").arg(i + 1))[QStringLiteral("value")].toString(),
                     titles[i]);
            QVERIFY(at(QStringLiteral("A%1").arg(i + 1))[QStringLiteral("bold")].toBool());
        }
        QVERIFY(!cells.contains(QStringLiteral("A6")));
        const QStringList headings{"Party Name", "Amt",   "Fee", "Txt",    "Name",
                                   "Ddate",      "Stamp", "Ok",  "Nothing"};
        // The column letter follows the select-list order: Party Name is A, Nothing is I.
        const QString column = QString(QChar(char16_t(u'A' + headings.indexOf(heading))));
        QCOMPARE(at(column + QStringLiteral("7"))[QStringLiteral("value")].toString(), heading);
        QVERIFY(at(column + QStringLiteral("7"))[QStringLiteral("bold")].toBool());
        const QJsonObject cell = at(column + QStringLiteral("8"));
        QCOMPARE(cell[QStringLiteral("type")].toString(), type);
        QCOMPARE(cell[QStringLiteral("format")].toString(), format);
        QCOMPARE(cell[QStringLiteral("value")].toVariant().toString(), value);
        QVERIFY(!cell[QStringLiteral("bold")].toBool());
        // For datetime the value is ISO text of 19 characters; taking off 9 leaves the 10 of a
        // date, so the column must be at least as wide as the heading or the value.
        if (!type.isEmpty()) // sized to its contents: room for the longest text of the column
            QVERIFY(book[QStringLiteral("widths")][column].toDouble() >=
                    std::max(heading.size(), value.size() - (type == "datetime" ? 9 : 0)));
        // The workbook entry still asks whether to open the file.
        QCOMPARE(p.shown.value(0).text, QStringLiteral("Open Export File"));
    }

    void prebuiltWorkbook() {
        TestDb db;
        QSqlQuery q(orv::mainDb());
        QVERIFY(q.exec(QStringLiteral("select 'A&B'::varchar as name, 7 as cnt, "
                                      "1234.5::float8 as rate, '12'::varchar as code")));
        QVERIFY(q.next());
        const QSqlRecord row = q.record();
        const QString body = QStringLiteral("<TR>\r\n") +
                             orv::htmlcell(row, QStringLiteral("name")) +
                             orv::htmlcellattr(row, QStringLiteral("cnt"), QStringLiteral("<b>")) +
                             orv::htmlcell(row, QStringLiteral("rate")) +
                             orv::htmlcellattr(row, QStringLiteral("code"), QStringLiteral("<I>")) +
                             QStringLiteral("\r\n");
        ScriptedPrompter p;
        p.files.enqueue(path(QStringLiteral("pre.xlsx")));
        const auto r = orv::exportprebuilt(p, QStringLiteral("T1"), QStringLiteral("T2"),
                                           QStringLiteral("T3"), QString(), QStringLiteral("L"),
                                           orv::htmlheadercell(QStringLiteral("Name")) +
                                               orv::htmlheadercell(QStringLiteral("Count")) +
                                               orv::htmlheadercell(QStringLiteral("Rate")) +
                                               orv::htmlheadercell(QStringLiteral("Code")),
                                           body, QStringLiteral("F1"), {}, {}, 4);
        // No entry is queued, and the result reports entry 5, the workbook, for the .xlsx name.
        QCOMPARE(r.entry, 5);
        const QJsonObject book = orv::test::readWorkbook(r.fileName);
        const QJsonObject cells = book[QStringLiteral("cells")].toObject();
        QVERIFY2(!cells.isEmpty(), qPrintable(book.value(QStringLiteral("error")).toString()));
        QStringList got;
        // QJsonObject iterates its keys in sorted order, so got lists the cells column by column,
        // A1 to A9, then B and so on.
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonObject c = it.value().toObject();
            got << it.key() + QLatin1Char('=') + c[QStringLiteral("type")].toString() +
                       QLatin1Char(':') + c[QStringLiteral("value")].toVariant().toString() +
                       QLatin1Char(':') + c[QStringLiteral("format")].toString() +
                       (c[QStringLiteral("bold")].toBool() ? QStringLiteral(":bold") : QString()) +
                       (c[QStringLiteral("italic")].toBool() ? QStringLiteral(":italic")
                                                             : QString());
        }
        // An empty right title writes no cell, so L lands in A4, A5 stays blank, headings take row
        // 6 and the body row 7. Row 8 stays blank, and the first footer F1 goes in A9.
        QCOMPARE(got, (QStringList{"A1=str:T1:General:bold", "A2=str:T2:General:bold",
                                   "A3=str:T3:General:bold", "A4=str:L:General:bold",
                                   "A6=str:Name:General:bold", "A7=str:A&B:General",
                                   "A9=str:F1:General:bold", "B6=str:Count:General:bold",
                                   "B7=int:7:General:bold", "C6=str:Rate:General:bold",
                                   "C7=float:1234.5:###,##0.00", "D6=str:Code:General:bold",
                                   "D7=str:12:General:italic"}));
    }

    void floats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("millions") << 1234567.5 << QStringLiteral("1,234,567.50");
        QTest::newRow("small") << 0.5 << QStringLiteral("0.50");
        QTest::newRow("negative") << -1234.567 << QStringLiteral("-1,234.57");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
    }
    void floats() {
        QFETCH(double, value);
        QFETCH(QString, text);
        // floattext rounds to two decimals and groups thousands: -1234.567 gives -1,234.57, and
        // 0.5 keeps its leading zero as 0.50.
        QCOMPARE(orv::floattext(value), text);
    }
};

ORV_TEST(ExportDocument)
#include "tst_ExportDocument.moc"
