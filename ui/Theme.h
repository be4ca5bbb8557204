#pragma once

#include <QStringList>

namespace orv {

// The window styles the program carries.
QStringList themes();
// Applies a style to the running program at once; false when there is no such style.
bool applytheme(const QString& name);

} // namespace orv
