#pragma once

namespace orv {

class Prompter;
class Startup;

// Gives the main menu's password, user and menu-rights items their screens.
void registerSecurityScreens(Startup& startup, Prompter& prompter);

} // namespace orv
