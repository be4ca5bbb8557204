#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A list written as a spreadsheet workbook (.xlsx): the title lines, one bold heading row,
// the rows with typed cells, and the footer lines, on one worksheet whose columns are sized to
// their contents.
namespace orv {

struct WorkbookCell {
    enum class Kind { Empty, Text, Integer, Amount, Date, DateTime, Boolean };
    Kind kind = Kind::Empty;
    QVariant value;
    bool bold = false;
    bool italic = false;
};

struct WorkbookSheet {
    // Above the table, one line each; empty lines are left out.
    QStringList titles;
    QStringList headings;
    QList<QList<WorkbookCell>> rows;
    // Below the table, bold.
    QStringList footers;
};

// Writes the sheet to name, replacing the file; throws FileError.
void writeWorkbook(const QString& name, const QString& sheetName, const WorkbookSheet& sheet);

// The cells of an HTML table's rows (header cells in <th>, data cells in <td>), as the
// screens that assemble their own rows write them: a right-aligned cell that reads as a
// number becomes one (with two decimals: an amount), other cells stay text.
WorkbookSheet workbookFromHtml(const QString& headerText, const QString& bodyText);

} // namespace orv
