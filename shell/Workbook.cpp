/*
 * Writes a WorkbookSheet to an .xlsx file with libxlsxwriter and reads such a sheet out of an HTML
 * table. writeWorkbook fills the worksheet top to bottom: titles, a blank row when any title was
 * written, headings, data rows, then a blank row and the footers. It works through a Book, which
 * owns the library's workbook handle, caches cell formats and turns every library error into a
 * FileError. Column widths are gathered from each heading's and cell's shown length while writing
 * and set at the end. workbookFromHtml lets Qt's rich-text parser build the table, then types each
 * cell by its alignment and text.
 */
#include "Workbook.h"

#include "Errors.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <xlsxwriter.h>

namespace orv {

namespace {

using Kind = WorkbookCell::Kind;

// These are spreadsheet number-format codes, stored with each format and applied by the
// spreadsheet program when it shows the cell.
const char* const kAmountFormat = "###,##0.00";
const char* const kDateFormat = "yyyy-mm-dd";
const char* const kDateTimeFormat = "yyyy-mm-dd hh:mm:ss";

// QLocale::c() leaves out group separators by default, and DefaultNumberOptions brings them back.
// So 1234.5 gives "1,234.50", as the amount format shows it, and the commas count toward the
// width.
QString amountText(double value) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value, 'f', 2);
}

// What the spreadsheet shows, for the column's width.
qsizetype shownLength(const WorkbookCell& cell) {
    // Date (10) and DateTime (19) match the lengths of their format codes. Boolean is 5 for
    // "FALSE".
    switch (cell.kind) {
    case Kind::Empty:
        return 0;
    case Kind::Integer:
        return QString::number(cell.value.toLongLong()).size();
    case Kind::Amount:
        return amountText(cell.value.toDouble()).size();
    case Kind::Date:
        return 10;
    case Kind::DateTime:
        return 19;
    case Kind::Boolean:
        return 5;
    case Kind::Text:
        break;
    }
    // A text with line breaks is as wide as its longest line: "ab\ncdef" counts 4.
    qsizetype longest = 0;
    for (const QString& line : cell.value.toString().split(QLatin1Char('\n')))
        longest = std::max(longest, line.size());
    return longest;
}

// The worksheet's name may not hold []:*?/\ and has at most 31 characters.
QString sheetNameOf(const QString& title) {
    QString name = title;
    // The forbidden characters are removed before the cut to 31, then apostrophes are stripped
    // from both ends. "Sales: March/April" becomes "Sales MarchApril", and a title left empty
    // falls back to "Sheet1".
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    name = name.left(31).trimmed();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

class Book {
public:
    // The name goes to the library as UTF-8. A null handle means no workbook could be made, and
    // the constructor throws.
    explicit Book(const QString& name)
        : m_name(name), m_book(workbook_new(name.toUtf8().constData())) {
        if (!m_book)
            throw FileError(name + QStringLiteral(": the workbook could not be made."));
    }
    ~Book() {
        if (m_book)
            workbook_close(m_book); // only after an error; the file is left as it is
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    lxw_worksheet* sheet(const QString& title) {
        lxw_worksheet* s = workbook_add_worksheet(m_book, sheetNameOf(title).toUtf8().constData());
        if (!s)
            throw FileError(m_name + QStringLiteral(": the worksheet could not be made."));
        return s;
    }

    // One format per kind and emphasis, made once.
    lxw_format* format(Kind kind, bool bold, bool italic, int size = 0) {
        // Kind is spaced by 1000, bold adds 1, italic adds 2 and size adds size*4. Bold 14-point
        // Text (kind 1) gives 1000+1+56 = 1057. Keys stay distinct while size is below 250.
        const int key = int(kind) * 1000 + (bold ? 1 : 0) + (italic ? 2 : 0) + size * 4;
        // QMap::value yields nullptr for a key not yet cached, which falls through to making the
        // format.
        if (lxw_format* f = m_formats.value(key))
            return f;
        // The workbook owns each format. The map only keeps the pointer for reuse.
        lxw_format* f = workbook_add_format(m_book);
        if (bold)
            format_set_bold(f);
        if (italic)
            format_set_italic(f);
        if (size > 0)
            format_set_font_size(f, size);
        switch (kind) {
        case Kind::Amount:
            format_set_num_format(f, kAmountFormat);
            break;
        case Kind::Date:
            format_set_num_format(f, kDateFormat);
            break;
        case Kind::DateTime:
            format_set_num_format(f, kDateTimeFormat);
            break;
        default:
            break;
        }
        m_formats.insert(key, f);
        return f;
    }

    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            throw FileError(m_name + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(error)));
    }

    void close() {
        // m_book is cleared before closing. If the close reports an error and check throws, the
        // destructor then finds nothing to close a second time.
        lxw_workbook* book = m_book;
        m_book = nullptr;
        check(workbook_close(book));
    }

private:
    QString m_name;
    lxw_workbook* m_book;
    QMap<int, lxw_format*> m_formats;
};

