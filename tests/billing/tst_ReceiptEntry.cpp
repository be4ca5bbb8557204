#include "BillingFixture.h"
#include "BsDateEdit.h"
#include "DataGrid.h"
#include "Fields.h"
#include "InvoiceReceipt_frm.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>

using orv::Prompter;
using orv::TInvoiceReceipt_frm;
using orv::test::BillingFixture;
using orv::test::enterField;
using orv::test::FakeGateway;

namespace {

// Client 1 (account 200, Gita looks after the site) with two unpaid invoices of firm 1, one
// of them billed by Hari; client 2 without mobile number or PAN. Receipts of an earlier year
// and of the current one already run.
void addClients(BillingFixture& f) {
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, staff, address, mobile, firm)
            values (1, 2, 'Patan Dhoka', '9841000001', 1), (2, 1, 'Thamel', '', 1);
        insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code, regno)
            values (11, 1, 'Om''s Pharma', 12000, 'Active', '2023-08-01', 1, 200, '601234567'),
                   (21, 2, 'Thamel Medical', 5000, 'Active', '2023-08-01', 1, 201, '');
        insert into invoice (inv_no, fy, id, sn, amount, paid, ddate, naration, staff, firm)
            values ('KASL0000001', 'K', 1, 11, 20000, 0, '2024-04-01',
                    'ANNUAL SERVICE CHARGE FOR FY8081', 1, 1),
                   ('KASL0000002', 'K', 1, 11, 3000, 1000, '2024-04-05', 'VISIT CHARGE', 2, 1),
                   ('KASL0000003', 'K', 2, 21, 800, 0, '2024-04-06', 'OTHER SALES', 1, 1);
        insert into cashreceipt (r_no, fy, firm, inv_no, amount)
            values ('KARE0000041', 'K', 1, 'KASL0000009', 10),
                   ('JARE0000099', 'J', 1, 'JASL0000001', 10);
    )"));
}

void trigger(QWidget& screen, const char* action) {
    QAction* a = screen.findChild<QAction*>(QLatin1String(action));
    QVERIFY2(a, action);
    a->trigger();
}

// Picks the client through the search and chooses the grid's row of the invoice.
void chooseInvoice(BillingFixture& f, TInvoiceReceipt_frm& screen, const QString& client,
                   const QString& invNo) {
    f.pickClient(client);
    enterField(screen, screen.clientIdField);
    f.answer = nullptr;
    QAbstractItemModel* m = screen.invoicesGrid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == invNo) {
                screen.invoicesGrid->setCurrentIndex(m->index(r, c));
                trigger(screen, "Refresh");
                QCOMPARE(screen.invoiceNoField->text(), invNo);
                return;
            }
    QFAIL(qPrintable(invNo));
}

// Runs a step of its own when a question is asked, before answering it.
struct HookPrompter : orv::test::ScriptedPrompter {
    std::function<void()> onQuestion;
    Answer question(const QString& text, const QString& caption, Buttons buttons,
                    Answer defaultAnswer) override {
        if (onQuestion)
            onQuestion();
        return ScriptedPrompter::question(text, caption, buttons, defaultAnswer);
    }
};

void type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}

} // namespace

