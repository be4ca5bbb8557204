/*
 * Creates a timer owned by owner whose timeouts toggle the widget's visibility; Qt drops the
 * connection when the widget is destroyed.
 */
#include "Blink.h"

#include <QTimer>
#include <QWidget>

namespace orv {

QTimer* blinktimer(QWidget* widget, QObject* owner) {
    auto* timer = new QTimer(owner);
    timer->setInterval(500);
    QObject::connect(timer, &QTimer::timeout, widget,
                     [widget] { widget->setVisible(!widget->isVisible()); });
    return timer;
}

} // namespace orv
