#pragma once

#include <QDialog>
#include <QSqlRecord>
#include <QVariantMap>

class QLineEdit;
class QMenu;
class QMenuBar;
class QHBoxLayout;
class QKeyEvent;
class QSqlQueryModel;
class QVBoxLayout;

namespace orv {

class DataGrid;
class Prompter;
class StyledQueryModel;

// A grid column: the statement's column and the title shown over it (the column's own
// name when empty).
struct GridColumn {
    QString field;
    QString title;
};

// Runs a statement with its bound values into a grid's model. Throws DbError.
void fillModel(QSqlQueryModel& model, const QString& text, const QVariantMap& binds = {});
// The same, reading the rows as the grid scrolls to them: for lists too long to read whole.
void openModel(QSqlQueryModel& model, const QString& text, const QVariantMap& binds = {});
// Shows the named columns in the statement's order with their titles and hides the others.
void showColumns(DataGrid& grid, QSqlQueryModel& model, const QList<GridColumn>& columns);
// The record of the grid's current row; the first row when none is current, an empty
// record when the grid is empty.
QSqlRecord currentRecord(const DataGrid& grid, const QSqlQueryModel& model);

// The small search dialogs through which the entry screens choose a client, a group, a
// district or an account: a search field re-running the dialog's query on every key
// released, a grid, and the result taken from the grid's current row however the dialog
// is closed. Enter in the search field closes, Down moves into the grid, Enter or a
// double-click in the grid closes.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    void done(int result) override;

protected:
    LookupDialog(Prompter& prompter, const QString& caption, const QString& searchName,
                 QWidget* parent);

    // The dialog's query with the text of the search field.
    virtual void search(const QString& text) = 0;
    // Copies the current row into the result fields.
    virtual void takeResult() = 0;
    // Keys of the search field and the grid; true when handled.
    virtual bool searchKeyPressed(QKeyEvent* event);
    virtual bool gridKeyPressed(QKeyEvent* event);
    virtual void gridKeyReleased() {}
    virtual void gridDoubleClicked() { accept(); }

    // Runs the statement into the grid; a database error is shown and leaves the grid empty.
    bool fill(const QString& text, const QVariantMap& binds = {});
    QSqlRecord current() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    Prompter& m_prompter;
    QMenuBar* m_menuBar;
    QMenu* m_function;
    QVBoxLayout* m_layout;
    // The search field's row; a dialog may add its own filters to it.
    QHBoxLayout* m_searchRow;
    QLineEdit* m_search;
    DataGrid* m_grid;
    StyledQueryModel* m_model;
};

} // namespace orv