class ReceiptEntry : public QObject {
    Q_OBJECT

private slots:
    // A cash receipt with the TDS worked out: one receipt row, the invoice's paid raised by
    // the net amount, four ledger lines, the e-mails queued and the SMS sent after the
    // commit; then the screen is ready for the next receipt.
    void cashWithTds() {
        BillingFixture f;
        addClients(f);
        FakeGateway gateway;
        f.setting(QStringLiteral("sms/gateway_url"),
                  QStringLiteral("http://127.0.0.1:%1").arg(gateway.port()));
        f.setting(QStringLiteral("notices/head_office_email1"), QStringLiteral("ho1@house.np"));
        f.setting(QStringLiteral("notices/head_office_email3"), QStringLiteral("ho3@house.np"));
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        QCOMPARE(screen.firmList->currentText(), QStringLiteral("OSPL"));
        QCOMPARE(screen.receiptNoField->text(), QStringLiteral("KARE0000042"));
        QCOMPARE(screen.depositDateField->text(), BillingFixture::kToday);

        chooseInvoice(f, screen, QStringLiteral("om's"), QStringLiteral("KASL0000001"));
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TClientSearch_frm")});
        QCOMPARE(screen.clientNameField->text(), QStringLiteral("Om's Pharma"));
        QCOMPARE(screen.contractRowField->text(), QStringLiteral("11"));
        QCOMPARE(screen.addressField->text(), QStringLiteral("Patan Dhoka"));
        QCOMPARE(screen.accountCodeField->text(), QStringLiteral("200"));
        QCOMPARE(screen.accountNameField->text(), QStringLiteral("Om's Pharma"));
        QVERIFY(screen.mobileField->isReadOnly());
        QVERIFY(screen.panField->isReadOnly());
        QCOMPARE(screen.invoicesGrid->model()->rowCount(), 2);
        QCOMPARE(screen.invoiceDueField->text(), QStringLiteral("20000.00"));
        QCOMPARE(screen.invoicePaidField->text(), QStringLiteral("0.00"));
        QCOMPARE(screen.invoiceStaffNameField->text(), QStringLiteral("Hari Prasad"));
        QCOMPARE(screen.collectorList->currentText(), QStringLiteral("Hari Prasad"));
        // The chosen row is yellow, the other one is not.
        QAbstractItemModel* m = screen.invoicesGrid->model();
        const int invColumn =
            qobject_cast<QSqlQueryModel*>(screen.invoicesGrid->sortModel()->sourceModel())
                ->record()
                .indexOf(QStringLiteral("inv_no"));
        for (int r = 0; r < m->rowCount(); ++r) {
            const bool isChosen =
                m->index(r, invColumn).data().toString() == QLatin1String("KASL0000001");
            QCOMPARE(m->index(r, 0).data(Qt::BackgroundRole).value<QColor>() == QColor(Qt::yellow),
                     isChosen);
        }

        type(screen.manualNoField, QStringLiteral("1234"));
        screen.tdsCalculateBox->setChecked(true);
        type(screen.receivedField, QStringLiteral("10000"));
        QCOMPARE(screen.tdsField->text(), QStringLiteral("134.53"));
        QCOMPARE(screen.netField->text(), QStringLiteral("10134.53"));
        screen.collectorList->setCurrentText(QStringLiteral("Gita Sharma"));
        screen.depositAccountList->setCurrentText(QStringLiteral("NABIL"));
        // The grid's cursor wanders off; the ledger still names the chosen invoice.
        screen.invoicesGrid->setCurrentIndex(screen.invoicesGrid->model()->index(1, 0));

        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("All Information Correct")});
        QCOMPARE(f.prompter.shown.first().caption, QStringLiteral("Client Cash/Cheque Receipt"));
        QCOMPARE(screen.r_no, QStringLiteral("KARE0000042"));

        const auto receipt = f.rows(QStringLiteral(
            "select fy, firm, id, sn, inv_no, amount::text as amount, staff, cash, bankname, "
            "chequeno, cheque_date, ac_code, userid, deposit_date, ddate, total::text as total, "
            "discount::text as discount, tds::text as tds, new, remarks, mobileno, docno, staff1, "
            "ledgerpost from cashreceipt where r_no='KARE0000042'"));
        QCOMPARE(receipt.size(), 1);
        const QVariantMap expected{{"fy", "K"},
                                   {"firm", 1},
                                   {"id", 1},
                                   {"sn", 11},
                                   {"inv_no", "KASL0000001"},
                                   {"amount", "10134.53"},
                                   {"staff", 1},
                                   {"cash", 1},
                                   {"bankname", ""},
                                   {"chequeno", ""},
                                   {"cheque_date", QDate(2024, 4, 11)},
                                   {"ac_code", 500},
                                   {"userid", 5},
                                   {"deposit_date", QDate(2024, 4, 11)},
                                   {"ddate", QDate(2024, 4, 11)},
                                   {"total", "10000.00"},
                                   {"discount", "0.00"},
                                   {"tds", "134.53"},
                                   {"new", 1},
                                   {"remarks", ""},
                                   {"mobileno", "9841000001"},
                                   {"docno", "1234"},
                                   {"staff1", 2},
                                   {"ledgerpost", 1}};
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(receipt[0][it.key()].toString() == it.value().toString(),
                     qPrintable(it.key() + QStringLiteral(": ") + receipt[0][it.key()].toString()));
        QCOMPARE(
            f.value(QStringLiteral("select paid::text from invoice where inv_no='KASL0000001'"))
                .toString(),
            QStringLiteral("10134.53"));

        const QDate serverDay = f.value(QStringLiteral("select getdate()::date")).toDate();
        const auto ledger = f.rows(QStringLiteral(
            "select sn, firm, vr_no, ddate, ddate1, ac_code, inv_no, naration, debit::text as "
            "debit, credit::text as credit, vr_type from Ledger order by ctid"));
        QCOMPARE(ledger.size(), 4);
        const QList<QVariantList> lines{
            {1, 500, "Om's Pharma ", "10000.00", "0.00"},
            {2, 200, "ANNUAL SERVICE CHARGE FOR FY8081 ", "0.00", "10000.00"},
            {1, 900, "Om's Pharma ", "134.53", "0.00"},
            {2, 200, "TDS: ANNUAL SERVICE CHARGE FOR FY8081 ", "0.00", "134.53"}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(ledger[i]["sn"].toInt(), lines[i][0].toInt());
            QCOMPARE(ledger[i]["ac_code"].toInt(), lines[i][1].toInt());
            QCOMPARE(ledger[i]["naration"].toString(), lines[i][2].toString());
            QCOMPARE(ledger[i]["debit"].toString(), lines[i][3].toString());
            QCOMPARE(ledger[i]["credit"].toString(), lines[i][4].toString());
            QCOMPARE(ledger[i]["firm"].toInt(), 1);
            QCOMPARE(ledger[i]["vr_no"].toString(), QStringLiteral("KARE0000042"));
            QCOMPARE(ledger[i]["inv_no"].toString(), QStringLiteral("1234"));
            QCOMPARE(ledger[i]["vr_type"].toString(), QStringLiteral("RE"));
            QCOMPARE(ledger[i]["ddate"].toDate(), serverDay);
            QCOMPARE(ledger[i]["ddate1"].toDate(), serverDay);
        }

        // The collector, the invoice's staff member (another person) and the two head-office
        // addresses that are set.
        const auto mails = f.rows(QStringLiteral(
            "select url, recipient, recipient2, sender, subject, body from notice_queue where "
            "kind='EMAIL' order by sno"));
        QStringList to;
        for (const auto& m : mails) {
            to << m["recipient"].toString();
            QCOMPARE(m["recipient2"], m["recipient"]);
            QCOMPARE(m["url"].toString(), QStringLiteral("http://ird.example"));
            QCOMPARE(m["sender"].toString(), QStringLiteral("Koriva"));
            QCOMPARE(m["subject"].toString(), QStringLiteral("Om's Pharma"));
            QCOMPARE(m["body"].toString(),
                     QStringLiteral("Dear <b>Gita Sharma</b>, Rs.10000.00 deposited of <b>Om's "
                                    "Pharma</b> on 2080/12/29.<br>RAM-KORIVA"));
        }
        QCOMPARE(to,
                 (QStringList{"gita@house.np", "hari@house.np", "ho1@house.np", "ho3@house.np"}));
        QTRY_COMPARE(gateway.bodies.size(), 1);
        QCOMPARE(gateway.bodies[0],
                 QByteArray("{ \"from\":\"KoriVa\", \"token\":\"gateway-token\", "
                            "\"to\":\"9841000001\", \"text\":\"Dear Om's Pharma, Rs.10000.00 "
                            "received by Gita Sharma on 2080/12/29.Thank you KORIVA.\" } "));

        // Ready for the next one.
        QCOMPARE(screen.clientIdField->text(), QString());
        QCOMPARE(screen.invoiceNoField->text(), QString());
        QCOMPARE(screen.receivedField->text(), QStringLiteral("0.00"));
        QCOMPARE(screen.receiptNoField->text(), QStringLiteral("KARE0000043"));
        QVERIFY(screen.cashButton->isChecked());
        QVERIFY(!screen.tdsCalculateBox->isChecked());
    }

    // A cheque is kept for the receipt book's posting: no ledger line, not posted; a discount
    // with remarks settles the invoice together with the money.
    void chequeWithDiscount() {
        BillingFixture f;
        addClients(f);
        f.setting(QStringLiteral("sms/gateway_url"), QStringLiteral("http://127.0.0.1:1"));
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        chooseInvoice(f, screen, QStringLiteral("om's"), QStringLiteral("KASL0000002"));
        QCOMPARE(screen.invoiceDueField->text(), QStringLiteral("2000.00"));
        QCOMPARE(screen.invoicePaidField->text(), QStringLiteral("1000.00"));
        type(screen.manualNoField, QStringLiteral("77"));
        type(screen.receivedField, QStringLiteral("1900"));
        type(screen.discountField, QStringLiteral("100"));
        type(screen.remarksField, QStringLiteral("Loyal 5% 'client'"));
        screen.chequeButton->setChecked(true);
        QVERIFY(!screen.chequeNoField->isReadOnly());
        type(screen.bankNameField, QStringLiteral("Himalayan"));
        type(screen.chequeNoField, QStringLiteral("CH-001"));
        screen.chequeDateField->setText(QStringLiteral("2080/12/25"));
        screen.depositAccountList->setCurrentText(QStringLiteral("NABIL"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);

        const auto receipt = f.rows(QStringLiteral(
            "select r_no, cash, ledgerpost, bankname, chequeno, cheque_date, remarks, "
            "amount::text as amount, discount::text as discount from cashreceipt where "
            "inv_no='KASL0000002'"));
        QCOMPARE(receipt.size(), 1);
        QCOMPARE(receipt[0]["r_no"].toString(), QStringLiteral("KARE0000042"));
        QCOMPARE(receipt[0]["cash"].toInt(), 0);
        QCOMPARE(receipt[0]["ledgerpost"].toInt(), 0);
        QCOMPARE(receipt[0]["bankname"].toString(), QStringLiteral("Himalayan"));
        QCOMPARE(receipt[0]["chequeno"].toString(), QStringLiteral("CH-001"));
        QCOMPARE(receipt[0]["cheque_date"].toDate(), QDate(2024, 4, 7));
        QCOMPARE(receipt[0]["remarks"].toString(), QStringLiteral("Loyal 5% 'client'"));
        QCOMPARE(receipt[0]["amount"].toString(), QStringLiteral("2000.00"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from Ledger")).toInt(), 0);
        QCOMPARE(
            f.value(QStringLiteral("select paid::text from invoice where inv_no='KASL0000002'"))
                .toString(),
            QStringLiteral("3000.00"));
        // The gateway was not there: the error is shown, the receipt stays, the screen is
        // ready for the next receipt all the same.
        QTRY_COMPARE(f.prompter.shown.size(), 2);
        QVERIFY2(f.prompter.last().contains(QStringLiteral("The SMS could not be sent")),
                 qPrintable(f.prompter.last()));
        QVERIFY(f.prompter.last().startsWith(QStringLiteral("The SMS of receipt KARE0000042")));
        QCOMPARE(f.value(QStringLiteral("select recipient from notice_queue where kind='EMAIL'"))
                     .toString(),
                 QStringLiteral("gita@house.np"));
        QCOMPARE(screen.invoiceNoField->text(), QString());
    }

    // Only TDS: two TDS ledger lines, no e-mail, no SMS. The mobile number and PAN typed for
    // a client without them are saved with the receipt, the first of its firm and year.
    void tdsOnlyWithNewMobileAndPan() {
        BillingFixture f;
        addClients(f);
        f.exec(QStringLiteral("set orvante.maintenance = on; delete from cashreceipt; "
                              "reset orvante.maintenance"));
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        chooseInvoice(f, screen, QStringLiteral("thamel"), QStringLiteral("KASL0000003"));
        QVERIFY(!screen.mobileField->isReadOnly());
        QVERIFY(!screen.panField->isReadOnly());
        type(screen.mobileField, QStringLiteral("9800000002"));
        type(screen.panField, QStringLiteral("301'45678"));
        type(screen.manualNoField, QStringLiteral("9"));
        type(screen.tdsField, QStringLiteral("500"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("All Information Correct")});
        QCOMPARE(f.value(QStringLiteral("select r_no from cashreceipt")).toString(),
                 QStringLiteral("KARE0000001"));
        const auto ledger = f.rows(QStringLiteral(
            "select ac_code, naration, debit::text as debit, credit::text as credit from Ledger "
            "order by ctid"));
        QCOMPARE(ledger.size(), 2);
        QCOMPARE(ledger[0]["ac_code"].toInt(), 900);
        QCOMPARE(ledger[0]["debit"].toString(), QStringLiteral("500.00"));
        QCOMPARE(ledger[1]["ac_code"].toInt(), 201);
        QCOMPARE(ledger[1]["naration"].toString(), QStringLiteral("TDS: OTHER SALES "));
        QCOMPARE(ledger[1]["credit"].toString(), QStringLiteral("500.00"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from notice_queue")).toInt(), 0);
        QCOMPARE(f.value(QStringLiteral("select mobile from clientinfo where id=2")).toString(),
                 QStringLiteral("9800000002"));
        QCOMPARE(f.value(QStringLiteral("select regno from client where sn=21")).toString(),
                 QStringLiteral("301'45678"));
    }

    // Every refused post shows its message and writes nothing.
    void refused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("no paper receipt number") << "txtdoc_no"
                                                 << ""
                                                 << "Mannual Receipt No Empty." << false;
        QTest::newRow("discount without remarks") << "txtdiscount"
                                                  << "50"
                                                  << "Remarks Empty" << false;
        QTest::newRow("no amount") << "txttotal"
                                   << "0"
                                   << "Empty Amount" << false;
        QTest::newRow("more than the due") << "txttotal"
                                           << "20000.01"
                                           << "Plz Check Received Amount" << false;
        QTest::newRow("deposit date not in the calendar") << "txtdeposit_date"
                                                          << "2080/13/01"
                                                          << "Invalid Deposit Date" << false;
        QTest::newRow("cheque without number") << "chkCheque"
                                               << ""
                                               << "Empty Chq No." << false;
        QTest::newRow("mobile number too short") << "txtmobileno"
                                                 << "984100000"
                                                 << "Mobile No., Not found" << false;
        QTest::newRow("answered No") << ""
                                     << ""
                                     << "All Information Correct" << true;
        QTest::newRow("server day after the fiscal year")
            << "fyend"
            << ""
            << "The Date Is Beyond Fiscal Period" << false;
    }
    void refused() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(bool, confirm);
        BillingFixture f;
        addClients(f);
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        chooseInvoice(f, screen, QStringLiteral("om's"), QStringLiteral("KASL0000001"));
        screen.mobileField->setReadOnly(false);
        type(screen.manualNoField, QStringLiteral("1"));
        type(screen.receivedField, QStringLiteral("5000"));
        if (field == QLatin1String("fyend"))
            f.session.fyend = QDate(2024, 7, 15);
        else if (field == QLatin1String("chkCheque"))
            screen.chequeButton->setChecked(true);
        else if (!field.isEmpty())
            type(screen.findChild<QLineEdit*>(field), value);
        if (confirm)
            f.prompter.answers.enqueue(Prompter::Answer::No);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList{message});
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 2);
        QCOMPARE(f.value(QStringLiteral("select sum(paid)::text from invoice")).toString(),
                 QStringLiteral("1000.00"));
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KASL0000001"));
    }

    // A receipt of an invoice settled from another workstation while the question was
    // open is refused inside the transaction, and nothing of it stays.
    void settledMeanwhile() {
        BillingFixture f;
        addClients(f);
        HookPrompter prompter;
        TInvoiceReceipt_frm screen(f.session, prompter);
        screen.show();
        chooseInvoice(f, screen, QStringLiteral("om's"), QStringLiteral("KASL0000002"));
        type(screen.manualNoField, QStringLiteral("1"));
        type(screen.receivedField, QStringLiteral("2000"));
        prompter.onQuestion = [&f] {
            f.exec(QStringLiteral("update invoice set paid=2500 where inv_no='KASL0000002'"));
        };
        prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QCOMPARE(prompter.texts(), (QStringList{QStringLiteral("All Information Correct"),
                                                QStringLiteral("Plz Check Received Amount")}));
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 2);
        QCOMPARE(
            f.value(QStringLiteral("select paid::text from invoice where inv_no='KASL0000002'"))
                .toString(),
            QStringLiteral("2500.00"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from Ledger")).toInt(), 0);
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KASL0000002"));
    }

    // Picking another client empties the invoice part: its receipt can never be booked
    // against the first client's invoice.
    void pickClearsTheInvoice() {
        BillingFixture f;
        addClients(f);
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        chooseInvoice(f, screen, QStringLiteral("om's"), QStringLiteral("KASL0000001"));
        f.pickClient(QStringLiteral("thamel"));
        enterField(screen, screen.clientIdField);
        f.answer = nullptr;
        QCOMPARE(screen.contractRowField->text(), QStringLiteral("21"));
        QCOMPARE(screen.invoiceNoField->text(), QString());
        QCOMPARE(screen.invoiceDueField->text(), QStringLiteral("0.00"));
        QCOMPARE(screen.invoiceStaffNameField->text(), QString());
    }

    // A minus pasted into an amount is refused with a message naming the field.
    void pastedMinusRefused() {
        BillingFixture f;
        addClients(f);
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        QApplication::clipboard()->setText(QStringLiteral("-5"));
        screen.discountField->selectAll();
        screen.discountField->paste();
        QCOMPARE(screen.discountField->text(), QStringLiteral("0.00"));
        QCOMPARE(f.prompter.texts(),
                 QStringList{QStringLiteral("Discount: enter an amount of 0 or more, at most "
                                            "9,999,999,999.99.")});
    }

    // The connection is lost inside the commit: the screen asks on a fresh connection and
    // says plainly that nothing was saved; the typed values stay for another post.
    void lostCommitSaysWhetherSaved() {
        BillingFixture f;
        addClients(f);
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        chooseInvoice(f, screen, QStringLiteral("om's"), QStringLiteral("KASL0000001"));
        type(screen.manualNoField, QStringLiteral("77"));
        type(screen.receivedField, QStringLiteral("500"));
        const int pid = f.value(QStringLiteral("select pg_backend_pid()")).toInt();
        screen.postHook = [&](orv::PostStep s) {
            if (s != orv::PostStep::Committing)
                return;
            QSqlDatabase killer = f.db->open(QStringLiteral("killer"));
            orv::scalar(QStringLiteral("select pg_terminate_backend(:pid)"),
                        {{QStringLiteral(":pid"), pid}}, killer);
            while (orv::scalar(QStringLiteral("select count(*) from pg_stat_activity where "
                                              "pid=:pid"),
                               {{QStringLiteral(":pid"), pid}}, killer)
                       .toInt() > 0)
                QTest::qWait(10);
        };
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QCOMPARE(f.prompter.texts().size(), 3);
        QCOMPARE(f.prompter.texts().at(1),
                 QStringLiteral("Receipt post failed.\rThe connection to the database was "
                                "lost.\rNothing was saved."));
        QCOMPARE(f.prompter.last(), QStringLiteral("Reconnect to the database now?"));
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt")).toInt(), 2);
        QCOMPARE(screen.receivedField->amount(), orv::Amount::fromWhole(500));
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KASL0000001"));
    }

    // A picture of the screen after a refused post, for a person to look at.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        BillingFixture f;
        addClients(f);
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        chooseInvoice(f, screen, QStringLiteral("om's"), QStringLiteral("KASL0000002"));
        type(screen.manualNoField, QStringLiteral("77"));
        type(screen.receivedField, QStringLiteral("1500"));
        type(screen.discountField, QStringLiteral("100"));
        screen.computeNet();
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        QTest::mouseClick(screen.postButton, Qt::LeftButton);
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("receipt.png"))));
    }

    // F4 opens the telephone directory; "Client Info" opens the client screen on the picked
    // row and reads the row again afterwards.
    void sideScreens() {
        BillingFixture f;
        addClients(f);
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        trigger(screen, "Telephone");
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TTelephone_frm")});
        chooseInvoice(f, screen, QStringLiteral("om's"), QStringLiteral("KASL0000001"));
        QString presetRow;
        f.answer = [&f, &presetRow](QDialog& d) {
            presetRow = d.findChild<QLineEdit*>(QStringLiteral("txtsn"))->text();
            f.exec(QStringLiteral("update clientinfo set address='New Road', "
                                  "mobile='9851000009' where id=1"));
            return int(QDialog::Rejected);
        };
        trigger(screen, "ClientInfo");
        QCOMPARE(f.dialogs.last(), QStringLiteral("TClientInfo_frm"));
        QCOMPARE(presetRow, QStringLiteral("11"));
        QCOMPARE(screen.addressField->text(), QStringLiteral("New Road"));
        QCOMPARE(screen.mobileField->text(), QStringLiteral("9851000009"));
        // The chosen invoice stays chosen.
        QCOMPARE(screen.invoiceNoField->text(), QStringLiteral("KASL0000001"));
    }

    void exitAsks() {
        BillingFixture f;
        TInvoiceReceipt_frm screen(f.session, f.prompter);
        screen.show();
        trigger(screen, "Exit");
        QVERIFY(screen.isVisible());
        QCOMPARE(f.prompter.shown.last().caption, QStringLiteral("End Module"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        trigger(screen, "Exit");
        QVERIFY(!screen.isVisible());
    }
};

ORV_TEST(ReceiptEntry)
#include "tst_ReceiptEntry.moc"
