#pragma once

#include <QDialog>

class QPushButton;

namespace orv {

class DataGrid;
class Prompter;
class StyledQueryModel;
struct Session;

// Contract rows with more than one invoice still due. A double-click opens the client
// record on the row.
class TClientMultipleInvoice_frm : public QDialog {
    Q_OBJECT
public:
    TClientMultipleInvoice_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TClientMultipleInvoice_frm() override;

    bool refresh();
    // Opens the client record on the current row's contract row.
    void openClient();

    QPushButton* btnrefresh;
    DataGrid* DBGrid1;

private:
    Session& m_session;
    Prompter& m_prompter;
    StyledQueryModel* m_rows;
};

} // namespace orv
