#pragma once

class QObject;
class QTimer;
class QWidget;

namespace orv {

// A stopped timer that shows and hides the widget every half second, for labels that must
// catch the eye (a client's due). Start and stop it as the label is wanted.
QTimer* blinktimer(QWidget* widget, QObject* owner);

} // namespace orv
