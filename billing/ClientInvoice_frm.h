#pragma once

#include "Amount.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orv {

class BsDateEdit;
class DataGrid;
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
    QString mode = QStringLiteral("Insert");
    QString inv_no;
    int sn1 = 0;
    // The balance of the client last picked.
    Amount due;
    // Re-opens the connections ("Data Connect"); the item is disabled while unset.
    std::function<void()> dataConnect;

    void opening();
    void txtidEnter();
    void ClientInfo();
    void Post();

    QLineEdit* txtinv_no;
    BsDateEdit* txtdate;
    QLineEdit* txtid;
    QLineEdit* txtsn;
    QLineEdit* txtfirmname;
    QLineEdit* txtaddress;
    QLineEdit* txtmobileno;
    QComboBox* cbofirm;
    QComboBox* cbotype;
    QLineEdit* txtnaration;
    QLineEdit* txtperiod;
    QLineEdit* txtamount;
    QComboBox* cbostaff;
    QLineEdit* txtremarks;
    QLabel* lbl_due;
    QCheckBox* chkreceived;
    QGroupBox* GroupBox2;
    QLineEdit* txtr_amount;
    QRadioButton* chkCash;
    QRadioButton* chkCheque;
    QLineEdit* txtbankname;
    QLineEdit* txtchequeno;
    BsDateEdit* txtcheque_date;
    QComboBox* cbobank;
    BsDateEdit* txtdeposit_date;
    QLineEdit* txttds;
    QLineEdit* txtdocno;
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
    void fillList(QComboBox* list, const QString& statement, const QString& keyColumn,
                  const QString& textColumn, const QString& extraColumn = {});
    static int key(const QComboBox* list);
    void fillLists();
    void fillBanks();
    void loadInvoice();
    void pickClient(int presetSn);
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
    bool notify(const QString& staffEmail, const Amount& received);
    void fail(const std::exception& e);
    int places() const;

    Session& m_session;
    Prompter& m_prompter;
    StyledQueryModel* m_invoices;
    QTimer* m_blink;
    QAction* actDataConnect = nullptr;
    bool m_opened = false;
    bool m_loading = false;
    QHash<QObject*, std::function<void()>> m_enter;
};

} // namespace orv
