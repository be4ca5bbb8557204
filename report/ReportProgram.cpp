/*
 * Runs one report from a request file, then previews it in a window or writes it to a PDF.
 * runReportProgram parses the arguments, reads the request, and takes the workstation settings
 * from the request's own folder. It hands the logons to a Computation, which builds the report on
 * a worker thread with a connection of its own while the calling thread spins an event loop. A
 * Cancel in the progress dialog reaches the worker through a libpq cancel handle kept under a
 * mutex. A failure on the worker is stored as an Error and rethrown on the calling thread, and
 * errors end in a message box or on stderr.
 */
#include "ReportProgram.h"

#include "AppSettings.h"
#include "Errors.h"
#include "ReadServer.h"
#include "Reports.h"
#include "RequestFile.h"
#include "WidgetPrompter.h"
#include "Workstation.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTextStream>
#include <QThread>
#include <libpq-fe.h>
#include <mutex>
#include <optional>

namespace orv {

namespace {

// The worker's connection names derive from this: "report-worker" for the main server and
// "report-worker-read" for the read server.
const QString kConnection = QStringLiteral("report");

// With a window the text goes to a message box; in PDF mode it goes to stderr, so a batch run
// never waits on a dialog.
void say(bool window, const QString& text) {
    if (window) {
        WidgetPrompter prompter;
        prompter.information(text, QStringLiteral("Report"));
    } else {
        QTextStream(stderr) << text << Qt::endl;
    }
}

// The report computed on a connection of its own in a worker thread, so that the window
// stays alive and Cancel can ask the server to stop the statement.
class Computation {
public:
    Computation(const RequestFile& request, const ConnectionTarget& logon,
                const std::optional<ConnectionTarget>& readLogon)
        : m_request(request), m_logon(logon), m_readLogon(readLogon) {}

    // Runs it; with a window, a progress dialog shows after a moment and its Cancel stops
    // the statement. False when cancelled. Throws Error when it failed.
    bool run(bool window) {
        // compute() fills m_report or m_failure; run reads them only after the thread has ended.
        QThread* worker = QThread::create([this] { compute(); });
        QEventLoop loop;
        // The loop returns when the worker finishes, and meanwhile keeps the progress dialog and
        // its Cancel button responsive.
        QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        std::optional<QProgressDialog> progress;
        if (window) {
            // A range of 0 to 0 makes the dialog a busy indicator with no percentage.
            progress.emplace(QStringLiteral("Computing the report..."), QStringLiteral("Cancel"), 0,
                             0);
            progress->setWindowTitle(QStringLiteral("Report"));
            // The dialog appears only when the work takes longer than 600 ms, so quick reports
            // show nothing.
            progress->setMinimumDuration(600);
            QObject::connect(&*progress, &QProgressDialog::canceled, &loop, [this] { cancel(); });
        }
        worker->start();
        loop.exec();
        // finished can be emitted before the thread has fully stopped; wait() makes the delete on
        // the next line sound.
        worker->wait();
        delete worker;
        // A statement stopped by the cancel ends in an error, and testing m_cancelled first keeps
        // that error from being shown.
        if (m_cancelled)
            return false;
        if (m_failure)
            throw *m_failure;
        return true;
    }

