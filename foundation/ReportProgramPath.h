#pragma once

#include <QString>

namespace orv {

class AppSettings;

// The report program to start: the setting report/program when it is a path, else that name
// beside the running program (the build folder, or the installed bin folder), then on the
// PATH. Empty when none of them is an executable file.
QString reportProgramPath(const AppSettings& settings);

} // namespace orv
