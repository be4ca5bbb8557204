#pragma once

#include "BookFunction.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSqlRecord;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
class PagedQueryModel;
class TDateRangeFrm;
class Workstation;
struct Session;

// The receipts of a period or of one bank clearing month, with the money received, the
// discounts and the TDS. Here a cleared cheque is posted to the ledger, each receipt's
// clearing month is kept, and a supervisor cancels a receipt.
class TCashReceiptBook_frm : public QDialog {
    Q_OBJECT
public:
    TCashReceiptBook_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                         const Workstation& workstation, QWidget* parent = nullptr);
    ~TCashReceiptBook_frm() override;

    QString OrderField;
    QString OrderBy;

    void dateRange();
    void refresh(const QString& search);
    void chequePosting();
    void chequeBounce();
    void cancelReceipt();
    // Opens as "Cheques in Hand": the cheques not yet cleared nor bounced, listed at once.
    void showChequesInHand();
    void saveClearingMonth();
    void clientInfo();
    void preview();
    void employeeCollection();
    void monthlyCollection();
    void exportList();

    const QString& listStatement() const { return m_statement; }
    QSqlRecord currentRow() const;
    // Makes the receipt of that number current; false when it is not listed. Throws DbError.
    bool locate(const QString& rNo);

    QPushButton* Button1;
    QLineEdit* txtinit;
    QLineEdit* txtfinal;
    QLineEdit* txtsearch;
    KeyedList* cbostaff;
    KeyedList* cbostaff1;
    QCheckBox* chkbank;
    QComboBox* cboyear;
    QComboBox* cbomonth;
    QCheckBox* chkCheque;
    QCheckBox* chkunpost;
    QCheckBox* chkdiscount;
    QCheckBox* chk100_disc;
    QCheckBox* chkpartdisc;
    QCheckBox* chkinhand;
    QLineEdit* txtbsmonth;
    QLineEdit* txtamount;
    QLineEdit* txtdiscount;
    QLineEdit* txttds;
    QLineEdit* txtdisc_100;
    QLineEdit* txtdisc_part;
    QLineEdit* txtbankamount;
    QLineEdit* txtbounced;
    DataGrid* DBGrid1;
    QAction* actChequePosting;
    QAction* actChequeBounce;
    QAction* actReceiptCancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    void opening();
    ReceiptBookFilter filter(const QString& search) const;
    bool runList(const QString& search);
    // Shows the totals; the number of rows listed.
    int showTotals(const ReceiptBookFilter& f, const QSqlDatabase& db);
    void showColumns();
    void showClearingMonth();
    void runReport(const QString& report, const QString& init, const QString& final,
                   const QString& invno);

    Session& m_session;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    const Workstation& m_workstation;
    PagedQueryModel* m_model;
    QString m_statement;
    ReceiptBookFilter m_filter;
    QString m_search;
    ListOrder m_order;
    bool m_opened = false;
    bool m_inHandAtOpening = false;
};

} // namespace orv
