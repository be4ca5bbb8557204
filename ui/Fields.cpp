/*
 * Builds the form fields the screens share and the checks that keep their text storable.
 * AmountField drops non-numeric keys, checks every text change against a decimal shape, sign,
 * places and limit, and puts back the last good text while emitting refused; reportRefusals routes
 * those messages to a prompter. guardTextFields gives plain line edits a validator and memos a
 * revert-on-change handler, both warning through the application's prompter under the caption
 * fieldCaption finds. CaptionLabel caches size hints in one program-wide table, KeyedList keeps a
 * key and an extra value in item roles, and EnterChain maps Enter presses and user focus to
 * actions through one event filter.
 */
#include "Fields.h"

#include "BsDateEdit.h"
#include "Errors.h"
#include "GuardedApplication.h"
#include "Posting.h"
#include "Prompter.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QValidator>

namespace orv {

// findText matches the whole text, case-sensitively; a miss gives -1, which clears the choice.
void selectText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text));
}

QLineEdit* textField(QWidget* parent, const char* name, int maxLength, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // A length of 0 or less keeps QLineEdit's own maximum.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

// ---------------------------------------------------------------------------------------
// AmountField

Amount AmountField::columnLimit() {
    return kAmountColumnLimit;
}

AmountField::AmountField(QWidget* parent, const char* name, const QString& caption, bool readOnly)
    : QLineEdit(parent), m_caption(caption), m_limit(columnLimit()) {
    setObjectName(QLatin1String(name));
    setReadOnly(readOnly);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every change of text, whether typed or set by code, runs through checkText.
    connect(this, &QLineEdit::textChanged, this, &AmountField::checkText);
}

void AmountField::setPlaces(int places) {
    // Out-of-range places are clamped, so a negative count gives 0; text already shown is not
    // checked again.
    m_places = qBound(0, places, Amount::kMaxPlaces);
}

bool AmountField::acceptable(const QString& text) const {
    // Group 1 is the whole part, either comma-grouped in threes or plain digits, and group 4 the
    // decimals; no sign is allowed, so a negative never matches.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(\\d{1,3}(,\\d{3})+|\\d*)(\\.(\\d*))?\\s*$"));
    const QString t = text.trimmed();
    // Blank is accepted so a field can be cleared; amount() reads it as zero.
    if (t.isEmpty())
        return true;
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return false;
    // For example, "1,234.567" with 2 places has three decimals and is refused.
    if (m.captured(4).size() > m_places)
        return false;
    QString plain = t;
    plain.remove(QLatin1Char(','));
    // A lone point is accepted so that typing ".5" can begin; amount() reads it as zero.
    if (plain == QLatin1String("."))
        return true;
    // More digits than an amount holds are refused before they could overflow.
    if (m.captured(1).remove(QLatin1Char(',')).size() > 15)
        return false;
    // Parsed with the most places Amount takes, since the decimals were already checked against
    // m_places; a failed parse or a value above the limit refuses the text.
    const std::optional<Amount> value = Amount::parse(plain, Amount::kMaxPlaces);
    return value && *value >= Amount() && *value <= m_limit;
}

QString AmountField::refusal() const {
    return QStringLiteral("%1: enter an amount of 0 or more, at most %2.")
        .arg(m_caption, m_limit.toGroupedString(m_places));
}

void AmountField::checkText(const QString& text) {
    // Set while the last good text is put back, so that restore is never checked or stored as
    // good.
    if (m_reverting)
        return;
    if (acceptable(text)) {
        // m_good starts empty, so a first text that is refused puts the field back to blank.
        m_good = text;
        return;
    }
    m_reverting = true;
    {
        // The blocker keeps textChanged from firing for the restored text, so listeners see only
        // accepted texts.
        const QSignalBlocker block(this);
        setText(m_good);
    }
    m_reverting = false;
    // Emitted after the restore, so a handler reading the field sees the good text.
    emit refused(refusal());
}

Amount AmountField::amount() const {
    QString plain = text().trimmed();
    plain.remove(QLatin1Char(','));
    // Blank and a lone point read as zero instead of failing to parse.
    if (plain.isEmpty() || plain == QLatin1String("."))
        return Amount();
    // Text that fails to parse at the field's places reads as zero.
    return Amount::parse(plain, m_places).value_or(Amount());
}

void AmountField::setAmount(const Amount& value) {
    // The new text goes through checkText like any other, so a value above the limit is refused
    // and refused() is emitted.
    setText(formatamount(value, m_places));
}

void AmountField::keyPressEvent(QKeyEvent* event) {
    // Letters, signs and blanks never make an amount: dropped without a word, as a till does.
    const QString t = event->text();
    // Control shortcuts such as paste pass through, as do keys with no printable text (arrows,
    // Backspace); digits, point and comma reach QLineEdit.
    if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isDigit() && t.at(0) != QLatin1Char('.') &&
        t.at(0) != QLatin1Char(',') && !(event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AmountField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason r = event->reason();
    // Skipped when the window regains focus or a popup closes, so coming back after a dialog keeps
    // the cursor where it was; the zero timer runs the select after the event that gave focus has
    // been handled.
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
}

void AmountField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason r = event->reason();
    // Losing focus to another window or a popup is not leaving: the text stays as typed and left()
    // is not emitted.
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
        return;
    if (!isReadOnly())
        setAmount(amount());
    emit left();
}

// ---------------------------------------------------------------------------------------
// Text the database can keep

QString fieldCaption(QWidget* field) {
    QString caption;
    const QWidget* window = field->window();
    // Later matches overwrite earlier ones, so with two buddy labels the last one found wins.
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == field)
            caption = l->text();
    if (caption.isEmpty())
        for (const QFormLayout* form : window->findChildren<QFormLayout*>())
            if (const auto* l = qobject_cast<QLabel*>(form->labelForField(field)))
                caption = l->text();
    // A caption laid out just left of its field in a grid, as most screens lay them.
    if (caption.isEmpty())
        for (const QGridLayout* grid : window->findChildren<QGridLayout*>()) {
            const int at = grid->indexOf(field);
            // indexOf is -1 when the field is not in this grid.
            if (at < 0)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            // Only the cell directly left, in the field's first row, is looked at; a field in
            // column 0 gets no caption here.
            if (const QLayoutItem* left =
                    column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr)
                if (const auto* l = qobject_cast<const QLabel*>(left->widget()))
                    caption = l->text();
        }
    if (caption.isEmpty())
        caption = field->accessibleName();
    // Every ampersand and all trailing colons are stripped: "&Amount:" becomes "Amount".
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    // The object name given at creation is the last resort.
    return caption.isEmpty() ? field->objectName() : caption;
}

