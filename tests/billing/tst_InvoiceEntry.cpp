/*
 * Drives the client invoice screen end to end against a BillingFixture database through Qt Test.
 * Each slot builds a fresh fixture, seeds two clients with addClients, shows a TClientInvoice_frm,
 * fills fields through the helpers below and clicks post. It then checks the prompts the prompter
 * recorded and the rows written to invoice, cashreceipt, client, clientinfo and notice_queue.
 * Answers go into f.prompter.answers before the post click, one for each question that post asks,
 * in the order asked. The refused and annualFee slots read their rows from the matching _data
 * slots with QFETCH.
 */
#include "BillingFixture.h"
#include "BsDateEdit.h"
#include "ClientInvoice_frm.h"
#include "DataGrid.h"
#include "Fields.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using orv::Prompter;
using orv::TClientInvoice_frm;
using orv::test::BillingFixture;
using orv::test::enterField;

namespace {

// Client 1 (Gita looks after it, fee 12000) owes nothing; client 2 has no mobile number and
// owes 500 on an invoice of last year.
void addClients(BillingFixture& f) {
    // Client 2's mobile has only nine digits; the short-mobile refusal and the editable mobile
    // field rely on that. The seeded fy 'J' invoice is the only invoice row, so the refusal tests
    // expect a count of 1. It is also the source of client 2's 500 due and the single row in its
    // grid. No 'K' row exists, so 'K' serials start at 1.
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, staff, address, mobile, firm)
            values (1, 2, 'Patan Dhoka', '9841000001', 1), (2, 1, 'Thamel', '984100000', 1);
        insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code)
            values (11, 1, 'Om''s Pharma', 12000, 'Active', '2023-08-01', 1, 200),
                   (21, 2, 'Thamel Medical', 5000, 'Active', '2023-08-01', 1, 201);
        insert into invoice (inv_no, fy, id, sn, amount, paid, ddate, naration, staff, firm,
                             salestype)
            values ('JASL0000007', 'J', 2, 21, 500, 0, '2023-04-01', 'OLD', 1, 1, 'OS');
    )"));
}

// The fixture is primed with the name before enterField runs the client field's entry step.
// f.answer is reset to null afterwards so that no later step sees what is left over.
void pick(BillingFixture& f, TClientInvoice_frm& screen, const QString& name) {
    f.pickClient(name);
    enterField(screen, screen.clientIdField);
    f.answer = nullptr;
}

// Clearing first makes the typed text replace the field's content. keyClicks sends real key
// events, so edit signals fire as they would for a user, which setText does not do.
void type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}

// setCurrentIndex does not emit activated, which Qt raises only for user picks, so it is emitted
// by hand to run the screen's type handler. A failed QVERIFY2 here logs the missing text and
// returns from this helper only.
void choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    list->setCurrentIndex(i);
    emit list->activated(i);
}

} // namespace

// Qt Test runs each private slot as a test function, and a slot ending in _data supplies rows to
// the slot with the same name.
class InvoiceEntry : public QObject {
    Q_OBJECT

private slots:
    // A new annual invoice with its payment: the invoice, its receipt (posted, no ledger
    // lines), the notices after the commit, then a fresh screen for the next invoice.
    void newInvoiceWithPayment() {
        BillingFixture f;
        addClients(f);
        // With the head office address set, a paid post queues a second email (notices[1]); the
        // queue token goes with the SMS in notices[2].
        f.setting(QStringLiteral("notices/head_office_email1"), QStringLiteral("ho@house.np"));
        f.setting(QStringLiteral("sms/queue_token"), QStringLiteral("queue-token"));
        TClientInvoice_frm screen(f.session, f.prompter);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("Client Inoice"));
        // The head of the number follows the invoice type: it shows KAAS0000001 for the annual
        // service, KAVC0000001 for a visit charge, and posts as KASL0000001.
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KAAS0000001"));
        QCOMPARE(screen.billDateField->text(), BillingFixture::kToday);
        QCOMPARE(screen.typeList->currentText(), QStringLiteral("ANNUAL SERVICE"));
        QCOMPARE(screen.narrationField->text(), QStringLiteral("ANNUAL SERVICE CHARGE FOR FY8081"));
        QVERIFY(!screen.paymentGroup->isVisible());

