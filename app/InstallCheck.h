#pragma once

namespace orv {

class Workstation;

// "orvante --check": starts as the program does, as far as the login dialog, and says on
// standard output what a workstation needs to work: the services offered, the first one's
// database opened with its logon and its schema step against this program's, and the report
// program. Nothing waits for a person: messages go to standard error, questions take their
// default answer. Returns the exit code: 0 when all is there, 1 otherwise.
int runInstallCheck(Workstation& workstation);

} // namespace orv
