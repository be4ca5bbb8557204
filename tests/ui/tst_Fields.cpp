/*
 * Tests the program's field widgets. AmountField keeps an amount of zero or more that fits the
 * column, and it signals refused with a message when a text is turned away. KeyedList is a combo
 * of texts with integer keys and optional extra values. CaptionLabel's size hints must match a
 * QLabel's. EnterChain moves focus or runs actions on Enter, and fieldCaption names a field from
 * the caption nearest to it.
 */
#include "Fields.h"
#include "TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace orv;

class Fields : public QObject {
    Q_OBJECT
private slots:
    // Whatever way a text arrives, the field holds an amount of 0 or more within the column.
    void amountFieldRefuses_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // Each text is tried through all three ways text reaches the field, so a text refused one
        // way must be refused every way.
        for (const char* way : {"setText", "paste", "shift-insert"}) {
            const QString w = QLatin1String(way);
            QTest::addRow("%s minus", way) << w << "-300" << false;
            QTest::addRow("%s exponent", way) << w << "1e12" << false;
            // Ten whole digits is one more than the column holds; 9999999999.99 below is the
            // largest text taken.
            QTest::addRow("%s beyond the column", way) << w << "10000000000" << false;
            QTest::addRow("%s three decimals", way) << w << "12.345" << false;
            QTest::addRow("%s letters", way) << w << "12a" << false;
            QTest::addRow("%s the most a column holds", way) << w << "9999999999.99" << true;
            // Group separators are accepted and kept as given, since the field's text must equal
            // the text exactly.
            QTest::addRow("%s grouped", way) << w << "1,250.50" << true;
        }
    }
    void amountFieldRefuses() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        AmountField field(nullptr, "txtamount", QStringLiteral("Amount"));
        // A known earlier value, so a refused text can be seen to leave 5.00 in place.
        field.setAmount(Amount::fromWhole(5));
        QSignalSpy refused(&field, &AmountField::refused);
        if (way == QLatin1String("setText")) {
            field.setText(text);
        } else {
            QApplication::clipboard()->setText(text);
            // Selecting all first makes a paste replace the text rather than insert into it.
            field.selectAll();
            if (way == QLatin1String("paste"))
                field.paste(); // the context menu's Paste
            else
                QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
        }
        if (taken) {
            QCOMPARE(field.text(), text);
            QVERIFY(refused.isEmpty());
        } else {
            QCOMPARE(field.text(), QStringLiteral("5.00"));
            QCOMPARE(refused.size(), 1);
            // The message begins with the caption passed to the constructor.
            QCOMPARE(refused.first().first().toString(),
                     QStringLiteral("Amount: enter an amount of 0 or more, at most "
                                    "9,999,999,999.99."));
        }
        // Holds in the taken and the refused cases alike.
        QCOMPARE(field.amount() >= Amount(), true);
    }

    void typingDropsSignsAndLetters() {
        AmountField field(nullptr, "txtamount", QStringLiteral("Amount"));
        // Trace: - is dropped, 1 kept, e dropped, 2, . and 5 kept, x dropped, 0 kept, giving
        // 12.50.
        QTest::keyClicks(&field, QStringLiteral("-1e2.5x0"));
        QCOMPARE(field.text(), QStringLiteral("12.50"));
        // 12.50 equals 125000 units, so one whole amount is 10000 units.
        QCOMPARE(field.amount(), Amount::fromUnits(125000));
    }

    void keyedListShowsNothingChosen() {
        KeyedList list(nullptr, "cbofirm", QStringLiteral("Bill From"));
        list.addEntry(QStringLiteral("OSPL"), 1);
        list.addEntry(QStringLiteral("SECOND"), 7, QStringLiteral("B"));
        QVERIFY(list.selectText(QStringLiteral("SECOND")));
        QCOMPARE(list.key(), 7);
        QCOMPARE(list.extra().toString(), QStringLiteral("B"));
        // A failed selectText clears the choice instead of keeping SECOND; key then reads 0 and
        // the placeholder shows.
        QVERIFY(!list.selectText(QStringLiteral("GONE")));
        QVERIFY(!list.hasChoice());
        QCOMPARE(list.key(), 0);
        QCOMPARE(list.placeholderText(), QStringLiteral("(none chosen)"));
        QVERIFY(list.selectKey(1));
        QCOMPARE(list.currentText(), QStringLiteral("OSPL"));

        // Entries set at once replace the others, keep keys and extras, and choose nothing;
        // a copy of them chooses what the original has chosen.
        list.setEntries({{QStringLiteral("HO"), 3, {}}, {QStringLiteral("BRANCH"), 4, 2.5}});
        QCOMPARE(list.count(), 2);
        QVERIFY(!list.hasChoice());
        QVERIFY(!list.selectText(QStringLiteral("OSPL")));
        QVERIFY(list.selectKey(4));
        QCOMPARE(list.currentText(), QStringLiteral("BRANCH"));
        QCOMPARE(list.extra().toDouble(), 2.5);
        KeyedList copy(nullptr, "cbofirm2", QStringLiteral("Bill To"));
        // copyEntries carries the choice over: BRANCH, key 4, is chosen in the copy without any
        // select call.
        copy.copyEntries(list);
        QCOMPARE(copy.key(), 4);
        QVERIFY(copy.selectText(QStringLiteral("HO")));
        // HO was given {} as its extra, so extra() returns an invalid QVariant.
        QVERIFY(!copy.extra().isValid());
        list.setEntries({});
        QCOMPARE(list.count(), 0);
        // Emptying the entries also clears the choice back to key 0.
        QCOMPARE(list.key(), 0);
    }

    // A caption measured from the program's store asks for the room a plain label asks for,
    // also after its text or font changed and for a second screen's caption of that text.
    void captionsMeasuredAsLabels() {
        QWidget screen;
        auto* buddy = new QLineEdit(&screen);
        const auto same = [&](const QString& text, auto&& change) {
            // A CaptionLabel and a QLabel of the same text get the same change, and then their
            // hints must agree.
            auto* caption = new CaptionLabel(text, &screen);
            auto* label = new QLabel(text, &screen);
            for (QLabel* l : {static_cast<QLabel*>(caption), label}) {
                // QLabel treats & as a mnemonic only when a buddy is set, which changes the
                // measured text, so both labels get the same buddy.
                if (text.contains(QLatin1Char('&')))
                    l->setBuddy(buddy);
                change(l);
            }
            QCOMPARE(caption->sizeHint(), label->sizeHint());
            QCOMPARE(caption->minimumSizeHint(), label->minimumSizeHint());
        };
        const auto asMade = [](QLabel*) {};
        for (const QString& text : {QStringLiteral("Client Name"), QStringLiteral("&Address"),
                                    QStringLiteral("<a href=\"visit\">Visit Support</a>"),
                                    QStringLiteral("Two\nlines")}) {
            // Run twice, so the second caption of the same text is measured from what the first
            // left in the store.
            same(text, asMade);
            same(text, asMade);
            same(text, [](QLabel* l) { l->setText(l->text() + QStringLiteral(" and more")); });
            same(text, [](QLabel* l) {
                QFont f = l->font();
                f.setBold(true);
                f.setPointSize(f.pointSize() + 6);
                l->setFont(f);
            });
            same(text, [](QLabel* l) {
                l->setWordWrap(true);
                l->setMargin(7);
            });
        }
    }

    void enterMovesOnAndPresses() {
        QWidget screen;
        auto* first = textField(&screen, "first");
        auto* second = textField(&screen, "second");
        auto* post = new QPushButton(&screen);
        int pressed = 0;
        int entered = 0;
        EnterChain chain(&screen);
        // link returns the chain, so all links fit in one expression: Return in first moves focus
        // to second, Enter in second runs the first lambda, and focus reaching post runs the
        // other.
        chain.link(first, second).link(second, [&] { ++pressed; }).onEntered(post, [&] {
            ++entered;
        });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), second);
        // Both Return and the keypad Enter key are handled.
        QTest::keyClick(second, Qt::Key_Enter);
        QCOMPARE(pressed, 1);
        // onEntered fires when focus arrives at post, with no key pressed.
        post->setFocus(Qt::TabFocusReason);
        QCOMPARE(entered, 1);
    }

    // A field is named by its caption wherever the screen put it: a label's buddy, a form's
    // row, the label just left of it in a grid, its accessible name, else its object name.
    void fieldsNamedByTheirCaptions() {
        QWidget screen;
        auto* grid = new QGridLayout(&screen);
        auto* buddied = new QLineEdit(&screen);
        auto* besideLabel = new QLineEdit(&screen);
        auto* named = new QLineEdit(&screen);
        auto* bare = new QLineEdit(&screen);
        bare->setObjectName(QStringLiteral("txtbare"));
        named->setAccessibleName(QStringLiteral("Search"));
        auto* buddyLabel = new QLabel(QStringLiteral("&Client Name:"), &screen);
        buddyLabel->setBuddy(buddied);
        // The label also sits left of its buddy, so the buddy and grid rules agree here; the
        // caption comes back without & and the trailing colon.
        grid->addWidget(buddyLabel, 0, 3);
        grid->addWidget(buddied, 0, 4);
        grid->addWidget(new QLabel(QStringLiteral("Old Password"), &screen), 1, 0);
        grid->addWidget(besideLabel, 1, 1);
        // Cell (2,0) is empty, so no label is found beside it and the accessible name is used.
        grid->addWidget(named, 2, 1);
        // In column 0 nothing lies to the left and no accessible name is set, so the object name
        // is the result.
        grid->addWidget(bare, 3, 0);
        QCOMPARE(fieldCaption(buddied), QStringLiteral("Client Name"));
        QCOMPARE(fieldCaption(besideLabel), QStringLiteral("Old Password"));
        QCOMPARE(fieldCaption(named), QStringLiteral("Search"));
        QCOMPARE(fieldCaption(bare), QStringLiteral("txtbare"));
    }
};

ORV_TEST(Fields)
#include "tst_Fields.moc"