// A spreadsheet cell holds at most 32767 characters.
QByteArray cellText(const QString& text) {
    // The cut is made on the QString before UTF-8 encoding.
    return text.left(32767).toUtf8();
}

lxw_datetime datetimeOf(const QDateTime& t) {
    // Milliseconds become a fraction of the second: 12:30:05.250 gives 5.25 seconds.
    return {t.date().year(), t.date().month(),  t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second() + t.time().msec() / 1000.0};
}

void writeCell(Book& book, lxw_worksheet* s, lxw_row_t row, lxw_col_t col,
               const WorkbookCell& cell) {
    // The format is fetched before the switch, so an Empty cell still creates or reuses one,
    // though nothing is written.
    lxw_format* f = book.format(cell.kind, cell.bold, cell.italic);
    switch (cell.kind) {
    case Kind::Empty:
        return;
    case Kind::Text:
        book.check(
            worksheet_write_string(s, row, col, cellText(cell.value.toString()).constData(), f));
        return;
    case Kind::Integer:
        book.check(worksheet_write_number(s, row, col, double(cell.value.toLongLong()), f));
        return;
    case Kind::Amount:
        book.check(worksheet_write_number(s, row, col, cell.value.toDouble(), f));
        return;
    case Kind::Date: {
        // A date is written as midnight of that day.
        lxw_datetime d = datetimeOf(QDateTime(cell.value.toDate(), QTime(0, 0)));
        book.check(worksheet_write_datetime(s, row, col, &d, f));
        return;
    }
    case Kind::DateTime: {
        lxw_datetime d = datetimeOf(cell.value.toDateTime());
        book.check(worksheet_write_datetime(s, row, col, &d, f));
        return;
    }
    case Kind::Boolean:
        book.check(worksheet_write_boolean(s, row, col, cell.value.toBool() ? 1 : 0, f));
        return;
    }
}

} // namespace

