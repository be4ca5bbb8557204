/*
 * Writes a list to a file the user names, either as an HTML document or as an .xlsx workbook.
 * runExport asks for the name and the save-dialog entry, settles the extension, then calls one of
 * two writers that the public functions pass in. The HTML writer streams lines through ExportFile,
 * and the workbook writer fills a WorkbookSheet and hands it to writeWorkbook. Cells are shaped by
 * the column's PostgreSQL type number: datasetcell and cellwith do this for HTML, workbookcell for
 * the workbook. A database or file error thrown while writing is shown, and the export ends with
 * written false.
 */
#include "ReportExport.h"

#include "Calendar.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Prompter.h"
#include "TextRoutines.h"
#include "Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QUrl>
#include <functional>

namespace orv {

namespace {

// PostgreSQL type numbers, as the driver reports them.
enum Oid : int {
    // The switches below compare QSqlField::typeID() with these numbers; a type not listed here
    // falls to each switch's default case.
    BoolOid = 16,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestamptzOid = 1184,
    NumericOid = 1700,
};

// Opening tags of an HTML cell; the cell's text follows them on the same line.
const QString kRight = QStringLiteral("<TD align= \"right\" >");
const QString kFont = QStringLiteral("<FONT size = \"2\">");

QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

// A value as the server's own text output writes it.
QString plaintext(const QVariant& v) {
    // A null value of any type gives empty text before its type is looked at.
    if (v.isNull())
        return {};
    // Dates and times are written in ISO order and booleans as "True"/"False"; any other type
    // takes QVariant's own text conversion.
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// Reads the value through its text, so a numeric value the driver hands over as a string is read
// the same way as a double. For example, 1234.5 gives "1,234.50"; null stays empty.
QString numbertext(const QVariant& v) {
    return v.isNull() ? QString() : floattext(v.toString().toDouble());
}

// One cell line of exportdataset.
QString datasetcell(const QSqlField& field) {
    const QVariant v = field.value();
    // Only int4, int8 and the float types are right-aligned here; int2, numeric and every other
    // type fall to the default and are written as escaped plain text in a left-aligned cell.
    switch (field.typeID()) {
    case Int4Oid:
    case Int8Oid: // what counts and sums of integers come back as here
        // Integers are written without grouping (1234 gives "1234"), unlike floats, which go
        // through floattext.
        return kRight + kFont + (v.isNull() ? QString() : QString::number(v.toLongLong()));
    case Float4Oid:
    case Float8Oid:
        return kRight + kFont + numbertext(v);
    default:
        return QStringLiteral("<TD>") + kFont + esc(plaintext(v));
    }
}

// extra is placed after the cell tag and before the font tag without escaping. For example, extra
// "<B>" gives "<TD><B><FONT size = "2">" followed by the value.
QString cellwith(const QSqlRecord& row, const QString& column, const QString& extra) {
    const QSqlField field = row.field(column);
    const QVariant v = field.value();
    const QString left = QStringLiteral("<TD>") + extra + kFont;
    const QString right = QStringLiteral("<TD align= \"right\" >") + extra + kFont;
    switch (field.typeID()) {
    case BoolOid:
        return left + (v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    case TextOid:
    case BpcharOid:
    case VarcharOid:
        return left + esc(v.toString());
    case DateOid:
    case TimestampOid:
    case TimestamptzOid:
        // Timestamps are cut to their date and shown in the system locale's short format, unlike
        // plaintext's yyyy-MM-dd.
        return left + (v.isNull() ? QString()
                                  : QLocale::system().toString(v.toDate(), QLocale::ShortFormat));
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return right + (v.isNull() ? QString() : QString::number(v.toLongLong()));
    case Float4Oid:
    case Float8Oid:
    case NumericOid: // the amounts, which the old server held as floating money
        return right + numbertext(v);
    // Any other type yields an empty string, with no cell tag at all.
    default:
        return {};
    }
}

// Every write is checked; a failure throws FileError carrying the file's name and the system's
// message, and runExport catches it.
class ExportFile {
public:
    // The file is not opened until create(), so nothing is made on disk before the name is
    // settled.
    explicit ExportFile(const QString& name) : m_file(name) {}
    void create() {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileError(m_file.fileName() + QStringLiteral(": ") + m_file.errorString());
    }
    void line(const QString& text) {
        // Each line ends in CRLF and is encoded as UTF-8; a write shorter than the encoded bytes
        // counts as a failure.
        const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
        if (m_file.write(bytes) != bytes.size())
            throw FileError(m_file.fileName() + QStringLiteral(": ") + m_file.errorString());
    }
    void close() {
        // Flushes first so that a failure to write the buffered bytes is reported, since
        // QFile::close returns nothing.
        if (!m_file.flush())
            throw FileError(m_file.fileName() + QStringLiteral(": ") + m_file.errorString());
        m_file.close();
    }

private:
    QFile m_file;
};

// Lines 5 to 13 of the document, shared by both routines.
void writeHeading(ExportFile& f, const QString& title1, const QString& title2,
                  const QString& title3, const QString& rightHeading, const QString& leftHeading,
                  int columns) {
    // The bold and font tags opened on this first title line are closed on the third.
    f.line(QStringLiteral("<p align=\"center\" ><b><font size=\"5\" >") + esc(title1) +
           QStringLiteral("</font></p>"));
    f.line(QStringLiteral("<P align=\"center\"><font size=\"4\">") + esc(title2) +
           QStringLiteral("</p>"));
    f.line(QStringLiteral("<p align=\"center\">") + esc(title3) +
           QStringLiteral("</font></b></p>"));
    f.line(QStringLiteral("<table border=\"0\" WIDTH=100%>"));
    f.line(QStringLiteral("<tr>"));
    f.line(QStringLiteral("<TD colspan=\"2\">") + esc(leftHeading) + QStringLiteral("</TD>"));
    // The left heading always spans two columns and the right one the rest, with at least one. For
    // example, 7 columns give spans of 2 and 5, and 2 columns give 2 and 1.
    f.line(QStringLiteral("<TD colspan=\"") + QString::number(std::max(1, columns - 2)) +
           QStringLiteral("\" align=\"right\">") + esc(rightHeading) + QStringLiteral("</TD>"));
    f.line(QStringLiteral("</TR> </table> "));
    // This bordered table is left open for the caller's heading row and data rows; writeFooter
    // closes it.
    f.line(QStringLiteral(" <table border=\"1\" WIDTH=100%> "));
}

void writeFooter(ExportFile& f, const QString& footer1, const QString& footer2,
                 const QString& footer3) {
    // Closes the data table before the three footer lines, which share one bold, size-2 run.
    f.line(QStringLiteral(" </table>"));
    f.line(QStringLiteral("<b><font size=\"2\" >") + esc(footer1) + QStringLiteral("</font></p>"));
    f.line(QStringLiteral("<font size=\"2\">") + esc(footer2) + QStringLiteral("</p>"));
    f.line(esc(footer3) + QStringLiteral("</font></b></p>"));
    f.line(QStringLiteral("</table> "));
}

// The save dialog's entry for a workbook.
constexpr int kWorkbookEntry = 5;

// The workbook's cell for a value of the column's type: amounts and other fractions are
// numbers shown as "###,##0.00", dates real dates.
WorkbookCell workbookcell(const QSqlField& field) {
    // A null value gives a default WorkbookCell whatever the column's type.
    const QVariant v = field.value();
    using Kind = WorkbookCell::Kind;
    if (v.isNull())
        return {};
    switch (field.typeID()) {
    case BoolOid:
        return {Kind::Boolean, v.toBool()};
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        return {Kind::Integer, v.toLongLong()};
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        // Amounts go through their text to a double, as in numbertext, so numeric values that
        // arrive as strings still become numbers.
        return {Kind::Amount, v.toString().toDouble()};
    case DateOid:
        return {Kind::Date, v.toDate()};
    case TimestampOid:
    case TimestamptzOid:
        return {Kind::DateTime, v.toDateTime()};
    default:
        // Text and any other type become text cells in plaintext's form.
        return {Kind::Text, plaintext(v)};
    }
}

// The left heading comes before the right one here, while writeHeading takes them in the opposite
// order.
QStringList titlesOf(const QString& title1, const QString& title2, const QString& title3,
                     const QString& leftHeading, const QString& rightHeading) {
    return {title1, title2, title3, leftHeading, rightHeading};
}

// Steps 1 and 3/4 around the writing of the document: writeHtml for the HTML entries,
// writeBook (with the file's name) for the workbook.
ExportResult runExport(Prompter& prompter, const PrebuiltMail& mail,
                       const std::function<void(ExportFile&)>& writeHtml,
                       const std::function<void(const QString&)>& writeBook) {
    // Starts empty (no name, entry 0, written false), which is what a cancelled dialog returns.
    ExportResult r;
    int entry = 0;
    // entry receives the 1-based position of the chosen entry in exportfilter's list.
    QString name = prompter.saveFileNameEntry(QString(), QString(), exportfilter(), &entry);
    if (name.isEmpty())
        return r;
    // Falls back to the suffix: "list.htm" gives 3, "list.xlsx" gives 5, and an unknown suffix
    // gives 1. Entry 4 is never chosen this way, since it shares Html's extension.
    if (entry < 1 || entry > kWorkbookEntry) {
        // A prompter that cannot tell the entry: the name's extension says it.
        const QString suffix = QFileInfo(name).suffix().toLower();
        entry = suffix == QLatin1String("doc")            ? 2
                : suffix.startsWith(QLatin1String("htm")) ? 3
                : suffix == QLatin1String("xlsx")         ? kWorkbookEntry
                                                          : 1;
    }
    // Adds the entry's extension only when the name has none, so "sales" with entry 2 becomes
    // "sales.doc", while a name that already has an extension keeps it whatever the entry.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringList{QStringLiteral(".xls"), QStringLiteral(".doc"), QStringLiteral(".html"),
                            QStringLiteral(".html"), QStringLiteral(".xlsx")}
                    .at(entry - 1);
    // The name and entry are recorded before writing, so the caller sees them even when written
    // stays false.
    r.fileName = name;
    r.entry = entry;
    try {
        // The workbook writer makes its own file from the name; only the HTML path opens an
        // ExportFile here.
        if (entry == kWorkbookEntry) {
            writeBook(name);
        } else {
            ExportFile f(name);
            f.create();
            writeHtml(f);
            f.close();
        }
    } catch (const DbError& e) {
        showError(prompter, e);
        return r;
    } catch (const FileError& e) {
        showError(prompter, e);
        return r;
    }
    r.written = true;
    const QString full = QFileInfo(name).absoluteFilePath();
    // For E-m@il, the mail gets the name as entered rather than the full path, and the open
    // question is skipped.
    if (entry == 4) {
        r.mail = {mail.to, mail.cc, mail.bcc, mail.subject, mail.body, name};
        return r;
    }
    // The question defaults to No; the file is opened only on an explicit Yes.
    if (prompter.question(QStringLiteral("Open Export File"), full, Prompter::Buttons::YesNo,
                          Prompter::Answer::No) == Prompter::Answer::Yes)
        prompter.openWithSystem(QUrl::fromLocalFile(full));
    return r;
}

} // namespace

// The order of the entries fixes the numbers used in runExport's extension list, its suffix
// fallback and ExportResult::entry.
QString exportfilter() {
    return QStringLiteral("Excel (*.xls);;Word (*.doc);;Html (*.html);;E-m@il (*.html);;"
                          "Excel Workbook (*.xlsx)");
}

QString periodline(const QDate& from, const QDate& to) {
    return QStringLiteral("From: ") + adtobs(from) + QStringLiteral(" To ") + adtobs(to);
}

QString dateline(const QDate& day) {
    return QStringLiteral("Date: ") + QLocale().toString(day, QLocale::ShortFormat) +
           QStringLiteral(" (") + adtobs(day) + QStringLiteral(")");
}

// The C locale gives a '.' decimal point on every workstation; resetting the options clears
// OmitGroupSeparator, which the C locale sets by default, so commas appear.
QString floattext(double value) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions); // with the thousands separator
    QString s = c.toString(value, 'f', 2);
    // A small negative such as -0.004 rounds to "-0.00", which is shown as "0.00".
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s;
}

