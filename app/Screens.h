#pragma once

namespace orv {

class Prompter;
class Startup;

// Gives the main menu's items the screens they open.
void registerScreens(Startup& startup, Prompter& prompter);

} // namespace orv
