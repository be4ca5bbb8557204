#pragma once

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <QtGlobal>

namespace orv::test {

// A screen's control by its control name; a missing one ends the test run.
template <class T = QWidget> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

inline QLineEdit* edit(QWidget& w, const char* name) {
    return child<QLineEdit>(w, name);
}

inline QComboBox* combo(QWidget& w, const char* name) {
    return child<QComboBox>(w, name);
}

inline void trigger(QWidget& w, const char* action) {
    child<QAction>(w, action)->trigger();
}

} // namespace orv::test
