#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
class StyledQueryModel;
struct Session;

// "Companywise Client Report": the active client accounts under the company that bills
// them, each company with its heading and the total of its annual fees.
class TFirmwiseClientReport_frm : public QDialog {
    Q_OBJECT
public:
    TFirmwiseClientReport_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    void RefreshClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    Prompter& m_prompter;
    bool m_opened = false;

    QPushButton* btnrefresh = nullptr;
    QComboBox* cboClientType = nullptr;
    KeyedList* cbofirm = nullptr;
    DataGrid* DBGrid1 = nullptr;
    StyledQueryModel* m_rows = nullptr;
};

} // namespace orv
