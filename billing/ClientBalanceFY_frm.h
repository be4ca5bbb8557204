#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
class StyledQueryModel;
struct Session;

// Per contract row: the due, the last invoice, receipt and visit days, and what was
// invoiced, discounted and paid in the current fiscal year and the four before it.
class TClientBalanceFY_frm : public QDialog {
    Q_OBJECT
public:
    TClientBalanceFY_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TClientBalanceFY_frm() override;

    // The procedure's call with the screen's choices.
    QString statement() const;
    // Reads the list; false after an error.
    bool refresh();
    void exportList();
    // The titles of the fiscal-year columns, current year first (INV, DISC, PAID each).
    const QStringList& yearTitles() const { return m_titles; }

    QPushButton* btnrefresh;
    KeyedList* cbostaff;
    QLineEdit* txtsearch;
    KeyedList* cbosector;
    QComboBox* cbostatus;
    QCheckBox* chkNoInvoice;
    QCheckBox* chkInvoice;
    QCheckBox* chkPaid;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLists();
    void showGridColumns();

    Session& m_session;
    Prompter& m_prompter;
    StyledQueryModel* m_rows;
    QStringList m_titles;
    bool m_shown = false;
};

} // namespace orv
