#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
class StyledQueryModel;
class TDateRangeFrm;
struct Session;

// "Visit Report": the visits of a range day by day, a heading row for each day, of one
// employee or all and of one client or all. A double-click on a visit opens its reviews.
class TVisitReport_frm : public QDialog {
    Q_OBJECT
public:
    TVisitReport_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                     QWidget* parent = nullptr);

    // Asks for the range, then shows the visits.
    void DateRangeClick();
    // Shows the visits of the session's range.
    void runQuery();
    // A client chosen by the opener; locked keeps the top panel from being changed.
    void presetClient(int clientId, int rowSn, const QString& firmname, bool locked);
    // Entering the client id: the client search, then the range.
    void pickClient();
    // The review dialog of the visit under the cursor; a day's heading opens nothing.
    void openReview();

    QPushButton* btndaterange;
    QLineEdit* txtfrom;
    QLineEdit* txtto;
    KeyedList* cbostaff;
    QLineEdit* txtid;
    QLineEdit* txtsn;
    QLineEdit* txtfirmname;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& m_session;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    StyledQueryModel* m_visits;
    QWidget* m_panel;
    bool m_staffLoaded = false;
};

// The reviews of one visit: the team leader's and the client's, each kept with its own
// "Save".
class TVisitReview_frm : public QDialog {
    Q_OBJECT
public:
    TVisitReview_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // The visit reviewed: its number, client, service and staff; reads its reviews.
    void setVisit(const QString& invNo, const QString& firmname, const QString& service,
                  const QString& staff);
    const QString& sn() const { return m_invNo; }

    void SaveTeamLeaderClick();
    void SaveClientClick();

    QLineEdit* txtfirmname;
    QPlainTextEdit* txtservice;
    QLabel* lblstaff;
    QPlainTextEdit* txtteamleader;
    QCheckBox* chkteamleader;
    QPushButton* btnteamleader;
    QPlainTextEdit* txtclient;
    QCheckBox* chkclient;
    QPushButton* btnclient;

private:
    void save(bool client);

    Session& m_session;
    Prompter& m_prompter;
    QString m_invNo;
};

} // namespace orv