        // The search is given in lower case and still finds Om's Pharma.
        pick(f, screen, QStringLiteral("om's"));
        QCOMPARE(screen.clientIdField->text(), QStringLiteral("1"));
        QCOMPARE(screen.contractRowField->text(), QStringLiteral("11"));
        QCOMPARE(screen.clientNameField->text(), QStringLiteral("Om's Pharma"));
        QCOMPARE(screen.addressField->text(), QStringLiteral("Patan Dhoka"));
        // The amount comes from the client's annual fee of 12000 and is shown with two decimals.
        QCOMPARE(screen.amountField->text(), QStringLiteral("12000.00"));
        QCOMPARE(screen.staffList->currentText(), QStringLiteral("Gita Sharma"));
        // Client 1 has no invoices, so nothing is due.
        QCOMPARE(screen.dueLabel->text(), QStringLiteral("Due: 0.00"));
        QVERIFY(screen.mobileField->isReadOnly());
        QCOMPARE(screen.focusWidget(), screen.narrationField);

        // A visit charge, back to the annual service: the number's head follows the type.
        choose(screen.typeList, QStringLiteral("VISIT CHARGE"));
        // Changing the type rewrites the number and clears the narration, and going back to annual
        // service restores the default narration.
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KAVC0000001"));
        QCOMPARE(screen.narrationField->text(), QString());
        choose(screen.typeList, QStringLiteral("ANNUAL SERVICE"));
        QCOMPARE(screen.narrationField->text(), QStringLiteral("ANNUAL SERVICE CHARGE FOR FY8081"));
        // The apostrophe and percent sign must come back unchanged in the period column (see
        // expected "period").
        type(screen.periodField, QStringLiteral("2080/81 O'Neil 5%"));
        type(screen.remarksField, QStringLiteral("first"));

