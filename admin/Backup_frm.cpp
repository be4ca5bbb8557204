/*
 * Builds the backup dialog and runs one dump per click of Daily Backup. The dump goes to the
 * folder shown in Label1, and then to the network folder when the current settings ask for it. A
 * BackupJob owned by the dialog feeds the progress bar through its progress signal. Cancel, Close
 * and Escape stop a running dump instead of closing. setRunning() switches between the idle
 * buttons and the running row. Exceptions from the button handlers go through a wrapper that shows
 * them with showError instead of escaping Qt's slot call.
 */
#include "Backup_frm.h"

#include "Backup.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Prompter.h"
#include "Session.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

TBackup_frm::TBackup_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_job(new BackupJob(this)) {
    setObjectName(QStringLiteral("TBackup_frm"));
    buildForm();
}

TBackup_frm::~TBackup_frm() = default;

void TBackup_frm::buildForm() {
    setWindowTitle(QStringLiteral("Database BackUp"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Animate1 = new QProgressBar(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setTextVisible(true);
    progressLabel = new QLabel(this);
    progressLabel->setObjectName(QStringLiteral("lblprogress"));
    btncancel = new QPushButton(QStringLiteral("Cancel"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));

    auto* caption = new QLabel(QStringLiteral("Backup folder:"), this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnbackup = new QPushButton(QStringLiteral("Daily Back&up"), this);
    btnbackup->setObjectName(QStringLiteral("btnbackup"));
    btnbackup->setDefault(true);
    btnbrowse = new QPushButton(QStringLiteral("&Browse ..."), this);
    btnbrowse->setObjectName(QStringLiteral("btnbrowse"));
    btnclose = new QPushButton(QStringLiteral("&Close"), this);
    btnclose->setObjectName(QStringLiteral("btnclose"));

    Label2 = new QLabel(QStringLiteral("For Software Backup Process "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Please use Pen Drive, External Hard Disk etc."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel* l : {Label2, Label3}) {
        l->setFont(bold);
        l->setStyleSheet(QStringLiteral("color: blue"));
        l->setAlignment(Qt::AlignCenter);
        // The window must not jump as the lines blink.
        QSizePolicy policy = l->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        l->setSizePolicy(policy);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnbackup);
    buttons->addWidget(btnbrowse);
    buttons->addWidget(btnclose);
    auto* running = new QHBoxLayout;
    running->addWidget(Animate1, 1);
    running->addWidget(btncancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addLayout(running);
    layout->addWidget(progressLabel);
    layout->addWidget(caption);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    layout->addSpacing(6);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    // With a fixed-size constraint the window follows its size hint, so hiding the running row
    // shrinks the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label1->setMinimumWidth(300);

    // Both lines show and hide together every half second.
    m_blink = new QTimer(this);
    m_blink->setInterval(500);
    connect(m_blink, &QTimer::timeout, this, [this] {
        // A hidden pair is shown and a shown pair hidden, so the two always match.
        const bool show = Label2->isHidden();
        Label2->setVisible(show);
        Label3->setVisible(show);
    });

    auto* exit = new QAction(QStringLiteral("Exit"), this);
    exit->setShortcut(Qt::Key_Escape);
    addAction(exit);
    connect(exit, &QAction::triggered, this, &TBackup_frm::reject);

    // Wraps a member function in a slot that catches any std::exception and reports it through the
    // prompter.
    const auto guarded = [this](void (TBackup_frm::*step)()) {
        return [this, step] {
            try {
                (this->*step)();
            } catch (const std::exception& e) {
                showError(m_prompter, e);
            }
        };
    };
    connect(btnbackup, &QPushButton::clicked, this, guarded(&TBackup_frm::backup));
    connect(btnbrowse, &QPushButton::clicked, this, guarded(&TBackup_frm::browse));
    connect(btnclose, &QPushButton::clicked, this, &TBackup_frm::reject);
    connect(btncancel, &QPushButton::clicked, m_job, &BackupJob::cancel);
    connect(m_job, &BackupJob::progress, this, [this](int done, int total) {
        // The maximum is at least 1, because a 0..0 range makes QProgressBar show a busy
        // indicator; with total 0 the range is 0..1 at value 0.
        Animate1->setRange(0, std::max(total, 1));
        Animate1->setValue(done);
        progressLabel->setText(QStringLiteral("Writing table %1 of %2 ...").arg(done).arg(total));
    });
    setRunning(false);
}

void TBackup_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an empty label is filled from the session, so a folder picked with Browse survives the
    // window being shown again.
    if (Label1->text().isEmpty())
        Label1->setText(QDir::toNativeSeparators(m_session.GBACKPATH));
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    m_blink->start();
}

QString TBackup_frm::folder() const {
    // Label1 shows native separators; the job gets them converted back.
    return QDir::fromNativeSeparators(Label1->text());
}

void TBackup_frm::setRunning(bool running) {
    Animate1->setVisible(running);
    progressLabel->setVisible(running);
    btncancel->setVisible(running);
    btnbackup->setEnabled(!running);
    btnbrowse->setEnabled(!running);
    btnclose->setEnabled(!running);
}

void TBackup_frm::reject() {
    // Closing while the dump runs stops it; the window closes once it has.
    if (m_job->running()) {
        m_job->cancel();
        return;
    }
    QDialog::reject();
}

void TBackup_frm::browse() {
    // Browsing starts at the current folder when it exists, else at the home folder.
    const QString start = QDir(folder()).exists() ? folder() : QDir::homePath();
    const QString chosen = m_prompter.folderName(QStringLiteral("Select Directory"), start);
    if (!chosen.isEmpty())
        Label1->setText(QDir::toNativeSeparators(chosen));
}

void TBackup_frm::backup() {
    // The default answer is No, so Enter on the question does nothing.
    if (m_prompter.question(QStringLiteral("Back-Up Process?"), QStringLiteral("Database BackUp"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    QString written;
    // Every path out of the dump resets setRunning, so the buttons are never left disabled.
    setRunning(true);
    try {
        written = m_job->run(mainDb(), m_session.gDatabase, folder(), today());
    } catch (const BackupCancelled& e) {
        setRunning(false);
        m_prompter.information(e.message(), QStringLiteral("Database BackUp"));
        return;
    } catch (...) {
        setRunning(false);
        // Other errors reach the guarded wrapper, which shows them.
        throw;
    }
    setRunning(false);
    // The copy reads the settings as they are now, not as they were at login.
    const BackupSettings settings = readbackupsettings(mainDb());
    // The network copy runs only after a successful dump. Its failure is reported with the local
    // file's path, and the completion message is skipped.
    if (settings.network) {
        try {
            BackupJob::copytonetwork(written, settings.networkFolder);
        } catch (const std::exception& e) {
            showError(m_prompter, e, Outcome::NoWrite,
                      QStringLiteral("The backup %1 was written, but its network copy failed.")
                          .arg(QDir::toNativeSeparators(written)));
            return;
        }
    }
    m_prompter.information(QStringLiteral("Back-Up Process Complete"),
                           QStringLiteral("Database BackUp"));
}

} // namespace orv
