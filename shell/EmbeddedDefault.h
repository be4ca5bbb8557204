#pragma once

namespace orv {

class Prompter;
class Workstation;

// A workstation without any database service gets a private server and database of its
// own on first start (the administrator's password is asked for); on later starts a
// stopped private server is started again. A private server already there when the service
// file is missing is started and its service written again, asking nothing. False, after
// telling the user why, when the program cannot go on.
bool ensureEmbeddedDefault(const Workstation& workstation, Prompter& prompter);

} // namespace orv
