/*
 * Tests the Change Effective Date screen as it is reached from the main menu of a logged-in shell.
 * The Fixture registers the admin screens and logs in as the administrator. Its run method
 * installs a modal driver that records the dialog's title, shows and activates it, runs the test's
 * steps and returns the dialog's result, and then triggers menu item "_41" so the screen opens
 * through that driver. Once the dialog ends, the tests check the session's working date, the login
 * screen's picker and the main menu's date labels; the fiscal-year fields of the session must stay
 * as they were.
 */
#include "../shell/ShellHarness.h"
#include "AdminScreens.h"
#include "BsDateEdit.h"
#include "Calendar.h"
#include "ChangeDate_frm.h"
#include "TestMain.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>

using orv::test::ShellHarness;

namespace {

// Logged in as the administrator with the utility items in the main menu.
struct Fixture {
    ShellHarness h;
    QStringList dialogs;

    Fixture() {
        orv::registerAdminScreens(*h.startup, h.prompter);
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    }
    orv::Session& session() { return h.startup->session; }
    QString menuLabel(const char* name) {
        return h.startup->mainMenu.findChild<QLabel*>(QLatin1String(name))->text();
    }
    // Opens "Change Effective Date" from the menu and works it with the given steps.
    int run(const std::function<void(QDialog&)>& steps) {
        // Captured by reference and set by the driver; it stays -1 when the menu item opens no
        // modal dialog.
        int result = -1;
        // The driver runs in place of the modal loop: the steps act on the shown dialog, and
        // d.result() is read only after them, so the steps are expected to close it.
        orv::setModalDriver([&](QDialog& d) {
            dialogs << d.windowTitle();
            d.show();
            QApplication::setActiveWindow(&d);
            if (!QTest::qWaitForWindowActive(&d))
                qWarning("the screen did not become active");
            steps(d);
            result = d.result();
            return result;
        });
        QAction* item = h.startup->mainMenu.item(QStringLiteral("_41"));
        // qFatal ends the run, since nothing below would mean anything if the item cannot be used.
        if (!item->isEnabled())
            qFatal("Change Effective Date is not enabled");
        item->trigger();
        return result;
    }
};

// Both lookups go by object name and return null when the dialog has no such control.
orv::BsDateEdit* bsBox(QDialog& d) {
    return d.findChild<orv::BsDateEdit*>(QStringLiteral("MaskEdit1"));
}
QDateEdit* picker(QDialog& d) {
    return d.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
}

} // namespace

class EffectiveDate : public QObject {
    Q_OBJECT

private slots:
    // The first day of the next fiscal year: the working date moves, the session's fiscal
    // year does not, and the main menu shows the new date in both calendars.
    void changesTheWorkingDate() {
        Fixture f;
        QVERIFY(f.h.startup->mainMenu.isVisible());
        // The whole session is copied so later checks can compare the fiscal fields against their
        // values before the change.
        const orv::Session before = f.session();
        // The first day after the session's fiscal year; an empty BS text would mean the calendar
        // does not cover it.
        const QDate day = before.fyend.addDays(1);
        const QString bs = orv::adtobs(day, f.h.check);
        QVERIFY(!bs.isEmpty());
        const int result = f.run([&](QDialog& d) {
            // On opening, the picker and the BS box both show the current working date, and the
            // focus starts in the BS box.
            QCOMPARE(picker(d)->date(), before.gDate);
            QCOMPARE(bsBox(d)->text(), orv::adtobs(before.gDate, f.h.check));
            QVERIFY(bsBox(d)->hasFocus());
            bsBox(d)->selectAll();
            QTest::keyClicks(bsBox(d), bs);
            // Enter in the BS box converts the text into the picker and moves the focus there;
            // Enter in the picker then accepts the dialog.
            QTest::keyClick(bsBox(d), Qt::Key_Return);
            QCOMPARE(picker(d)->date(), day);
            QVERIFY(picker(d)->hasFocus());
            QTest::keyClick(picker(d), Qt::Key_Return);
        });
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("Change Effective Date")});
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(f.session().gDate, day);
        QCOMPARE(f.h.startup->login.pickerDate(), day);
        // Moving the working date past the fiscal year's end does not change the session's prefix
        // or year bounds.
        QCOMPARE(f.session().curprefix, before.curprefix);
        QCOMPARE(f.session().fystart, before.fystart);
        QCOMPARE(f.session().fyend, before.fyend);
        // The Nepali label reads month name, day, comma, year; for "2083/04/01" that is the month
        // name, then "01, 2083".
        QCOMPARE(f.menuLabel("lbl_nepali_date"), orv::nepalimonthname(day, f.h.check) +
                                                     QLatin1Char(' ') + bs.mid(8, 2) +
                                                     QStringLiteral(", ") + bs.left(4));
        // The AD label uses the locale's long form with a trailing space.
        QCOMPARE(f.menuLabel("Label3"),
                 QLocale().toString(day, QStringLiteral("dddd, MMMM dd, yyyy ")));
        QVERIFY(f.h.prompter.shown.isEmpty());
    }

    // The picker itself may be changed and taken with Enter.
    void pickerDateTaken() {
        Fixture f;
        // Three days before the working date, set straight on the picker rather than typed.
        const QDate day = f.session().gDate.addDays(-3);
        f.run([&](QDialog& d) {
            picker(d)->setFocus();
            picker(d)->setDate(day);
            QTest::keyClick(picker(d), Qt::Key_Return);
        });
        QCOMPARE(f.session().gDate, day);
        QCOMPARE(f.h.startup->login.pickerDate(), day);
    }

    // A BS text the calendar does not have keeps the focus and changes nothing.
    void wrongBsText_data() {
        QTest::addColumn<QString>("bsText");
        QTest::newRow("no such day") << "2083/04/33";
        QTest::newRow("incomplete") << "2083/04";
        QTest::newRow("before the calendar") << "1900/01/01";
    }
    // Escape rejects the dialog, and neither the session's date nor the login picker may have
    // moved.
    void wrongBsText() {
        QFETCH(QString, bsText);
        Fixture f;
        const QDate before = f.session().gDate;
        const int result = f.run([&](QDialog& d) {
            const QDate shown = picker(d)->date();
            bsBox(d)->selectAll();
            QTest::keyClicks(bsBox(d), bsText);
            QTest::keyClick(bsBox(d), Qt::Key_Return);
            QVERIFY(bsBox(d)->hasFocus());
            QCOMPARE(picker(d)->date(), shown);
            // Tabbing to the picker after a refusal must send the focus back to the BS box.
            picker(d)->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(bsBox(d)->hasFocus());
            QTest::keyClick(bsBox(d), Qt::Key_Escape);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f.session().gDate, before);
        QCOMPARE(f.h.startup->login.pickerDate(), before);
        QVERIFY(f.h.prompter.shown.isEmpty());
    }

    void picture() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR is not set");
        Fixture f;
        f.run([&](QDialog& d) {
            QVERIFY(d.grab().save(dir + QStringLiteral("/change-effective-date.png")));
            // The dialog is rejected so the driver's call returns and the menu action ends.
            d.reject();
        });
    }
};

ORV_TEST(EffectiveDate)
#include "tst_EffectiveDate.moc"