    // Only valid after run() returned true; otherwise the optional is empty.
    const BandedReport& report() const { return *m_report; }

private:
    void compute() {
        const QString name = kConnection + QStringLiteral("-worker");
        const QString readName = name + QStringLiteral("-read");
        try {
            QSqlDatabase db;
            try {
                db = openConnection(name, m_logon);
                // The read server when it has all the main server has, which includes what
                // the program that asked for the report has just written.
                if (m_readLogon)
                    if (auto read = openReplayedRead(readName, *m_readLogon, db)) {
                        // The main connection is closed once the read one takes its place, so the
                        // report runs on the read server only.
                        db.close();
                        db = *read;
                    }
            } catch (const DbError& e) {
                throw Error(
                    QStringLiteral("The database of the report request cannot be reached: ") +
                        e.message(),
                    e.detail());
            }
            // The cancel handle belongs to the connection the statement actually runs on, so
            // Cancel reaches that server.
            setCancel(PQgetCancel(pgHandle(db)));
            try {
                m_report = buildReport(m_request, db);
            } catch (...) {
                // The handle is cleared before the connection closes, so cancel() on the window's
                // thread never uses the handle of a closed connection.
                setCancel(nullptr);
                db.close();
                throw;
            }
            setCancel(nullptr);
            db.close();
        } catch (const Error& e) {
            // Failures are kept for run() to rethrow on the calling thread, because an exception
            // leaving the thread function would not reach it.
            m_failure = e;
        } catch (const std::exception& e) {
            m_failure = Error(QString::fromLocal8Bit(e.what()));
        }
        // This runs after db has left scope. The read connection is closed and removed only if it
        // was ever created.
        QSqlDatabase::removeDatabase(name);
        if (QSqlDatabase::contains(readName)) {
            QSqlDatabase::database(readName, false).close();
            QSqlDatabase::removeDatabase(readName);
        }
    }
    // Frees the previous handle and stores the new one under the mutex. cancel() may run at the
    // same moment on the window's thread.
    void setCancel(PGcancel* handle) {
        std::lock_guard lock(m_mutex);
        if (m_cancel)
            PQfreeCancel(m_cancel);
        m_cancel = handle;
    }
    void cancel() {
        std::lock_guard lock(m_mutex);
        // The flag is set even before a handle exists. The statement then still runs to its end,
        // but run() reports the cancel.
        m_cancelled = true;
        if (m_cancel) {
            char error[256];
            PQcancel(m_cancel, error, sizeof error);
        }
    }

    // A reference: the request must outlive the Computation.
    const RequestFile& m_request;
    ConnectionTarget m_logon;
    std::optional<ConnectionTarget> m_readLogon;
    std::mutex m_mutex;
    PGcancel* m_cancel = nullptr;
    bool m_cancelled = false;
    std::optional<Error> m_failure;
    std::optional<BandedReport> m_report;
};

} // namespace

// arguments[0] is skipped as the program name. For "--pdf out.pdf req.txt", toPdf is true, pdf is
// out.pdf and requestPath is req.txt. A "--pdf" with nothing after it, any other dash option, or a
// second path returns 2.
int runReportProgram(const QStringList& arguments) {
    QString pdf, requestPath;
    bool toPdf = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--pdf") && i + 1 < arguments.size()) {
            toPdf = true;
            pdf = arguments[++i];
        } else if (a.startsWith(QLatin1String("-")) || !requestPath.isEmpty()) {
            QTextStream(stderr) << "Usage: orvante-report [--pdf OUT.pdf] [REQUEST]" << Qt::endl;
            return 2;
        } else {
            requestPath = a;
        }
    }
    if (requestPath.isEmpty())
        requestPath = AppSettings::workstationHome() + QStringLiteral("/REPORT.txt");
    const bool window = !toPdf;

    try {
        const RequestFile request = RequestFile::read(requestPath);
        // The key that scrambled the password is the one of the workstation that wrote it.
        const QString home = QFileInfo(requestPath).absolutePath();
        // The settings come from the folder holding the request, not from this machine's
        // workstation home.
        const AppSettings settings(home);
        // The read server is a service of the workstation's service file.
        if (qEnvironmentVariableIsEmpty("PGSERVICEFILE"))
            qputenv("PGSERVICEFILE", Workstation(home).serviceFile().toLocal8Bit());
        Computation computation(request, request.logon(settings.workstationKey()),
                                request.readLogon(settings.workstationKey()));
        // A cancel exits with 1 and no message.
        if (!computation.run(window))
            return 1;
        if (toPdf) {
            computation.report().writePdf(pdf);
        } else {
            WidgetPrompter prompter;
            computation.report().preview(prompter);
        }
        return 0;
    } catch (const Error& e) {
        say(window, e.message());
        // The detail is printed only in console mode, and only when it adds something to the
        // message.
        if (!window && !e.detail().isEmpty() && e.detail() != e.message())
            QTextStream(stderr) << e.detail() << Qt::endl;
        return 1;
    }
}

} // namespace orv
