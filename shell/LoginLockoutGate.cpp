// The login's guard against password guessing, apart from the rest of the login.
#include "ErrorReport.h"
#include "LoginLockout.h"
#include "Loginfrm.h"
#include "Prompter.h"
#include "Session.h"
#include "ShellFunction.h"
#include "TextRoutines.h"

#include <QLineEdit>

namespace orv {

bool TLoginfrm::refusedByLockout(const UserRow& user) {
    bool locked = false;
    try {
        locked = userlocked(user.userid);
    } catch (const std::exception& e) {
        // Without the failure count the lock cannot be judged: no login.
        showError(m_prompter, e);
        return true;
    }
    if (!locked)
        return false;
    // Refused before the password is looked at, so a locked account tells a guesser nothing.
    m_prompter.information(QStringLiteral("User Locked"));
    ++m_session.loginattempts;
    if (m_session.loginattempts >= 3) {
        close();
        return true;
    }
    Edit1->clear();
    again(Edit1);
    return true;
}

void TLoginfrm::noteFailedLogin(const UserRow& user) {
    try {
        recordloginfailure(user.userid, computername());
    } catch (const std::exception& e) {
        logError(e, QStringLiteral("recording a failed login"));
    }
}

} // namespace orv
