#pragma once

#include "ChequeSlip.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QSqlQueryModel;

namespace orv {

class DataGrid;
class Prompter;
struct Session;

// "Cheque Slip Print Setup": where each text of a bank account's cheque leaf prints.
class TChequeSlipPrintSetup_frm : public QDialog {
    Q_OBJECT
public:
    TChequeSlipPrintSetup_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TChequeSlipPrintSetup_frm() override;

    // The stored rows again.
    void loadGrid();
    // A grid row chosen: its account's values in the fields.
    void rowChosen(const QModelIndex& index);
    // "&Update".
    void UpdateClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void setDefaults();
    void showAccountName();

    Session& m_session;
    Prompter& m_prompter;
    bool m_opened = false;

    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_rows = nullptr;
    QLineEdit* txtac_code = nullptr;
    QLineEdit* txtparticular = nullptr;
    std::array<QLineEdit*, ChequeSlipLayout::Count> m_fields{};
    QPushButton* btnupdate = nullptr;
    QPushButton* btnclose = nullptr;
};

} // namespace orv
