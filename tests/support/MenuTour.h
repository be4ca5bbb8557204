#pragma once

// Every screen of the main menu opened once, as a user with every right opens them.

#include "DataGrid.h"
#include "MainMenufrm.h"
#include "Modal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace orv::test {

// Whether the item opens something of the program's own: not the calculator, not the end
// of the program, not Data Connect (which only opens the connections again), and of the
// firm items only the first, as the others do the same.
inline bool opensScreen(const QAction& a) {
    const QString name = a.objectName();
    if (name.isEmpty() || a.menu() || !a.isEnabled() || !a.isVisible())
        return false;
    if (name.startsWith(QLatin1String("firm")))
        return name == QLatin1String("firm1");
    return name != QLatin1String("_40") && name != QLatin1String("_49") &&
           name != QLatin1String("DataConnect");
}

// Triggers every item that opens a screen, then F6 in the log-in grid (the attendance). A
// date dialog is set on the dates it offers, so that the report behind it is read; every
// other window is shown, its list read as its Refresh or Preview reads it, and closed.
// Returns the items triggered.
inline QStringList openEveryScreen(TMainMenufrm& menu) {
    const ModalDriver previous = setModalDriver([](QDialog& d) {
        d.show();
        QApplication::processEvents();
        const QString name = d.objectName();
        if (name == QLatin1String("DateRangeFrm") || name == QLatin1String("UptoDate_Frm")) {
            if (auto* set = d.findChild<QPushButton*>(QStringLiteral("Button1")))
                set->click();
        } else {
            for (const char* read : {"btnrefresh", "btnpreview"})
                if (auto* b = d.findChild<QPushButton*>(QLatin1String(read));
                    b && b->isEnabled() && d.isVisible())
                    b->click();
            if (auto* refresh = d.findChild<QAction*>(QStringLiteral("Refresh"));
                refresh && refresh->isEnabled() && d.isVisible())
                refresh->trigger();
        }
        if (d.isVisible())
            d.done(QDialog::Rejected);
        return d.result();
    });
    QStringList triggered;
    for (QAction* a : menu.findChildren<QAction*>()) {
        if (!opensScreen(*a))
            continue;
        triggered << a->objectName();
        a->trigger();
        QApplication::processEvents();
    }
    if (auto* grid = menu.findChild<DataGrid*>(QStringLiteral("DBGrid1"))) {
        triggered << QStringLiteral("attendance");
        QTest::keyClick(grid, Qt::Key_F6);
    }
    setModalDriver(previous);
    return triggered;
}

} // namespace orv::test
