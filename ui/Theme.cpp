/*
 * Lists the installed Qt widget styles and switches the running application to a named one,
 * matched case-insensitively after trimming spaces.
 */
#include "Theme.h"

#include <QApplication>
#include <QStyleFactory>

namespace orv {

QStringList themes() {
    return QStyleFactory::keys();
}

bool applytheme(const QString& name) {
    const QString key = name.trimmed();
    if (key.isEmpty() || !QStyleFactory::keys().contains(key, Qt::CaseInsensitive))
        return false;
    return QApplication::setStyle(key) != nullptr;
}

} // namespace orv
