#pragma once

#include "Amount.h"
#include "Posting.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv {

class AmountField;
class BsDateEdit;
class DataGrid;
class EnterChain;
class KeyedList;
class ReceiptPosting;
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

    EditMode mode = EditMode::Insert;
    // The receipt number made by the last post.
    QString r_no;
    // Runs between the steps of a post; tests break the connection there.
    StepHook postHook;

    // What the menu items, buttons and entering fields do.
    void opening();
    void pickClient();
    void chooseInvoice();
    void ClientInfo();
    void Post();
    void computeNet();

    void reject() override;

    KeyedList* firmList;
    QLineEdit* receiptNoField;
    QLineEdit* clientIdField;
    QLineEdit* contractRowField;
    QLineEdit* clientNameField;
    QLineEdit* addressField;
    QLineEdit* accountCodeField;
    QLineEdit* accountNameField;
    QLineEdit* panField;
    QLineEdit* mobileField;
    QLineEdit* invoiceNoField;
    AmountField* invoiceDueField;
    AmountField* invoicePaidField;
    QLineEdit* manualNoField;
    AmountField* receivedField;
    QCheckBox* tdsCalculateBox;
    AmountField* discountField;
    QLineEdit* remarksField;
    AmountField* tdsField;
    AmountField* netField;
    QLineEdit* invoiceStaffIdField;
    QLineEdit* invoiceStaffNameField;
    KeyedList* collectorList;
    QRadioButton* cashButton;
    QRadioButton* chequeButton;
    QLineEdit* bankNameField;
    QLineEdit* chequeNoField;
    BsDateEdit* chequeDateField;
    BsDateEdit* depositDateField;
    KeyedList* depositAccountList;
    QLabel* savedLabel;
    DataGrid* invoicesGrid;
    QPushButton* postButton;
    QPushButton* closeButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    void chainEnter();
    void chequeToggled();
    void fillLists();
    void fillGrid();
    // Copies the chosen contract row and reads its site row.
    void takeClient(const TClientSearch_frm& search);
    void readSite();
    void provisionalNumber();
    void setChosen(const QString& invNo);
    // Empties the invoice part: a new client's receipt never goes to the last one's invoice.
    void clearInvoice();
    ReceiptPosting document() const;
    // Sends the e-mails and the SMS of a saved receipt; false when one of them failed.
    void notify(const QString& clientName, const QString& collector, const QString& invoiceUser,
                const QString& collectorEmail, const QString& invoiceUserEmail,
                const QString& mobile, const Amount& total);
    void fail(const std::exception& e);
    int places() const;

    Session& m_session;
    Prompter& m_prompter;
    StyledQueryModel* m_invoices;
    QString m_chosen; // invoice number of the chosen grid row
    bool m_opened = false;
    QAction* actRefresh;
    EnterChain* m_enter;
};

} // namespace orv
