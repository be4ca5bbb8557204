/*
 * Builds the parts the visit report screens share: menu actions tied to callbacks, range text
 * fields and their date text, keyed lists filled from a statement behind an "All" entry, a
 * single-row-selection grid over a StyledQueryModel, and running or exporting a Statement.
 * fillKeyed, run and exportStatement catch their errors and hand them to the Prompter instead of
 * letting them leave the screen.
 */
#include "VisitReportKit.h"

#include "Calendar.h"
#include "DataGrid.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "LookupDialog.h"
#include "Prompter.h"
#include "ReportExport.h"
#include "SearchEngine_frm.h"
#include "Session.h"
#include "StyledQueryModel.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>

namespace orv::reportkit {

// The action is parented to the menu, which owns it, so one call serves both a QMenu and a
// QMenuBar. An empty key sets no shortcut. The menu is the connection's context, so the callback
// is dropped along with the menu.
QAction* addItem(QWidget* menu, const char* name, const QString& caption, const QKeySequence& key,
                 std::function<void()> run) {
    auto* a = new QAction(caption, menu);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    menu->addAction(a);
    QObject::connect(a, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return a;
}

void addSearch(QWidget* menu, DataGrid* grid) {
    addItem(menu, "Search", QStringLiteral("Search"), QKeySequence(Qt::CTRL | Qt::Key_F),
            [grid] { showsearchdialog(*grid, grid->window()); });
}

QLineEdit* rangeField(QWidget* parent, const char* name) {
    QLineEdit* f = textField(parent, name, 0, true);
    f->setMaximumWidth(110);
    return f;
}

// Only a datetype of exactly "AD" gets the locale's short date; any other value, an empty one
// included, gets adtobs text.
QString rangeText(const Session& session, const QDate& day) {
    if (session.datetype == QLatin1String("AD"))
        return QLocale().toString(day, QLocale::ShortFormat);
    return adtobs(day);
}

// The "All" entry with key 0 always comes first and is chosen at the end, even when the statement
// fails; rows read before a DbError stay in the list.
void fillKeyed(KeyedList* list, const QString& allText, const QString& statement,
               const QString& keyColumn, const QString& textColumn, Prompter& prompter) {
    list->clear();
    list->addEntry(allText, 0);
    try {
        SqlQuery q;
        q.exec(statement);
        // The lists of the old screens kept 100 keys beside the entries; no limit here.
        while (q.next())
            list->addEntry(q.value(textColumn).toString(), q.value(keyColumn).toInt());
    } catch (const DbError& e) {
        showError(prompter, e);
    }
    list->setCurrentIndex(0);
}

DataGrid* reportGrid(QWidget* parent, Session& session, StyledQueryModel* model) {
    auto* grid = new DataGrid(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setSession(&session);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSourceModel(model);
    return grid;
}

// Returns false on a DbError, so callers skip naming and sizing the columns.
bool run(StyledQueryModel& model, const Statement& statement, Prompter& prompter) {
    try {
        fillquery(model, statement);
        return true;
    } catch (const DbError& e) {
        showError(prompter, e);
        return false;
    }
}

// Catches any std::exception, so a failure outside the database is shown as well. Without
// withPeriod an empty QString takes the period line's place.
void exportStatement(Prompter& prompter, const Session& session, const QString& title,
                     const Statement& statement, bool withPeriod) {
    try {
        exportdataset(prompter, session.curfirmname, session.companyaddress, title,
                      dateline(session.gDate),
                      withPeriod ? periodline(session.fromdate, session.todate) : QString(),
                      mainDb(), statement.text, {}, {}, {}, statement.binds);
    } catch (const std::exception& e) {
        showError(prompter, e);
    }
}

} // namespace orv::reportkit