namespace {

bool unstorable(const QString& text, bool memo) {
    // Other_Control is the Cc category, which holds NUL, the C0 and C1 controls and DEL; tab is
    // always kept, CR and LF only in memos.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') &&
            !(memo && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))))
            return true;
    return false;
}

void sayUnstorable(QWidget* field) {
    // One message at a time: a field asked again while the message is up stays quiet.
    static bool saying = false;
    Prompter* prompter = GuardedApplication::prompter();
    // Without a prompter the refusal is silent; the text is still refused.
    if (!prompter || saying)
        return;
    saying = true;
    prompter->warning(fieldCaption(field) +
                      QStringLiteral(": remove the control character (it cannot be stored)."));
    saying = false;
}

class StorableText : public QValidator {
public:
    explicit StorableText(QLineEdit* field) : QValidator(field), m_field(field) {}

    // The whole input is checked, so pasted text with a control character anywhere is refused
    // whole.
    State validate(QString& input, int&) const override {
        if (!unstorable(input, false))
            return Acceptable;
        if (m_field)
            sayUnstorable(m_field);
        // Invalid makes QLineEdit drop the edit, so the field keeps its previous text.
        return Invalid;
    }

private:
    // QPointer becomes null if the field is destroyed before the validator.
    QPointer<QLineEdit> m_field;
};

} // namespace

void guardTextFields(QWidget* screen) {
    for (QLineEdit* e : screen->findChildren<QLineEdit*>()) {
        // Fields with a validator or input mask keep their own checks, and amount and date fields
        // check their text themselves; the validator test also stops a second call from adding a
        // second StorableText.
        if (e->validator() || !e->inputMask().isEmpty() || qobject_cast<AmountField*>(e) ||
            qobject_cast<BsDateEdit*>(e))
            continue;
        // Parented to the field, so it is deleted with it.
        e->setValidator(new StorableText(e));
    }
    for (QPlainTextEdit* memo : screen->findChildren<QPlainTextEdit*>()) {
        // The flag stops a second call from connecting the handler twice.
        if (memo->property("orvGuarded").toBool())
            continue;
        memo->setProperty("orvGuarded", true);
        // orvGood holds the memo's last storable text, starting with what it shows now.
        memo->setProperty("orvGood", memo->toPlainText());
        // The memo is the connection's context, so the handler is dropped with the memo.
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
            const QString text = memo->toPlainText();
            if (!unstorable(text, true)) {
                memo->setProperty("orvGood", text);
                return;
            }
            {
                const QSignalBlocker block(memo);
                // Blocked so the restore does not run this handler again; the restored text
                // replaces the whole memo.
                memo->setPlainText(memo->property("orvGood").toString());
            }
            // Warned after restoring, so the field already shows the good text.
            sayUnstorable(memo);
        });
    }
}

