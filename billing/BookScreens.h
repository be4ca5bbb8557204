#pragma once

namespace orv {

class Prompter;
class Startup;

// Gives the main menu's invoice book, due lists and receipt book their screens.
void registerBookScreens(Startup& startup, Prompter& prompter);

} // namespace orv
