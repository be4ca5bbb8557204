#pragma once

#include "Amount.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv {

class BsDateEdit;
class DataGrid;
class Prompter;
class StyledQueryModel;
class TClientSearch_frm;
struct Session;

// Money received from a client against one of its unpaid invoices: cash or a cheque, with a
// discount and the tax deducted at source. A post writes the receipt, raises the invoice's
// paid and, for cash, writes the ledger lines, all in one transaction; the staff are told by
// e-mail and the client by SMS after the commit. The screen stays open for the next receipt.
class TInvoiceReceipt_frm : public QDialog {
    Q_OBJECT
public:
    TInvoiceReceipt_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TInvoiceReceipt_frm() override;

    QString mode = QStringLiteral("Insert");
    // The receipt number made by the last post.
    QString r_no;

    // What the menu items, buttons and entering fields do.
    void opening();
    void txtidEnter();
    void chooseInvoice();
    void ClientInfo();
    void Post();
    void computeNet();

    void reject() override;

    QComboBox* cbofirm;
    QLineEdit* txtr_no;
    QLineEdit* txtid;
    QLineEdit* txtsn;
    QLineEdit* txtfirmname;
    QLineEdit* txtaddress;
    QLineEdit* txtac_code;
    QLineEdit* txtparticular;
    QLineEdit* txtpan;
    QLineEdit* txtmobileno;
    QLineEdit* txtinv_no;
    QLineEdit* txtinv_amount;
    QLineEdit* txtpaided;
    QLineEdit* txtdoc_no;
    QLineEdit* txttotal;
    QCheckBox* chktds;
    QLineEdit* txtdiscount;
    QLineEdit* txtremarks;
    QLineEdit* txtTDS;
    QLineEdit* txtamount;
    QLineEdit* txtstaff;
    QLineEdit* txtstaff_name;
    QComboBox* cbostaff1;
    QRadioButton* chkCash;
    QRadioButton* chkCheque;
    QLineEdit* txtbankname;
    QLineEdit* txtchequeno;
    BsDateEdit* txtcheque_date;
    BsDateEdit* txtdeposit_date;
    QComboBox* cbobank;
    DataGrid* DBGrid1;
    QPushButton* btnpost;
    QPushButton* btnclose;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    void chainEnter();
    void chequeToggled();
    void fillLists();
    void fillList(QComboBox* list, const QString& statement, const QString& keyColumn,
                  const QString& textColumn);
    static int key(const QComboBox* list);
    void fillGrid();
    // Copies the chosen contract row and reads its site row.
    void takeClient(const TClientSearch_frm& search);
    void readSite();
    void provisionalNumber();
    void setChosen(const QString& invNo);
    // Sends the e-mails and the SMS of a saved receipt; false when one of them failed.
    bool notify(const QString& clientName, const QString& collector, const QString& invoiceUser,
                const QString& collectorEmail, const QString& invoiceUserEmail,
                const QString& mobile, const Amount& total);
    void fail(const std::exception& e);
    int places() const;

    Session& m_session;
    Prompter& m_prompter;
    StyledQueryModel* m_invoices;
    QString m_chosen;         // invoice number of the chosen grid row
    QString m_chosenNaration; // its narration, for the ledger lines
    bool m_opened = false;
    QAction* actRefresh;
    QHash<QObject*, std::function<void()>> m_enter;
};

} // namespace orv