void reportRefusals(QWidget* screen, Prompter& prompter) {
    for (AmountField* f : screen->findChildren<AmountField*>())
        QObject::connect(f, &AmountField::refused, screen,
                         [&prompter](const QString& message) { prompter.warning(message); });
}

// ---------------------------------------------------------------------------------------
// KeyedList

namespace {
// Qt::UserRole is the role QComboBox::addItem stores its data in, so addEntry and setEntries keep
// keys where findData and itemData look.
constexpr int kKeyRole = Qt::UserRole;
// The second value of an entry sits in the next role.
constexpr int kExtraRole = Qt::UserRole + 1;
} // namespace

namespace {
// Every label property the size hint depends on; two labels equal in all of them share one
// measured size.
struct CaptionKey {
    const QStyle* style;
    QFont font;
    QString text;
    int margin;
    int indent;
    int alignment;
    int frame;
    QMargins contents;
    int format;
    bool wrap;
    int interaction;
    // Whether a buddy is set, which is when QLabel treats '&' as a mnemonic.
    bool mnemonic;
    Qt::LayoutDirection direction;
    bool operator==(const CaptionKey&) const = default;
};
size_t qHash(const CaptionKey& k, size_t seed) {
    // The margins are hashed side by side, matching operator==, which compares them whole.
    return qHashMulti(seed, quintptr(k.style), k.font, k.text, k.margin, k.indent, k.alignment,
                      k.frame, k.contents.left(), k.contents.top(), k.contents.right(),
                      k.contents.bottom(), k.format, k.wrap, k.interaction, k.mnemonic,
                      int(k.direction));
}
} // namespace

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

std::pair<QSize, QSize> CaptionLabel::measured() const {
    // Polished first so the style and font in the key are the ones the label is laid out with.
    ensurePolished();
    // Labels showing a pixmap or a movie are measured each time and never cached.
    if (!pixmap().isNull() || movie())
        return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
    const CaptionKey key{style(),
                         font(),
                         text(),
                         margin(),
                         indent(),
                         int(alignment()),
                         frameWidth(),
                         contentsMargins(),
                         int(textFormat()),
                         wordWrap(),
                         int(textInteractionFlags()),
                         buddy() != nullptr,
                         layoutDirection()};
    // Shared by every CaptionLabel in the program and never emptied; it holds one entry per
    // distinct key.
    static QHash<CaptionKey, std::pair<QSize, QSize>> sizes;
    if (const auto it = sizes.constFind(key); it != sizes.cend())
        return *it;
    // Both hints are measured together on a miss, so the other hint for the same key costs only a
    // lookup.
    const std::pair<QSize, QSize> size{QLabel::sizeHint(), QLabel::minimumSizeHint()};
    sizes.insert(key, size);
    return size;
}

QSize CaptionLabel::sizeHint() const {
    return measured().first;
}

QSize CaptionLabel::minimumSizeHint() const {
    return measured().second;
}

KeyedList::KeyedList(QWidget* parent, const char* name, const QString& caption)
    : QComboBox(parent), m_caption(caption) {
    setObjectName(QLatin1String(name));
    // Wide enough for 12 characters whatever the entries.
    setMinimumContentsLength(12);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Shown while currentIndex is -1.
    setPlaceholderText(QStringLiteral("(none chosen)"));
}

void KeyedList::addEntry(const QString& text, int key, const QVariant& extra) {
    addItem(text, key);
    // An invalid extra stores nothing, so extra() then gives an invalid QVariant.
    if (extra.isValid())
        setItemData(count() - 1, extra, kExtraRole);
}

