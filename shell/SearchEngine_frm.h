#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

class QAbstractItemView;
class QLineEdit;
class QPushButton;

namespace orv {

// "Search Engine": moves the current row of a screen's grid to the next row holding a text
// in any of its columns. The grid's rows are the open query and its current row is the
// query's cursor, so the found row is the one the grid shows selected.
class TSearchEngine_frm : public QDialog {
    Q_OBJECT
public:
    explicit TSearchEngine_frm(QWidget* parent = nullptr);

    // "BDE" (a query of the main database), "ADO" or "ADOPROC": says which of the three
    // grids below is searched. The three are searched alike.
    QString QueryType = QStringLiteral("BDE");
    QPointer<QAbstractItemView> SearchingQuery;
    QPointer<QAbstractItemView> SearchingADOQuery;
    QPointer<QAbstractItemView> SearchingADOprocQuery;

    void FindClick();
    void FindNextClick();
    void FirstClick();
    void LastClick();

    QLineEdit* txtsearch;
    QPushButton* btnFind;
    QPushButton* btnFindNext;
    QPushButton* btnFirst;
    QPushButton* btnLast;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAbstractItemView* dataset() const;
};

// Searches from the grid's current row down to the last row (no wrap) for a row with the
// text in any column, ignoring letter case, and leaves the current row on the first hit.
// Without a hit the current row goes back to the row before the starting one (the first
// row when it started on the first). True on a hit.
bool gridsearch(QAbstractItemView& grid, const QString& text);
// The value of a column of the grid's row as the search reads it: whole numbers in
// decimal, floating numbers in the general format, texts as stored, dates and date-times
// as the date in the short date format, booleans "TRUE" or "FALSE". Nothing for values of
// other types, which the search skips.
std::optional<QString> fieldtext(const QAbstractItemView& grid, int row, int column);
bool containstext(const QString& text, const QString& part);

// Opens the dialog modally on a grid over a query of the main database.
void showsearchdialog(QAbstractItemView& grid, QWidget* parent = nullptr);

} // namespace orv
