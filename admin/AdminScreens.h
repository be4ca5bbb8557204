#pragma once

namespace orv {

class Prompter;
class Startup;

// Gives the main menu's utility items their screens.
void registerAdminScreens(Startup& startup, Prompter& prompter);

} // namespace orv