        // Ticking the box fills the received amount with the whole invoice amount, 12000.00.
        screen.paymentBox->click();
        QVERIFY(screen.paymentGroup->isVisible());
        QCOMPARE(screen.receivedField->text(), QStringLiteral("12000.00"));
        screen.chequeButton->setChecked(true);
        type(screen.bankNameField, QStringLiteral("Himalayan"));
        type(screen.chequeNoField, QStringLiteral("CH9"));
        // With the CASH deposit account chosen, the receipt is expected to carry ac_code 501.
        screen.depositAccountList->setCurrentText(QStringLiteral("CASH"));
        // With TDS 0, received, amount and total all stay 12000.00.
        type(screen.tdsField, QStringLiteral("0"));

        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("All Information Correct")});
        QCOMPARE(f.prompter.shown.first().caption, QStringLiteral("Client Invoice"));
        // After the post, inv_no holds the number that was stored, not the one now displayed.
        QCOMPARE(screen.inv_no, QStringLiteral("KASL0000001"));

        // The numeric columns are cast to text so that two-decimal values compare exactly as
        // strings.
        const auto invoice = f.rows(QStringLiteral(
            "select inv_no, fy, firm, ddate, billtime, id, sn, naration, period, amount::text as "
            "amount, staff, remarks, paid::text as paid, salestype from invoice where fy='K'"));
        QCOMPARE(invoice.size(), 1);
        // ddate is the fixture's today, 2024-04-11, which the screen and the notices show as
        // 2080/12/29.
        const QVariantMap expected{{"inv_no", "KASL0000001"},
                                   {"fy", "K"},
                                   {"firm", 1},
                                   {"ddate", QDate(2024, 4, 11)},
                                   {"id", 1},
                                   {"sn", 11},
                                   {"naration", "ANNUAL SERVICE CHARGE FOR FY8081"},
                                   {"period", "2080/81 O'Neil 5%"},
                                   {"amount", "12000.00"},
                                   {"staff", 2},
                                   {"remarks", "first"},
                                   {"paid", "12000.00"},
                                   {"salestype", "AS"}};
        // Every value is compared as a string so that ints, dates and text are checked alike; a
        // failure names the key and the stored value.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(invoice[0][it.key()].toString() == it.value().toString(),
                     qPrintable(it.key() + QStringLiteral(": ") + invoice[0][it.key()].toString()));
        // billtime is wall-clock time as 12-hour text, so only its shape is checked.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d (AM|PM)$"))
                    .match(invoice[0]["billtime"].toString())
                    .hasMatch());

        const auto receipt = f.rows(QStringLiteral(
            "select r_no, firm, id, sn, inv_no, amount::text as amount, staff, cash, bankname, "
            "chequeno, ac_code, userid, deposit_date, ddate, total::text as total, discount, "
            "tds, new, remarks, mobileno, docno, staff1, ledgerpost from cashreceipt"));
        QCOMPARE(receipt.size(), 1);
        // The receipt gets its own 'K' serial under the RE head, starting at KARE0000001.
        QCOMPARE(receipt[0]["r_no"].toString(), QStringLiteral("KARE0000001"));
        QCOMPARE(receipt[0]["inv_no"].toString(), QStringLiteral("KASL0000001"));
        QCOMPARE(receipt[0]["amount"].toString(), QStringLiteral("12000.00"));
        QCOMPARE(receipt[0]["total"].toString(), QStringLiteral("12000.00"));
        QCOMPARE(receipt[0]["cash"].toInt(), 0);
        QCOMPARE(receipt[0]["bankname"].toString(), QStringLiteral("Himalayan"));
        QCOMPARE(receipt[0]["chequeno"].toString(), QStringLiteral("CH9"));
        QCOMPARE(receipt[0]["ac_code"].toInt(), 501);
        QCOMPARE(receipt[0]["staff"].toInt(), 2);
        // Both staff columns take the client's staff 2, not a separate collector.
        QCOMPARE(receipt[0]["staff1"].toInt(), 2);
        QCOMPARE(receipt[0]["userid"].toInt(), 5);
        QCOMPARE(receipt[0]["ddate"].toDate(), QDate(2024, 4, 11));
        QCOMPARE(receipt[0]["deposit_date"].toDate(), QDate(2024, 4, 11));
        QCOMPARE(receipt[0]["mobileno"].toString(), QStringLiteral("9841000001"));
        QCOMPARE(receipt[0]["docno"].toString(), QString());
        QCOMPARE(receipt[0]["new"].toInt(), 1);
        // The receipt is flagged as posted, yet no Ledger lines are written.
        QCOMPARE(receipt[0]["ledgerpost"].toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("select count(*) from Ledger")).toInt(), 0);

        const auto notices = f.rows(QStringLiteral(
            "select kind, recipient, sender, subject, body from notice_queue order by sno"));
        // In sno order: an email to the client's staff, the head office email, then the SMS to the
        // client's mobile.
        QCOMPARE(notices.size(), 3);
        QCOMPARE(notices[0]["recipient"].toString(), QStringLiteral("gita@house.np"));
        QCOMPARE(notices[1]["recipient"].toString(), QStringLiteral("ho@house.np"));
        QCOMPARE(notices[0]["body"].toString(),
                 QStringLiteral("Dear <b>Gita Sharma</b>, Rs.12000.00 deposited of <b>Om's "
                                "Pharma</b> on 2080/12/29.<br>RAM-KORIVA"));
        QCOMPARE(notices[2]["kind"].toString(), QStringLiteral("SMS"));
        QCOMPARE(notices[2]["recipient"].toString(), QStringLiteral("9841000001"));
        QCOMPARE(notices[2]["sender"].toString(), QStringLiteral("koriva"));
        QCOMPARE(notices[2]["body"].toString(),
                 QStringLiteral("Dear Om's Pharma, Rs.12000.00 received by Gita Sharma on "
                                "2080/12/29.Thank you KORIVA."));

        // Ready for the next invoice; the payment box keeps its state.
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KASL0000002"));
        // The screen clears for the next invoice and moves on to serial 2.
        QCOMPARE(screen.clientIdField->text(), QString());
        QCOMPARE(screen.amountField->text(), QStringLiteral("0.00"));
        QCOMPARE(screen.receivedField->text(), QStringLiteral("0.00"));
        // The payment box stays ticked, while the received amount resets to 0.00.
        QVERIFY(screen.paymentBox->isChecked());
    }

    // The serial runs over the whole year, whatever the firm and type.
    void numberAfterTheHighest() {
        BillingFixture f;
        addClients(f);
        // This row has no firm and a different type head, yet its serial 99 still sets the next
        // number.
        f.exec(QStringLiteral("insert into invoice (inv_no, fy, sn, amount, paid) values "
                              "('KASL0000099', 'K', 99, 1, 1)"));
        TClientInvoice_frm screen(f.session, f.prompter);
        screen.show();
        // The highest 'K' serial is 99, so the next number is 100.
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KASL0000100"));
        pick(f, screen, QStringLiteral("om's"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QCOMPARE(f.value(QStringLiteral("select inv_no from invoice where sn=11")).toString(),
                 QStringLiteral("KASL0000100"));
        // Without a payment no receipt is written.
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 0);
        // Without a payment, paid is stored as 0.00 and no notices are queued.
        QCOMPARE(f.value(QStringLiteral("select paid::text from invoice where sn=11")).toString(),
                 QStringLiteral("0.00"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from notice_queue")).toInt(), 0);
    }

    // Posts that stop: the message shown (after any questions answered), nothing written.
    void refused_data() {
        // step names the change refused() makes after the common setup; shown is the exact list of
        // prompt texts expected.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no narration or period") << "om's"
                                                << "naration" << QStringList{"Naration Empty"};
        // 12000.01 is one paisa over the 12000 invoice amount.
        QTest::newRow("received a paisa more")
            << "om's"
            << "received" << QStringList{"Plz Check Received Amount"};
        QTest::newRow("received nothing") << "om's"
                                          << "nothing" << QStringList{"Empty Received Amount"};
        // A TDS of 100 added to the full 12000 received goes past the amount.
        QTest::newRow("TDS on top of the whole amount")
            << "om's"
            << "tds" << QStringList{"Plz Check Received Amount"};
        QTest::newRow("deposit date not in the calendar")
            << "om's"
            << "deposit" << QStringList{"Invalid Deposit Date"};
        // Thamel Medical owes 500, so a post without payment asks about the due; the \r is part of
        // the expected text.
        QTest::newRow("due answered No")
            << "thamel"
            << "no payment" << QStringList{"Due Amount Found \rDo You Want to Continue.."};
        // A payment needs the number for its SMS: refused before any question is asked.
        QTest::newRow("short mobile number with a payment")
            << "thamel"
            << "payment" << QStringList{"Mobile No., Not found"};
        QTest::newRow("not confirmed") << "om's"
                                       << "no" << QStringList{"All Information Correct"};
    }
    // Every row ticks payment so that the received amount is filled, and types a period so that
    // the narration check passes, before step changes one thing.
    void refused() {
        QFETCH(QString, client);
        QFETCH(QString, step);
        QFETCH(QStringList, shown);
        BillingFixture f;
        addClients(f);
        TClientInvoice_frm screen(f.session, f.prompter);
        screen.show();
        pick(f, screen, client);
        screen.paymentBox->click();
        type(screen.periodField, QStringLiteral("2080/81"));
        // Both fields are cleared, so neither a narration nor a period remains for the post.
        if (step == QLatin1String("naration")) {
            screen.narrationField->clear();
            screen.periodField->clear();
        } else if (step == QLatin1String("received")) {
            type(screen.receivedField, QStringLiteral("12000.01"));
        } else if (step == QLatin1String("nothing")) {
            type(screen.receivedField, QStringLiteral("0"));
        } else if (step == QLatin1String("tds")) {
            type(screen.tdsField, QStringLiteral("100"));
        } else if (step == QLatin1String("deposit")) {
            // setText is used here, with no key events; day 33 is not a valid date, and the fixed
            // setup plus this one change is what the row expects to be refused.
            screen.depositDateField->setText(QStringLiteral("2080/12/33"));
        } else if (step == QLatin1String("payment")) {
            f.prompter.answers << Prompter::Answer::Yes << Prompter::Answer::Yes;
        } else if (step == QLatin1String("no")) {
            f.prompter.answers << Prompter::Answer::No;
        } else if (step == QLatin1String("no payment")) {
            // A second click unticks payment, so Thamel's due is questioned without a payment
            // being taken.
            screen.paymentBox->click();
        }
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), shown);
        // The one invoice counted is the seeded last-year row, so nothing new was written.
        QCOMPARE(f.value(QStringLiteral("select count(*) from invoice")).toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 0);
    }

    // The annual fee is offered for update only when an annual invoice differs from it.
    void annualFee_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("fee");
        // An amount equal to the fee asks nothing more; 13500.5 differs, asks, and is stored as
        // 13500.50.
        QTest::newRow("same as the fee") << "12000" << false << "12000.00";
        QTest::newRow("different, updated") << "13500.5" << true << "13500.50";
    }
    void annualFee() {
        QFETCH(QString, amount);
        QFETCH(bool, asked);
        QFETCH(QString, fee);
        BillingFixture f;
        addClients(f);
        TClientInvoice_frm screen(f.session, f.prompter);
        screen.show();
        pick(f, screen, QStringLiteral("om's"));
        type(screen.amountField, amount);
        // Two Yes answers are queued in both rows; when the fee question is not asked, the second
        // answer stays unused.
        f.prompter.answers << Prompter::Answer::Yes << Prompter::Answer::Yes;
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QStringList expected{QStringLiteral("All Information Correct")};
        if (asked)
            expected << QStringLiteral("Are You Sure");
        QCOMPARE(f.prompter.texts(), expected);
        if (asked)
            QCOMPARE(f.prompter.shown.last().caption,
                     QStringLiteral("Update Annual Fee on Client Profile"));
        // With the fee question answered Yes, the new amount is written to the client's annual
        // fee.
        QCOMPARE(
            f.value(QStringLiteral("select annualfee::text from client where sn=11")).toString(),
            fee);
    }

    // A preset contract row is picked without the search; a mobile number typed for a client
    // without one is kept.
    void presetClientAndNewMobile() {
        BillingFixture f;
        addClients(f);
        TClientInvoice_frm screen(f.session, f.prompter);
        screen.sn1 = 21;
        screen.show();
        QVERIFY(f.dialogs.isEmpty());
        QCOMPARE(screen.clientNameField->text(), QStringLiteral("Thamel Medical"));
        // The 500 comes from the seeded last-year invoice, with 0 paid.
        QCOMPARE(screen.dueLabel->text(), QStringLiteral("Due: 500.00"));
        // Client 2's stored mobile has nine digits, and the field is left editable.
        QVERIFY(!screen.mobileField->isReadOnly());
        type(screen.mobileField, QStringLiteral("9800000002"));
        // Two Yes answers cover the questions asked by this post, which has no payment and a due.
        f.prompter.answers << Prompter::Answer::Yes << Prompter::Answer::Yes;
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        // The typed number replaces client 2's stored mobile.
        QCOMPARE(f.value(QStringLiteral("select mobile from clientinfo where id=2")).toString(),
                 QStringLiteral("9800000002"));
        // The same client again for the next invoice.
        QCOMPARE(screen.contractRowField->text(), QStringLiteral("21"));
    }

    // A picture of the screen with a payment, after a post, for a person to look at.
    void screenshot() {
        // The test is skipped unless the environment names a folder for the images.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        BillingFixture f;
        addClients(f);
        TClientInvoice_frm screen(f.session, f.prompter);
        screen.show();
        pick(f, screen, QStringLiteral("thamel"));
        screen.paymentBox->click();
        type(screen.periodField, QStringLiteral("2080/81"));
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("invoice.png"))));
        // With no staff selected, the post is expected to be refused, and the second picture shows
        // the screen after that.
        screen.staffList->setCurrentIndex(-1);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("invoice-refused.png"))));
    }

    // Editing an invoice changes what was billed and keeps what its receipts settled; no
    // payment is taken with an edit, and the screen closes.
    void editKeepsWhatWasPaid() {
        BillingFixture f;
        addClients(f);
        // The invoice is 1000 with 100 paid, and one receipt settles it; it becomes the second
        // invoice row.
        f.exec(QStringLiteral(
            "insert into invoice (inv_no, fy, firm, id, sn, amount, paid, ddate, naration, "
            "staff, salestype) values ('KASL0000005', 'K', 1, 1, 11, 1000, 100, '2024-04-01', "
            "'VISIT', 1, 'VC');"
            "insert into cashreceipt (r_no, fy, firm, inv_no, amount, discount) values "
            "('KARE0000001', 'K', 1, 'KASL0000005', 100, 100)"));
        TClientInvoice_frm screen(f.session, f.prompter);
        // The mode and number are set before show() so that the screen loads this invoice instead
        // of starting a new one.
        screen.mode = orv::EditMode::Edit;
        screen.inv_no = QStringLiteral("KASL0000005");
        screen.show();
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KASL0000005"));
        QCOMPARE(screen.typeList->currentText(), QStringLiteral("VISIT CHARGE"));
        QCOMPARE(screen.amountField->text(), QStringLiteral("1000.00"));
        // The seeded staff 1 is shown by name, and the VC sales type maps back to VISIT CHARGE.
        QCOMPARE(screen.staffList->currentText(), QStringLiteral("Hari Prasad"));
        // 2024-04-01 is shown as 2080/12/19, ten days before the 2080/12/29 of 2024-04-11.
        QCOMPARE(screen.billDateField->text(), QStringLiteral("2080/12/19"));
        // An edit cannot take a payment, so the box is disabled.
        QVERIFY(!screen.paymentBox->isEnabled());
        type(screen.amountField, QStringLiteral("1500"));
        type(screen.narrationField, QStringLiteral("VISIT TWICE"));
        // One Yes answers the confirmation; an edit asks nothing about dues.
        f.prompter.answers << Prompter::Answer::Yes;
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        // After the edit is posted, the screen closes instead of clearing for another invoice.
        QVERIFY(!screen.isVisible());
        const auto row = f.rows(QStringLiteral(
            "select amount::text as amount, paid::text as paid, naration from invoice where "
            "inv_no='KASL0000005'"));
        QCOMPARE(row[0]["amount"].toString(), QStringLiteral("1500.00"));
        // paid stays at 100 while the amount rises from 1000 to 1500.
        QCOMPARE(row[0]["paid"].toString(), QStringLiteral("100.00"));
        QCOMPARE(row[0]["naration"].toString(), QStringLiteral("VISIT TWICE"));
        // There are still two invoices, the seeded last-year row and this one, so the edit wrote
        // no new invoice row.
        QCOMPARE(f.value(QStringLiteral("select count(*) from invoice")).toInt(), 2);
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 1);
    }

    // A double-click in the client's invoices previews the estimate.
    void previewFromTheGrid() {
        BillingFixture f;
        addClients(f);
        TClientInvoice_frm screen(f.session, f.prompter);
        screen.show();
        pick(f, screen, QStringLiteral("thamel"));
        // Thamel's only invoice is the last-year one, 500 billed with 0 paid.
        QCOMPARE(screen.invoicesGrid->model()->rowCount(), 1);
        const QModelIndex cell = screen.invoicesGrid->model()->index(0, 1);
        // The cell in column 1 of that unpaid row carries the background 255,128,0.
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));
        // The current index is set before the signal is emitted, so the double-click handler finds
        // the row.
        screen.invoicesGrid->setCurrentIndex(cell);
        emit screen.invoicesGrid->doubleClicked(cell);
        // The preview is recorded in the fixture's dialog list instead of being shown.
        QCOMPARE(f.dialogs.last(), QStringLiteral("ReportPreview"));
    }
};

// InvoiceEntry declares Q_OBJECT inside this .cpp, so the moc output included below must come
// after it.
ORV_TEST(InvoiceEntry)
#include "tst_InvoiceEntry.moc"
