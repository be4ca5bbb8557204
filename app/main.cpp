#include "DataModule.h"
#include "EmbeddedDefault.h"
#include "Errors.h"
#include "WidgetPrompter.h"
#include "Workstation.h"

#include <QApplication>
#include <QInputDialog>

using namespace orv;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvante"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvante"));
    WidgetPrompter prompter;
    Workstation workstation;
    try {
        workstation.prepareFolders();
    } catch (const FileError& e) {
        prompter.information(e.message());
        return 1;
    }
    if (!ensureEmbeddedDefault(workstation, prompter))
        return 1;
    DataModule dm(workstation, prompter);
    const QStringList aliases = workstation.fillaliaslist();
    bool ok = false;
    const QString alias = QInputDialog::getItem(nullptr, QStringLiteral("Security Check"),
                                                QStringLiteral("Database"), aliases, 0, false, &ok);
    if (!ok || alias.isEmpty())
        return 0;
    if (!dm.opendatabase(DataModule::Main, alias))
        return 1;
    workstation.makeworkfolders(alias);
    prompter.information(QStringLiteral("Connected to %1.").arg(alias));
    return 0;
}
