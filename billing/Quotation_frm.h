#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSqlQueryModel;

namespace orv {

class DataGrid;
class Prompter;
struct Session;

// "Quotation/Proposals": the quotations written in the web application, searched by any
// text; New and Edit open its pages in the browser.
class TQuotation_frm : public QDialog {
    Q_OBJECT
public:
    TQuotation_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    void RefreshClick();
    void NewClick();
    void EditClick();

private:
    Session& m_session;
    Prompter& m_prompter;

    QPushButton* btnrefresh = nullptr;
    QLineEdit* txtsearch = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_rows = nullptr;
};

// "QuotationTemplate_Frm": the web application's quotation templates; Add and Edit open its
// pages in the browser.
class TQuotationTemplate_Frm : public QDialog {
    Q_OBJECT
public:
    TQuotationTemplate_Frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    void RefreshClick();
    void AddClick();
    void EditClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    Prompter& m_prompter;
    bool m_opened = false;

    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_rows = nullptr;
    QPushButton* btnrefresh = nullptr;
    QPushButton* btnadd = nullptr;
    QPushButton* btnedit = nullptr;
};

} // namespace orv
