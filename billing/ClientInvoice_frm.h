#pragma once

#include "Amount.h"
#include "Posting.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orv {

class AmountField;
class BsDateEdit;
class DataGrid;
class EnterChain;
class InvoicePosting;
class KeyedList;
class Prompter;
class StyledQueryModel;
class TClientSearch_frm;
struct Session;

// Bills a client: one invoice of one firm to one contract row, previewed as an estimate. A
// payment may be taken at once; it becomes a receipt row saved with the invoice, and the
// staff member and the client are told after the commit. In Insert mode the screen stays
// open for the next invoice; in Edit mode it changes invoice inv_no and closes.
class TClientInvoice_frm : public QDialog {
    Q_OBJECT
public:
    TClientInvoice_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TClientInvoice_frm() override;

    // Set by the opener before showing the screen.
    EditMode mode = EditMode::Insert;
    QString inv_no;
    int sn1 = 0;
    // The balance of the client last picked.
    Amount due;
    // Re-opens the connections ("Data Connect"); the item is disabled while unset.
    std::function<void()> dataConnect;

    void opening();
    void pickClient(int presetSn);
    void ClientInfo();
    void Post();

    QLineEdit* invoiceNoField;
    BsDateEdit* billDateField;
    QLineEdit* clientIdField;
    QLineEdit* contractRowField;
    QLineEdit* clientNameField;
    QLineEdit* addressField;
    QLineEdit* mobileField;
    KeyedList* firmList;
    KeyedList* typeList; // key: SERVICE_TYPE.sn, extra: its sales code
    QLineEdit* narrationField;
    QLineEdit* periodField;
    AmountField* amountField;
    KeyedList* staffList;
    QLineEdit* remarksField;
    QLabel* dueLabel;
    QLabel* savedLabel;
    QCheckBox* paymentBox;
    QGroupBox* paymentGroup;
    AmountField* receivedField;
    QRadioButton* cashButton;
    QRadioButton* chequeButton;
    QLineEdit* bankNameField;
    QLineEdit* chequeNoField;
    BsDateEdit* chequeDateField;
    KeyedList* depositAccountList;
    BsDateEdit* depositDateField;
    AmountField* tdsField;
    QLineEdit* documentNoField;
    DataGrid* invoicesGrid;
    QPushButton* postButton;
    QPushButton* closeButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    void chainEnter();
    void fillLists();
    void fillBanks();
    void loadInvoice();
    void takeClient(const TClientSearch_frm& search);
    void readSite();
    void refreshGrid();
    void readDue();
    // The number shown before saving; withFirmType on a type change.
    void provisionalNumber(bool withFirmType);
    void narrationRule();
    void paymentClicked();
    void chequeToggled();
    void printInvoice();
    InvoicePosting document() const;
    void notify(const QString& staffEmail, const Amount& received);
    void fail(const std::exception& e);
    int places() const;

    Session& m_session;
    Prompter& m_prompter;
    StyledQueryModel* m_invoices;
    QTimer* m_blink;
    EnterChain* m_enter;
    QAction* actDataConnect = nullptr;
    bool m_opened = false;
};

} // namespace orv
