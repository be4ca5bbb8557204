#pragma once

#include "Amount.h"
#include "Db.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace orv {

class Prompter;

// Chooses the entry of exactly that text; nothing chosen when there is none.
void selectText(QComboBox* list, const QString& text);

// A text field carrying its control name.
QLineEdit* textField(QWidget* parent, const char* name, int maxLength = 0, bool readOnly = false);

// Money in a field: holds an Amount of 0 or more, at most its limit (by default what a
// numeric(12,2) column holds). Text that is not such an amount is refused however it
// arrives (typed, pasted, dropped, or set by the program): the field keeps what it had and
// emits refused() with a message naming the field. Entering selects the text; leaving
// rewrites it with the field's places.
class AmountField : public QLineEdit {
    Q_OBJECT
public:
    static Amount columnLimit();

    AmountField(QWidget* parent, const char* name, const QString& caption, bool readOnly = false);

    Amount amount() const;
    void setAmount(const Amount& value);
    int places() const { return m_places; }
    void setPlaces(int places);
    Amount limit() const { return m_limit; }
    void setLimit(const Amount& limit) { m_limit = limit; }
    const QString& caption() const { return m_caption; }

    // Blank, or a plain decimal (thousands commas allowed) of at most places decimals,
    // 0 or more and within the limit.
    bool acceptable(const QString& text) const;
    QString refusal() const;

signals:
    void refused(const QString& message);
    // The user left the field, after its text was rewritten.
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void checkText(const QString& text);

    QString m_caption;
    QString m_good;
    Amount m_limit;
    int m_places = 2;
    bool m_reverting = false;
};

// The words a field is known by on its screen: its label (a buddy or a form row), else its
// accessible name, else its control name.
QString fieldCaption(QWidget* field);

// Refuses, as it is typed or pasted into any text field of the screen, a character the
// database cannot keep (NUL and the other control characters; a tab anywhere, a line break
// in a memo are kept): the field keeps what it had and the program's prompter says which
// field. Masked, amount and read-only fields are left to their own checks.
void guardTextFields(QWidget* screen);

// Shows every refusal of the screen's amount fields through the prompter.
void reportRefusals(QWidget* screen, Prompter& prompter);

// A caption or a link on a form, whose text seldom changes. Its size is measured once in
// the program for each text, font and look, not by every screen that shows it: shaping the
// captions' text again is most of the cost of laying out a form opened anew.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    CaptionLabel(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    std::pair<QSize, QSize> measured() const;
};

// A drop-down list whose entries keep a key (and optionally a second value) beside the
// text. Nothing chosen shows as such, and key() is then 0.
class KeyedList : public QComboBox {
    Q_OBJECT
public:
    KeyedList(QWidget* parent, const char* name, const QString& caption);

    void addEntry(const QString& text, int key, const QVariant& extra = {});
    struct Entry {
        QString text;
        int key = 0;
        QVariant extra;
    };
    // These entries in place of all others, nothing chosen.
    void setEntries(const QList<Entry>& entries);
    // An entry before the others ("All Staff"), chosen.
    void prependEntry(const QString& text, int key, const QVariant& extra = {});
    // The rows of a statement; chooses the first entry when there is one. Throws DbError.
    void fill(const QString& statement, const QString& keyColumn, const QString& textColumn,
              const QString& extraColumn = {}, const QSqlDatabase& db = mainDb());
    // The entries of another list, so that two lists of the same rows read them once; the
    // entry chosen is the other's.
    void copyEntries(const KeyedList& other);

    int key() const;
    QVariant extra() const;
    bool hasChoice() const { return currentIndex() >= 0; }
    // Chooses the entry of that text or key; nothing chosen (false) when there is none.
    bool selectText(const QString& text);
    bool selectKey(int key);
    const QString& caption() const { return m_caption; }

private:
    QString m_caption;
};

// Enter moves the focus on, or presses the screen's main button; a field entered by the
// user (not by a window coming back after a dialog) can run an action.
class EnterChain : public QObject {
    Q_OBJECT
public:
    explicit EnterChain(QObject* parent) : QObject(parent) {}

    EnterChain& link(QWidget* from, QWidget* to);
    EnterChain& link(QWidget* from, std::function<void()> action);
    EnterChain& onEntered(QWidget* field, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* w);

    QHash<QObject*, std::function<void()>> m_enter;
    QHash<QObject*, std::function<void()>> m_entered;
};

} // namespace orv