void writeWorkbook(const QString& name, const QString& sheetName, const WorkbookSheet& sheet) {
    // Once the Book exists, any throw below leaves it to the destructor.
    Book book(name);
    lxw_worksheet* s = book.sheet(sheetName);
    lxw_row_t row = 0;
    bool first = true;
    // The first non-empty title gets 14-point bold; later titles are bold at the default size.
    // Skipped empty titles do not use up "first".
    for (const QString& title : sheet.titles) {
        if (title.isEmpty())
            continue;
        // The company's name stands out as it does on the printed lists.
        book.check(worksheet_write_string(s, row++, 0, cellText(title).constData(),
                                          book.format(Kind::Text, true, false, first ? 14 : 0)));
        first = false;
    }
    if (row > 0)
        ++row;
    // columns is the widest of the headings and every row, so widths covers a row longer than the
    // headings.
    qsizetype columns = sheet.headings.size();
    for (const auto& cells : sheet.rows)
        columns = std::max(columns, cells.size());
    QList<qsizetype> widths(columns, 0);
    for (qsizetype c = 0; c < sheet.headings.size(); ++c) {
        book.check(worksheet_write_string(s, row, lxw_col_t(c),
                                          cellText(sheet.headings[c]).constData(),
                                          book.format(Kind::Text, true, false)));
        // Each width starts at its heading's length.
        widths[c] = sheet.headings[c].size();
    }
    if (!sheet.headings.isEmpty())
        ++row;
    for (const auto& cells : sheet.rows) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            writeCell(book, s, row, lxw_col_t(c), cells[c]);
            widths[c] = std::max(widths[c], shownLength(cells[c]));
        }
        ++row;
    }
    // gap adds one blank row before the first footer actually written, none when all footers are
    // empty.
    bool gap = true;
    for (const QString& footer : sheet.footers) {
        if (footer.isEmpty())
            continue;
        if (gap)
            ++row;
        gap = false;
        book.check(worksheet_write_string(s, row++, 0, cellText(footer).constData(),
                                          book.format(Kind::Text, true, false)));
    }
    // Width is the longest shown text plus 2, kept within 6 to 80. A column of "12" gets 6; a
    // 100-character text gets 80.
    for (qsizetype c = 0; c < columns; ++c)
        book.check(worksheet_set_column(s, lxw_col_t(c), lxw_col_t(c),
                                        double(std::clamp<qsizetype>(widths[c] + 2, 6, 80)),
                                        nullptr));
    // The file is only written on close, and a failure there throws FileError.
    book.close();
}

WorkbookSheet workbookFromHtml(const QString& headerText, const QString& bodyText) {
    // The header row is added only when it holds more than blanks, so row 0 becomes the headings
    // only in that case.
    const bool hasHeader = !headerText.trimmed().isEmpty();
    QTextDocument doc;
    doc.setHtml(
        QStringLiteral("<table>") +
        (hasHeader ? QStringLiteral("<tr>") + headerText + QStringLiteral("</tr>") : QString()) +
        bodyText + QStringLiteral("</table>"));
    WorkbookSheet sheet;
    QTextTable* table = nullptr;
    // The first child frame that is a table is used. Without one an empty sheet is returned.
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame)))
            break;
    if (!table)
        return sheet;
    // Optional minus, a digit, then digits and commas, then an optional fraction captured as group
    // 1. "1,234" matches with no fraction and "-5.00" with one; ".5" does not match.
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    for (int r = 0; r < table->rows(); ++r) {
        QList<WorkbookCell> cells;
        QStringList texts;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cursor = cell.firstCursorPosition();
            // Selecting from the cell's first to its last position yields its whole text, with
            // paragraph breaks as ParagraphSeparator, turned into newlines below.
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            const QString text = cursor.selectedText()
                                     .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                                     .trimmed();
            texts << text;
            WorkbookCell out;
            // charFormat reads the character before the cursor, so moving one step in reads the
            // first character's bold and italic.
            QTextCursor at = cell.firstCursorPosition();
            at.movePosition(QTextCursor::NextCharacter);
            out.bold = at.charFormat().fontWeight() >= QFont::Bold;
            out.italic = at.charFormat().fontItalic();
            const bool right =
                cell.firstCursorPosition().blockFormat().alignment() & Qt::AlignRight;
            const auto m = number.match(text);
            // Only a right-aligned cell that matches becomes a number: "1,234.50" becomes Amount
            // 1234.5 and "1,234" becomes Integer 1234. A left-aligned "42" stays Text.
            if (text.isEmpty())
                out.kind = Kind::Empty;
            else if (right && m.hasMatch()) {
                QString plain = text;
                plain.remove(QLatin1Char(','));
                out.kind = m.captured(1).isEmpty() ? Kind::Integer : Kind::Amount;
                out.value = m.captured(1).isEmpty() ? QVariant(plain.toLongLong())
                                                    : QVariant(plain.toDouble());
            } else {
                out.kind = Kind::Text;
                out.value = text;
            }
            cells << out;
        }
        // Headings keep only the cell texts; their bold and italic are not carried over.
        if (hasHeader && r == 0)
            sheet.headings = texts;
        else
            sheet.rows << cells;
    }
    return sheet;
}

} // namespace orv
