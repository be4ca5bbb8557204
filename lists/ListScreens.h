#pragma once

namespace orv {

class Prompter;
class Startup;

// Gives the main menu's companywise and staffwise monthly reports their screens.
void registerListScreens(Startup& startup, Prompter& prompter);

} // namespace orv
