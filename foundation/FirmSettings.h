#pragma once

#include "Db.h"
#include "Dialect.h"

#include <QString>

namespace orv {

// What the company-profile screen saves for one firm.
struct FirmSettings {
    QString firmname;
    QString shortname;
    QString regno;
    bool active = false;
    bool store = false;
    int firm = 0;
    int count = 0;
    int extra1 = 0; // passed on, unused by the procedure
    int extra2 = 0;
    QString pan; // kept only when it has exactly 9 characters
};

// The call of sp_update_firms, arguments in the procedure's order.
QString updatefirmsStatement(const Dialect& d, const FirmSettings& s);
void updatefirms(const Dialect& d, const FirmSettings& s, const QSqlDatabase& db = mainDb());

} // namespace orv
