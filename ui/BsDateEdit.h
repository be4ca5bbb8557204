#pragma once

#include <QLineEdit>

namespace orv {

// A BS date typed as YYYY/MM/DD in a masked field: digits only, the slashes fixed.
// Entering the field selects its text, so typing replaces the whole date.
class BsDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit BsDateEdit(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    // The user left the field (not the window, for a message or a dialog).
    void left();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace orv
