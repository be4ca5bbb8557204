/*
 * Limits line edits to numeric input: a key filter drops any one-character keystroke that
 * keyfilter maps to a null character for the given kind. normalizenumberedit rewrites the text as
 * an amount with the given places for kind "Double", and as an integer otherwise.
 */
#include "NumberEdit.h"

#include "Amount.h"
#include "TextRoutines.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace orv {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(const QString& kind, const QString& allowMinus, QObject* parent)
        : QObject(parent), m_kind(kind), m_allowMinus(allowMinus) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys whose text is not exactly one character, such as arrows, always pass.
            if (text.size() == 1 && keyfilter(text.at(0), m_kind, m_allowMinus).isNull())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_kind;
    QString m_allowMinus;
};

} // namespace

void normalizenumberedit(QLineEdit* edit, const QString& kind, int places) {
    if (!edit)
        return;
    // Places matter only here; other kinds drop any decimals through safestrtoint.
    if (kind == QLatin1String("Double"))
        edit->setText(formatamounttext(edit->text(), places));
    else
        edit->setText(QString::number(safestrtoint(edit->text())));
}

void installkeyfilter(QLineEdit* edit, const QString& kind, const QString& allowMinus) {
    // The filter is parented to the edit and deleted with it; each call adds another filter.
    if (edit)
        edit->installEventFilter(new KeyFilter(kind, allowMinus, edit));
}

} // namespace orv
