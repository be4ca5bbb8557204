#include "GuardedApplication.h"
#include "ReportProgram.h"

#include <QByteArray>
#include <cstring>

int main(int argc, char** argv) {
    // A PDF needs no screen: such a run works where there is none.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--pdf") == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    orv::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvante-report"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvante Reports"));
    return orv::runReportProgram(QApplication::arguments());
}
