#pragma once

#include "VisitReportFunction.h"

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QLineEdit;
class QWidget;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
class StyledQueryModel;
struct Session;

// What the visit report screens share: their menu items, the range fields, the staff
// lists, running a statement into the grid and exporting it.
namespace reportkit {

// An item of a menu or a menu bar, named for tests and rights.
QAction* addItem(QWidget* menu, const char* name, const QString& caption, const QKeySequence& key,
                 std::function<void()> run);
// "Search" (Ctrl+F) on the grid's rows.
void addSearch(QWidget* menu, DataGrid* grid);
// A read-only field for one end of the range.
QLineEdit* rangeField(QWidget* parent, const char* name);
// The day as the session shows dates: BS text, or the AD date when datetype is "AD".
QString rangeText(const Session& session, const QDate& day);
// The rows of a statement (columns id and empname) after an "All" entry of key 0, which is
// chosen. A failure is shown and leaves the "All" entry alone.
void fillKeyed(KeyedList* list, const QString& allText, const QString& statement,
               const QString& keyColumn, const QString& textColumn, Prompter& prompter);
// A grid over a model of its own, rows selected whole.
DataGrid* reportGrid(QWidget* parent, Session& session, StyledQueryModel* model);
// Runs the statement into the model; a failure is shown and empties it.
bool run(StyledQueryModel& model, const Statement& statement, Prompter& prompter);
// Exports the statement with the session's firm, the title, the date line and, when given
// a range, its period line.
void exportStatement(Prompter& prompter, const Session& session, const QString& title,
                     const Statement& statement, bool withPeriod);

} // namespace reportkit

} // namespace orv