ExportResult exportdataset(Prompter& prompter, const QString& title1, const QString& title2,
                           const QString& title3, const QString& rightHeading,
                           const QString& leftHeading, const QSqlDatabase& db,
                           const QString& statement, const QString& footer1, const QString& footer2,
                           const QString& footer3, const QVariantMap& binds) {
    // Shared by both writers, so the statement runs once, inside whichever writer runExport calls,
    // and a DbError it throws reaches runExport's handler.
    const auto run = [&](SqlQuery& q) {
        q.prepare(statement);
        for (auto it = binds.begin(); it != binds.end(); ++it)
            q.bind(it.key(), it.value());
        q.raw().setForwardOnly(true);
        q.exec();
    };
    const auto writeBook = [&](const QString& name) {
        SqlQuery q(db);
        run(q);
        // The record read before the first next() gives the column names used for headings.
        const QSqlRecord columns = q.raw().record();
        WorkbookSheet sheet;
        sheet.titles = titlesOf(title1, title2, title3, leftHeading, rightHeading);
        for (int c = 0; c < columns.count(); ++c)
            sheet.headings << propercase(columns.fieldName(c));
        while (q.next()) {
            const QSqlRecord row = q.raw().record();
            QList<WorkbookCell> cells;
            for (int c = 0; c < row.count(); ++c)
                cells << workbookcell(row.field(c));
            sheet.rows << cells;
        }
        sheet.footers = {footer1, footer2, footer3};
        writeWorkbook(name, title3, sheet);
    };
    // An empty mail is passed, so the E-m@il entry gives a mail carrying only the file to attach.
    return runExport(
        prompter, {},
        [&](ExportFile& f) {
            SqlQuery q(db);
            run(q);
            const QSqlRecord columns = q.raw().record();
            const int n = columns.count();
            f.line(QStringLiteral("<!DOCTYPE html>"));
            f.line(QStringLiteral("<html lang = \"en\" >"));
            f.line(QStringLiteral("<head></head>"));
            f.line(QStringLiteral("<meta http - equiv = \"Content -Type\" content = \"text/html; "
                                  "charset=utf-8\" />"));
            writeHeading(f, title1, title2, title3, rightHeading, leftHeading, n);
            // One th is opened here, and each column's line closes its th and opens the next,
            // except for the last.
            f.line(QStringLiteral("<tr bgcolor=\"#c0c0c0\"> <th><B><FONT size = \"2\"> "));
            for (int c = 0; c < n; ++c)
                f.line(QStringLiteral("<span style=\"text-transform: capitalize\"> ") +
                       esc(propercase(columns.fieldName(c))) +
                       (c + 1 < n ? QStringLiteral("</th><th> ") : QStringLiteral("</th>")));
            f.line(QStringLiteral("</TR> "));
            while (q.next()) {
                f.line(QStringLiteral("<TR>"));
                const QSqlRecord row = q.raw().record();
                for (int c = 0; c < n; ++c)
                    f.line(datasetcell(row.field(c)));
            }
            writeFooter(f, footer1, footer2, footer3);
        },
        writeBook);
}

