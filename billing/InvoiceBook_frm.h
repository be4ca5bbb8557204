#pragma once

#include "BookFunction.h"
#include "FiscalYears.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSqlRecord;

namespace orv {

class BsDateEdit;
class DataGrid;
class KeyedList;
class Prompter;
class PagedQueryModel;
class TDateRangeFrm;
class Workstation;
struct Session;

// The invoices of a period with their discount, paid and due, and the follow-up of each:
// its expected payment day, its distribution marks, its estimate or envelope, an edit while
// it is unpaid. Opened in one of four roles; the three due roles list every invoice up to
// the newest one instead of a period.
class TInvoiceBook_frm : public QDialog {
    Q_OBJECT
public:
    enum class Role { Book, Due, NotDistributed, OriginalNotDistributed };

    TInvoiceBook_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                     const Workstation& workstation, QWidget* parent = nullptr);
    ~TInvoiceBook_frm() override;

    // Set before showing.
    void setRole(Role role);
    // What the screen opens from its rows; set by the opener.
    std::function<void(const QString& invNo, const QString& how)> invoicePrinter;
    std::function<void(const QString& name, const QString& address)> envelopePrinter;
    std::function<void(const QString& invNo)> invoiceEditor;

    QString duewise;
    QString OrderField;
    QString OrderBy;

    // Button1 in this role; search typing and the pay day refresh with their text.
    void refreshButton();
    void refresh(const QString& search);
    void editInvoice();
    // Supervisors: the invoice marked cancelled, with a reason, when no live receipt is
    // against it.
    void cancelInvoice();
    void distribute(DistributionMark mark);
    void printRow();
    void enterPayDay();
    void report();
    void exportList();
    void dueList();
    void ageingList();
    void weeklyTarget();

    // The statement of the list as it is shown.
    const QString& listStatement() const { return m_statement; }
    // The record of the grid's current row; empty when there is none.
    QSqlRecord currentRow() const;

    QWidget* panel3;
    QPushButton* Button1;
    QComboBox* cbodate;
    QLineEdit* txtinit;
    QLineEdit* txtfinal;
    QCheckBox* chkfirm;
    QLineEdit* txtsearch;
    KeyedList* cbotype;
    KeyedList* cbostaff;
    QComboBox* cboFy;
    QCheckBox* chkfy;
    QCheckBox* chkpay_date;
    BsDateEdit* txtpay_date_init;
    BsDateEdit* txtpay_date_final;
    QCheckBox* chkEnvelop;
    QCheckBox* chkprint;
    QCheckBox* chkdue;
    QCheckBox* chkdistribute;
    QCheckBox* chkorg_inv;
    QLineEdit* txtamount;
    QLineEdit* txtdiscount;
    QLineEdit* txtpaid;
    QLineEdit* txtdue;
    DataGrid* DBGrid1;
    QLineEdit* txtpay_day;
    QAction* actDistribute;
    QAction* actOriginal;
    QAction* actInvoiceCancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    void opening();
    InvoiceBookFilter filter(const QString& search) const;
    bool runList(const QString& search);
    // Shows the totals; the number of rows listed.
    int showTotals(const InvoiceBookFilter& f, const QSqlDatabase& db);
    void showColumns();
    void placePayDay();
    void moveRow(int by);
    bool locate(const QString& invNo);
    void runReport(const QString& report, const QString& caption, const QString& init,
                   const QString& final, const QString& invno, const QString& fromdate);
    QString rangeText() const;

    Session& m_session;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    const Workstation& m_workstation;
    Role m_role = Role::Book;
    PagedQueryModel* m_model;
    FiscalYearList m_years;
    QString m_statement;
    InvoiceBookFilter m_filter;
    QString m_search;
    ListOrder m_order;
    bool m_opened = false;
};

} // namespace orv
