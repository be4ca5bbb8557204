/*
 * Gives each client-screen test a fresh database seeded with the reference rows the screens offer,
 * a supervisor session for firm 1 and a scripted prompter. While a fixture lives, every modal
 * dialog goes through its driver. The driver records the dialog's bare class name, shows it and
 * lets the test's answer callback choose the result. With no callback, the dialog is rejected. The
 * destructor puts back the driver that was installed before, so the tests' dialog handling ends
 * with the fixture.
 */
#pragma once

#include "Db.h"
#include "Modal.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"

#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

namespace orv::test {

// A database with the reference rows the client screens list, a supervisor's session on
// 2024-04-11 (BS 2080/12/29) and a prompter that answers.
struct ClientFixture {
    // Created first in the constructor so that the seed script below has a database to run
    // against.
    std::unique_ptr<TestDb> db;
    Session session;
    ScriptedPrompter prompter;
    // Dialogs the screens showed, by class name, in order.
    QStringList dialogs;
    // Each test sets this before the action that opens a dialog. Whatever it returns becomes that
    // dialog's result, and leaving it empty rejects every dialog.
    std::function<int(QDialog&)> answer;
    // Holds the driver that setModalDriver replaced; the destructor restores it.
    ModalDriver previousDriver;

    static inline const QString kToday = QStringLiteral("2080/12/29");

    ClientFixture() {
        db = std::make_unique<TestDb>();
        session.gUserId = 5;
        session.gUserName = QStringLiteral("RAM");
        session.supervisor = true;
        session.gDatabase = QStringLiteral("POSTGRES");
        session.gDate = QDate(2024, 4, 11);
        session.curfirm = 1;
        execScript(db->db(), QStringLiteral(R"(
            insert into emplist (id, empname, status) values
                (1, 'Hari Prasad', 1), (2, 'Gita Sharma', 1), (3, 'Left Long Ago', 0);
            insert into sector (sect_code, sector) values (2, 'PVT');
            insert into platform_type (sn, platform_id, platform_type) values
                (1, 1, 'WINDOWS'), (2, 2, 'DOS');
            insert into program_type (sn, program_type, platform_id) values
                (1, 'PHARMACY', 1), (2, 'HOSPITAL', 1), (3, 'DOS PHARMACY', 2);
            insert into program_version (sn, version_name, program_type_id) values
                (1, '5.0', 1), (2, '4.2', 1), (3, 'H1', 2), (4, 'D1', 3);
            insert into compile_type (sn, compile_type, platform_id) values
                (1, 'SQL', 1), (2, 'ACCESS', 1), (3, 'CLIPPER', 2);
            insert into client_area (area_id, area_name) values (1, 'Valley'), (2, 'Out of Valley');
            insert into district (dis_id, detail) values (1, 'Kathmandu'), (2, 'Lalitpur');
        )"));
        // The namespace is cut off, so orv::TClientSearch_frm is recorded as TClientSearch_frm,
        // because section with -1 keeps only the text after the last "::".
        previousDriver = setModalDriver([this](QDialog& d) {
            dialogs << QString::fromLatin1(d.metaObject()->className())
                           .section(QLatin1String("::"), -1);
            // The dialog is visible while the answer types into it or reads it, and it is hidden
            // again before the result goes back to the screen.
            d.show();
            const int result = answer ? answer(d) : int(QDialog::Rejected);
            d.hide();
            return result;
        });
    }
    ~ClientFixture() { setModalDriver(previousDriver); }

    void exec(const QString& sql) { execScript(db->db(), sql); }
    QVariant value(const QString& sql) { return scalar(sql); }
};

} // namespace orv::test