// headerText and bodyText go out unescaped, and the workbook is rebuilt from them by
// workbookFromHtml; columns only sets the right heading's span.
ExportResult exportprebuilt(Prompter& prompter, const QString& title1, const QString& title2,
                            const QString& title3, const QString& rightHeading,
                            const QString& leftHeading, const QString& headerText,
                            const QString& bodyText, const QString& footer1, const QString& footer2,
                            const QString& footer3, int columns, const PrebuiltMail& mail) {
    return runExport(
        prompter, mail,
        [&](ExportFile& f) {
            f.line(QStringLiteral("<html>"));
            writeHeading(f, title1, title2, title3, rightHeading, leftHeading, columns);
            f.line(QStringLiteral("<tr bgcolor=\"#c0c0c0\"> "));
            f.line(headerText);
            f.line(QStringLiteral("</TR> "));
            f.line(bodyText);
            writeFooter(f, footer1, footer2, footer3);
        },
        [&](const QString& name) {
            WorkbookSheet sheet = workbookFromHtml(headerText, bodyText);
            sheet.titles = titlesOf(title1, title2, title3, leftHeading, rightHeading);
            sheet.footers = {footer1, footer2, footer3};
            writeWorkbook(name, title3, sheet);
        });
}

// The cell carries no extra markup.
QString htmlcell(const QSqlRecord& row, const QString& column) {
    return cellwith(row, column, QString());
}

QString htmlcellattr(const QSqlRecord& row, const QString& column, const QString& extra) {
    return cellwith(row, column, extra);
}

// The caption is escaped, unlike the extra markup passed to htmlcellattr.
QString htmlheadercell(const QString& caption) {
    return QStringLiteral(
               "<th><b><FONT size = \"2\"> <span style=\"text-transform: capitalize\">") +
           esc(caption) + QStringLiteral("</b></th>");
}

} // namespace orv
