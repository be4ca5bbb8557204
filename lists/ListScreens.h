#pragma once

namespace orv {

class Prompter;
class Startup;

// Gives the main menu's client-list items their screens.
void registerListScreens(Startup& startup, Prompter& prompter);

} // namespace orv