void KeyedList::setEntries(const QList<Entry>& entries) {
    // Signals are blocked throughout, so clearing and filling emit no change of choice.
    const QSignalBlocker block(this);
    clear();
    auto* items = qobject_cast<QStandardItemModel*>(model());
    // With another kind of model, entries are added one at a time through addEntry.
    if (!items) {
        for (const Entry& e : entries)
            addEntry(e.text, e.key, e.extra);
        return;
    }
    QList<QStandardItem*> rows;
    rows.reserve(entries.size());
    for (const Entry& e : entries) {
        auto* item = new QStandardItem(e.text);
        item->setData(e.key, kKeyRole);
        if (e.extra.isValid())
            item->setData(e.extra, kExtraRole);
        rows << item;
    }
    // Inserted at once, the list lays itself out once rather than after every entry.
    if (!rows.isEmpty())
        items->invisibleRootItem()->insertRows(0, rows);
}

void KeyedList::prependEntry(const QString& text, int key, const QVariant& extra) {
    const QSignalBlocker block(this);
    insertItem(0, text, key);
    setItemData(0, extra, kExtraRole);
    // Signals are blocked, so choosing it emits no change of index.
    setCurrentIndex(0);
}

void KeyedList::fill(const QString& statement, const QString& keyColumn, const QString& textColumn,
                     const QString& extraColumn, const QSqlDatabase& db) {
    const QSignalBlocker block(this);
    // A list whose rows cannot be read shows none rather than the last ones.
    clear();
    SqlQuery q(db);
    q.exec(statement);
    QList<Entry> entries;
    while (q.next())
        entries.append({q.value(textColumn).toString(), q.value(keyColumn).toInt(),
                        extraColumn.isEmpty() ? QVariant() : q.value(extraColumn)});
    setEntries(entries);
    // Chooses the first entry, overriding setEntries' nothing chosen; an empty result leaves -1
    // and key() 0.
    setCurrentIndex(count() > 0 ? 0 : -1);
}

void KeyedList::copyEntries(const KeyedList& other) {
    const QSignalBlocker block(this);
    QList<Entry> entries;
    entries.reserve(other.count());
    for (int i = 0; i < other.count(); ++i)
        entries.append({other.itemText(i), other.itemData(i, kKeyRole).toInt(),
                        other.itemData(i, kExtraRole)});
    setEntries(entries);
    // The entries are copied in order, so the indices match; a -1 there leaves nothing chosen
    // here.
    setCurrentIndex(other.currentIndex());
}

int KeyedList::key() const {
    // key() alone cannot tell an entry keyed 0 from no choice; hasChoice can.
    return currentIndex() >= 0 ? currentData(kKeyRole).toInt() : 0;
}

QVariant KeyedList::extra() const {
    return currentIndex() >= 0 ? currentData(kExtraRole) : QVariant();
}

bool KeyedList::selectText(const QString& text) {
    orv::selectText(this, text);
    return currentIndex() >= 0;
}

bool KeyedList::selectKey(int key) {
    // findData gives -1 for an absent key, clearing the choice; with duplicate keys the first
    // entry is chosen.
    setCurrentIndex(findData(key, kKeyRole));
    return currentIndex() >= 0;
}

// ---------------------------------------------------------------------------------------
// EnterChain

void EnterChain::watch(QWidget* w) {
    // Removing first keeps a single installation when a widget is both linked and given an
    // onEntered action.
    w->removeEventFilter(this);
    w->installEventFilter(this);
}

EnterChain& EnterChain::link(QWidget* from, QWidget* to) {
    // TabFocusReason counts as the user entering, so the target's onEntered action and an
    // AmountField's select-all both run.
    return link(from, [to] { to->setFocus(Qt::TabFocusReason); });
}

EnterChain& EnterChain::link(QWidget* from, std::function<void()> action) {
    // A second link for the same widget replaces the first action.
    m_enter[from] = std::move(action);
    watch(from);
    return *this;
}

EnterChain& EnterChain::onEntered(QWidget* field, std::function<void()> action) {
    m_entered[field] = std::move(action);
    watch(field);
    return *this;
}

bool EnterChain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the keypad key, Key_Return the main one.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            const auto it = m_enter.constFind(watched);
            if (it != m_enter.constEnd()) {
                (*it)();
                // Consumed, so neither the widget nor the dialog sees this Enter.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        const auto it = m_entered.constFind(watched);
        if (it != m_entered.constEnd() && r != Qt::ActiveWindowFocusReason &&
            r != Qt::PopupFocusReason) {
            // Copied before the call, since the action may change m_entered (through onEntered,
            // for instance) and leave the iterator dangling.
            const std::function<void()> action = *it;
            action();
        }
    }
    // Focus events always go on to the widget, as does an Enter with no link.
    return QObject::eventFilter(watched, event);
}

} // namespace orv
