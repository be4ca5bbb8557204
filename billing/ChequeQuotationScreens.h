#pragma once

namespace orv {

class Prompter;
class Startup;

// Gives the main menu's cheque and quotation items their screens.
void registerChequeQuotationScreens(Startup& startup, Prompter& prompter);

} // namespace orv
