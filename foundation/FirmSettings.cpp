/*
 * Builds and runs the sp_update_firms call for one firm's profile. Booleans go through booltobit,
 * numbers through safeinttostr, and texts are quoted.
 */
#include "FirmSettings.h"

#include "TextRoutines.h"

namespace orv {

QString updatefirmsStatement(const Dialect& d, const FirmSettings& s) {
    // A pan that is not exactly 9 characters long is sent as an empty quoted text, not as what was
    // typed.
    return d.procedureCall(QStringLiteral("sp_update_firms"),
                           {quoted(s.firmname), booltobit(s.active), quoted(s.regno),
                            quoted(s.shortname), booltobit(s.store), safeinttostr(s.count),
                            safeinttostr(s.firm), safeinttostr(s.extra1), safeinttostr(s.extra2),
                            quoted(s.pan.size() == 9 ? s.pan : QString())});
}

void updatefirms(const Dialect& d, const FirmSettings& s, const QSqlDatabase& db) {
    SqlQuery(db).exec(updatefirmsStatement(d, s));
}

} // namespace orv
