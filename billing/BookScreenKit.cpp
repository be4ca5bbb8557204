/*
 * Shared helpers for the book screens: named tick boxes, compact right-aligned total fields, short
 * local dates, and a guarded export of whichever list statement a screen last ran. The export adds
 * a header with the firm name and address, today's date in both AD and BS, and the From/To texts
 * the caller passes.
 */
#include "BookScreenKit.h"

#include "Calendar.h"
#include "DataAccess.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "Prompter.h"
#include "ReadServer.h"
#include "ReportExport.h"
#include "Session.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>

namespace orv::bookkit {

// The box belongs to parent and is deleted with it; the C-string name becomes its object name,
// read as Latin-1.
QCheckBox* tick(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLineEdit* totalField(QWidget* parent, const char* name) {
    QLineEdit* e = textField(parent, name, 0, true);
    e->setAlignment(Qt::AlignRight);
    // Capped at 130 pixels so a row of totals stays compact, with digits lined up on the right.
    e->setMaximumWidth(130);
    return e;
}

// Uses the default QLocale, so the same day prints differently on workstations set to different
// locales.
QString adText(const QDate& day) {
    return QLocale().toString(day, QLocale::ShortFormat);
}

void exportList(Prompter& prompter, const Session& session, const QString& title,
                const QString& from, const QString& to, const QString& statement) {
    // An empty statement means the screen's list has never run, so there is nothing to export.
    if (statement.isEmpty()) {
        prompter.information(QStringLiteral("Export: refresh the list first."));
        return;
    }
    // The BS conversion and the export run inside the same try, so a failure in either is shown to
    // the user and not passed on to the caller.
    try {
        exportdataset(prompter, session.curfirmname, session.companyaddress, title,
                      QStringLiteral("Date: ") + adText(session.gDate) + QStringLiteral(" (") +
                          adtobs(session.gDate) + QStringLiteral(")"),
                      QStringLiteral("From: ") + from + QStringLiteral(" To ") + to, readDb(),
                      statement);
    } catch (const std::exception& e) {
        showError(prompter, e);
    }
}

} // namespace orv::bookkit
