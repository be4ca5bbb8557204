#include "ReportProgram.h"

#include "AppSettings.h"
#include "Errors.h"
#include "Reports.h"
#include "RequestFile.h"
#include "WidgetPrompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace orv {

namespace {

const QString kConnection = QStringLiteral("report");

void say(bool window, const QString& text) {
    if (window) {
        WidgetPrompter prompter;
        prompter.information(text, QStringLiteral("Report"));
    } else {
        QTextStream(stderr) << text << Qt::endl;
    }
}

} // namespace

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
        const AppSettings settings(QFileInfo(requestPath).absolutePath());
        QSqlDatabase db;
        try {
            db = openConnection(kConnection, request.logon(settings.workstationKey()));
        } catch (const DbError& e) {
            throw Error(QStringLiteral("The database of the report request cannot be reached: ") +
                            e.message(),
                        e.detail());
        }
        const BandedReport report = buildReport(request, db);
        if (toPdf) {
            report.writePdf(pdf);
        } else {
            WidgetPrompter prompter;
            report.preview(prompter);
        }
        db.close();
        return 0;
    } catch (const Error& e) {
        say(window, e.message());
        if (!window && !e.detail().isEmpty() && e.detail() != e.message())
            QTextStream(stderr) << e.detail() << Qt::endl;
        return 1;
    }
}

} // namespace orv
