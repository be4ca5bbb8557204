/*
 * Builds, for the visit tests, a temporary home folder, a test database, workstation settings, a
 * DataModule and a date range form around a supervisor's Session. It fills in a few employee and
 * client rows and routes every modal dialog through a driver that logs the dialog's class name and
 * asks answer for the result. The constructor creates members in dependency order, and the
 * destructor restores the modal driver before tearing down the forms.
 */
#pragma once

#include "Controls.h"
#include "DataModule.h"
#include "DateRangeFrm.h"
#include "Db.h"
#include "Modal.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "Workstation.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace orv::test {

// A supervisor's session in fiscal year K of firm 1 (type A) on 2024-04-11 (BS 2080/12/29),
// staff of the support department, one client, a workstation whose report program never
// starts, and modal dialogs answered by `answer`.
struct VisitFixture {
    QTemporaryDir home;
    std::unique_ptr<TestDb> db;
    Session session;
    ScriptedPrompter prompter;
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<TDateRangeFrm> dateRange;
    QStringList dialogs;
    // Decides each modal dialog's result; if left empty, every dialog is rejected.
    std::function<int(QDialog&)> answer;
    // The driver in force before this fixture, put back on destruction.
    ModalDriver previousDriver;

    static inline const QString kToday = QStringLiteral("2080/12/29");

    VisitFixture() {
        // Set first, so everything created below runs with this temporary home.
        qputenv("ORVANTE_HOME", home.path().toLocal8Bit());
        db = std::make_unique<TestDb>();
        workstation = std::make_unique<Workstation>(home.path());
        workstation->prepareFolders();
        setSetting(QStringLiteral("report/program"),
                   home.path() + QStringLiteral("/no-such-report-program"));
        dm = std::make_unique<DataModule>(*workstation, prompter);
        // User 5 is the userid of employee 1 inserted below, so the session's user is that
        // employee.
        session.gUserId = 5;
        session.gUserName = QStringLiteral("RAM");
        session.supervisor = true;
        session.gDatabase = QStringLiteral("POSTGRES");
        session.gDate = QDate(2024, 4, 11);
        session.curfirm = 1;
        session.curprefix = QStringLiteral("K");
        session.curfirmtype = QStringLiteral("A");
        session.curfirmname = QStringLiteral("Orvante Solutions Pvt. Ltd.");
        session.GSMSPASSWORD = QStringLiteral("TOKEN20");
        dateRange = std::make_unique<TDateRangeFrm>(session, *dm, prompter);
        exec(QStringLiteral(R"(
            insert into emplist (id, empname, status, department, userid) values
                (1, 'Hari Prasad', 1, 1, 5), (2, 'Gita Sharma', 1, 1, 6),
                (3, 'Accounts Only', 1, 2, 7);
            insert into clientinfo (id, staff, address, mobile) values
                (4, 1, 'New Road', '9841000001');
            insert into client (sn, id, firmname, annualfee, status, firm)
                values (9, 4, 'CITY STORE', 12000, 'Active', 1);
        )"));
        previousDriver = setModalDriver([this](QDialog& d) {
            dialogs << QString::fromLatin1(d.metaObject()->className())
                           .section(QLatin1String("::"), -1);
            // The dialog stays shown while answer runs, so answer works on a visible dialog.
            d.show();
            const int result = answer ? answer(d) : int(QDialog::Rejected);
            d.hide();
            return result;
        });
    }
    ~VisitFixture() {
        // The driver captures this, so it is replaced before any of the fixture's members go.
        setModalDriver(previousDriver);
        // dateRange was built on *dm, so it is destroyed first.
        dateRange.reset();
        dm.reset();
    }

    void setSetting(const QString& key, const QString& value) {
        QSettings s(workstation->settings().filePath(), QSettings::IniFormat);
        s.setValue(key, value);
        // sync writes the file now, so code that reads the settings afresh sees the value.
        s.sync();
    }
    void exec(const QString& sql) { execScript(db->db(), sql); }
    QVariant value(const QString& sql) { return scalar(sql); }
};

} // namespace orv::test
