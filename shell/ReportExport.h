#pragma once

#include "Db.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>

// What a list screen shows, saved as one HTML document under a name the user picks. The
// same HTML goes out whichever of the entries "Excel", "Word", "Html" and "E-m@il" of the
// save dialog the user takes; only the name, and so the program that opens it, differs.
// "Excel Workbook" writes a real .xlsx instead: the title lines, bold headings, amounts as
// numbers shown "###,##0.00", dates as date cells (AD, yyyy-mm-dd), columns sized to fit.
//
// Texts from the database (cells, column titles) and the caller's titles, headings and
// footers are HTML-escaped; the header and body text handed to exportprebuilt are HTML
// already and go out as they are, so build them with htmlheadercell / htmlcell /
// htmlcellattr.
//
//   exportdataset(prompter, session.curfirmname, session.companyaddress,
//                 QStringLiteral("Receipt Book"), periodText, printText, mainDb(), statement);
namespace orv {

class Prompter;

// The mail the "E-m@il" entry assembles. Nothing sends it.
struct ExportMail {
    QString MailTo;
    QString CC;
    QString BCC;
    QString Subject;
    QString Body;
    QString FileToAttach;
};

struct ExportResult {
    // Empty when the user cancelled the save dialog.
    QString fileName;
    // The save dialog's entry: 1 Excel, 2 Word, 3 Html, 4 E-m@il, 5 Excel Workbook.
    int entry = 0;
    // False when a database or file error ended the export (its message was shown).
    bool written = false;
    // Filled for the "E-m@il" entry.
    ExportMail mail;
};

// The save dialog's filter.
QString exportfilter();

// Runs the statement (with its bound values) on db and writes its rows. A database error or
// a file that cannot be written is shown and ends the export; a partly written file
// remains. Then offers to open the file ("Open Export File"), except for "E-m@il".
ExportResult exportdataset(Prompter& prompter, const QString& title1, const QString& title2,
                           const QString& title3, const QString& rightHeading,
                           const QString& leftHeading, const QSqlDatabase& db,
                           const QString& statement, const QString& footer1 = {},
                           const QString& footer2 = {}, const QString& footer3 = {},
                           const QVariantMap& binds = {});

struct PrebuiltMail {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString body;
};

// Writes the header cells and body rows the caller assembled; columns is the caller's
// column count (for the right heading's span).
ExportResult exportprebuilt(Prompter& prompter, const QString& title1, const QString& title2,
                            const QString& title3, const QString& rightHeading,
                            const QString& leftHeading, const QString& headerText,
                            const QString& bodyText, const QString& footer1, const QString& footer2,
                            const QString& footer3, int columns, const PrebuiltMail& mail = {});

// One cell of the row's column, by the column's type: boolean TRUE/FALSE, text, a date in
// the workstation's short format, integers right-aligned, floats and amounts right-aligned
// as "###,##0.00"; other types give an empty text.
QString htmlcell(const QSqlRecord& row, const QString& column);
// The same cell with extra attributes or markup placed in the cell's tag.
QString htmlcellattr(const QSqlRecord& row, const QString& column, const QString& extra);
QString htmlheadercell(const QString& caption);

// The lines a list export carries under its title: "From: " + start in BS + " To " + end in
// BS, and "Date: " + the day in the short date format + " (" + the day in BS + ")".
QString periodline(const QDate& from, const QDate& to);
QString dateline(const QDate& day);

// 1234567.5 -> "1,234,567.50".
QString floattext(double value);

} // namespace orv
