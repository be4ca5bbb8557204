#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orv {

class BackupJob;
class Prompter;
struct Session;

// "Database BackUp": a dump of the database into a dated file in the chosen folder, and a
// copy into the mounted network folder when the installation is set up for one. Offered
// from the menu and at every exit.
class TBackup_frm : public QDialog {
    Q_OBJECT
public:
    TBackup_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TBackup_frm() override;

    // The day the file is named after.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    // The folder the next backup goes to.
    QString folder() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void browse();
    void backup();
    void setRunning(bool running);

    Session& m_session;
    Prompter& m_prompter;
    BackupJob* m_job = nullptr;
    QTimer* m_blink = nullptr;

    QProgressBar* Animate1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* progressLabel = nullptr;
    QPushButton* btnbackup = nullptr;
    QPushButton* btnbrowse = nullptr;
    QPushButton* btnclose = nullptr;
    QPushButton* btncancel = nullptr;
};

} // namespace orv
