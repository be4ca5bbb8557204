#pragma once

namespace orv {

class Prompter;
class Startup;

// Gives the main menu's receivable reports, the AMC invoice run and the hardware bill their
// screens.
void registerBillingScreens(Startup& startup, Prompter& prompter);

} // namespace orv
