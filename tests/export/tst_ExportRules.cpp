/*
 * Tests the decisions the export makes around its documents, mostly without running an export: how
 * a failed document is judged, what the error box says, which rows can be chosen and totalled, and
 * which bank codes, revenue accounts, batch types and options apply. The list tests insert rents,
 * charges or payments into a test database and load an ExportList from it; the account, bank code
 * and option tests build small recordsets in memory. Data rows carry enumerations as plain int,
 * and the tests cast them back. Null settings travel as an empty std::optional, which keeps them
 * distinct from 0.
 */
#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/ErrorList.h"
#include "platform/accounting/xapiSession.h"

#include <QTest>

using namespace ledgerexport;

// QTest keeps its column values in the meta-type system, so std::optional<int> has to be declared
// there before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<int>)

class TestExportRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theLastLedgerMessageDecidesAFailedDocument_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("messages");   // "priority:description", oldest first
        QTest::addColumn<std::optional<int>>("duplicates");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("box");
        const int rents = int(ExportKind::Rents), charges = int(ExportKind::Charges);
        // The three states of the duplicate option: 0 refuses a duplicate, 1 accepts it, and no
        // value stands for a Null in the settings.
        const std::optional<int> refuse = 0, accept = 1, none;
        QTest::newRow("error") << rents << QStringList{"1:Account 9 does not exist."} << accept
                               << int(FailureOutcome::Failed) << true;
        // The text alone does not make a duplicate. With priority 2 the same words are a failure
        // even though duplicates are accepted; the rows that count as duplicates have priority 3.
        QTest::newRow("severe duplicate") << rents << QStringList{"2:Document R-1 already exists."} << accept
                                          << int(FailureOutcome::Failed) << true;
        // The two families differ when duplicates are refused: a rent stays ready and can be sent
        // again, while the charge in the next row is marked failed. Both show the box.
        QTest::newRow("rent duplicate refused") << rents << QStringList{"3:Document R-1 already exists."} << refuse
                                                << int(FailureOutcome::KeptReady) << true;
        QTest::newRow("charge duplicate refused") << charges << QStringList{"3:Document C-1 already exists."} << refuse
                                                  << int(FailureOutcome::Failed) << true;
        QTest::newRow("duplicate accepted") << charges << QStringList{"3:Document C-1 already exists."} << accept
                                            << int(FailureOutcome::CountedExported) << false;
        // A missing option acts like acceptance, not like refusal. Reading Null as 0 would turn
        // this row into KeptReady with a box.
        QTest::newRow("duplicate, option Null") << rents << QStringList{"3:Document R-1 already exists."} << none
                                                << int(FailureOutcome::CountedExported) << false;
        QTest::newRow("other warning") << rents << QStringList{"3:Customer is on hold."} << accept
                                       << int(FailureOutcome::Failed) << true;
        // The words "already exists" are matched with regard to case, so this message is an
        // ordinary warning and the document fails.
        QTest::newRow("wrong case is no duplicate") << rents << QStringList{"3:Document Already Exists."} << accept
                                                    << int(FailureOutcome::Failed) << true;
        // The earlier error of priority 1 has no say here, because the decision rests on the last
        // message. In the opposite order the document would fail.
        QTest::newRow("only the last counts") << rents
                                              << QStringList{"1:Batch is locked.", "3:Document R-1 already exists."}
                                              << accept << int(FailureOutcome::CountedExported) << false;
    }
    void theLastLedgerMessageDecidesAFailedDocument()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, messages);
        QFETCH(std::optional<int>, duplicates);
        QFETCH(int, outcome);
        QFETCH(bool, box);
        accounting::ErrorList errors;
        // The text is cut at the first colon only: "3:Document R-1 already exists." gives priority
        // 3 and the rest as the description, which could itself contain further colons.
        for (const QString &m : messages)
            errors.add(m.section(':', 0, 0).toInt(), m.section(':', 1));
        const FailureDecision decision = decideFailure(errors, ExportKind(kind), duplicates);
        QCOMPARE(int(decision.outcome), outcome);
        QCOMPARE(decision.box, box);
    }

    // The box shows the ledger's last message and empties the list. An empty line is a line break
    // and a line feed; the accrual payment exports put a single line break before the last line.
    void theExportingErrorBoxKeepsEachProceduresLineBreaks_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("beforeLastLine");
        // For these procedures the last line is preceded by a carriage return and two line feeds,
        // which shows as an empty line.
        for (const char *procedure : {"Export_RentInvoices", "Export_CreditNotes", "Export_CashPaymentReceipts",
                                      "Export_PrepaymentReceipts", "Post_ReceiptBatch"})
            QTest::newRow(procedure) << QString::fromLatin1(procedure) << QStringLiteral("\r\n\n");
        for (const char *procedure : {"Export_PaymentReceiptsMultiBank", "Export_PaymentReceiptsMultiBank55"})
            QTest::newRow(procedure) << QString::fromLatin1(procedure) << QStringLiteral("\r\n");
    }
    void theExportingErrorBoxKeepsEachProceduresLineBreaks()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, beforeLastLine);
        AccountingTestCompany company;
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        const auto session = company.signOn();
        QVERIFY(session);
        // The scripted dialogs are in place before the error is shown, so the box is recorded here
        // and its title and text can be compared.
        ScriptedDialogs dialogs;
        // This older message must not show up in the box, yet it has to be gone from the list
        // afterwards along with the newer one.
        session->errors().add(1, QStringLiteral("Batch is closed."));
        session->errors().add(3, QStringLiteral("Receipt \"P-1\" of customer \"T1\" already exists."));
        showExportingError(session.get(), QStringLiteral("frmExport.") + procedure);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Exporting Error"));
        // The whole text is compared, line breaks included. It starts with the priority and
        // description of the last message, followed by the form and procedure name closed by a
        // full stop.
        QCOMPARE(dialogs.last().text, QStringLiteral("3: Receipt \"P-1\" of customer \"T1\" already exists.\r\n\nIn Procedure: frmExport.")
                                          + procedure + QLatin1Char('.') + beforeLastLine
                                          + QStringLiteral("Please contact Vantrel if the error occurs frequently."));
        QCOMPARE(session->errors().count(), 0);
    }

    // The rent and payment lists tell each row in the status bar while they load (the cash
    // list by its Invoice column); the other families tell nothing.
    void listsTellTheirRowsWhileTheyLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accrual");
        QTest::addColumn<QStringList>("texts");
        // The texts come one per row and in list order, so the two rents give exactly two entries.
        QTest::newRow("rents") << int(ExportKind::Rents) << true << QStringList{"Fetching Rent: R-1...", "Fetching Rent: R-2..."};
        QTest::newRow("payments") << int(ExportKind::Payments) << true << QStringList{"Fetching Payment: P-1..."};
        // The same payment is listed once under accrual and once under cash accounting. Both lists
        // must tell the same text, although they take the number from different columns.
        QTest::newRow("cash payments") << int(ExportKind::Payments) << false << QStringList{"Fetching Payment: P-1..."};
        QTest::newRow("charges") << int(ExportKind::Charges) << true << QStringList{};
    }
    void listsTellTheirRowsWhileTheyLoad()
    {
        QFETCH(int, kind);
        QFETCH(bool, accrual);
        QFETCH(QStringList, texts);
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const dbtest::Tenancy t = dbtest::sampleTenancy(c);
        // Rents and a payment are inserted for every data row. For charges the table stays empty,
        // so that case expects no text.
        dbtest::rent(c, t.tenantId, t.unitId, "R-1", money("100.00").raw());
        dbtest::rent(c, t.tenantId, t.unitId, "R-2", money("50.25").raw());
        dbtest::insertRow(c, QStringLiteral("Payments"),
                          {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                           {QStringLiteral("PaymentNum"), QStringLiteral("P-1")}, {QStringLiteral("Amount"), money("10").raw()}});
        ExportOptions options = ExportWorld::options();
        options.accrual = accrual;
        QStringList told;
        ExportList list;
        // The callback stands in for the status bar: each text is kept as it arrives, and the
        // order is compared along with the words.
        QVERIFY(list.load(ExportKind(kind), c, options, {}, 0, [&](const QString &text) { told << text; }));
        QCOMPARE(told, texts);
    }

    // A charge at the top of the amount range next to another one cannot be totalled: the list
    // is refused, and the program carries on. The box names the total that cannot be held, of
    // every amount on that side of zero, whichever document was added last.
    void aListWhoseTotalCannotBeHeldIsRefused_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<qint64>("third");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QList<qint64>>("named");
        // Amounts are held as raw qint64 values, so the limits of that type are also the limits of
        // a total.
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("the largest next to another")
            << max << money("10").raw() << qint64(0) << "above" << QList<qint64>{max, money("10").raw()};
        QTest::newRow("the smallest next to a credit")
            << min << money("-10").raw() << qint64(0) << "below" << QList<qint64>{min, money("-10").raw()};
        // The second amount already goes past the top. The third must still be named, so adding up
        // cannot simply stop at the first amount that does not fit.
        QTest::newRow("another after the one past the top")
            << max << money("1").raw() << money("5").raw() << "above"
            << QList<qint64>{max, money("1").raw(), money("5").raw()};
        // The credit of 3 lies on the other side of zero and is left out of the named amounts.
        // Only the largest amount and the 5 belong to the total above zero.
        QTest::newRow("a credit beside the ones past the top")
            << max << money("-3").raw() << money("5").raw() << "above" << QList<qint64>{max, money("5").raw()};
        // The largest amount and a credit of 10 add up to a value that fits. An empty side marks
        // this as the row where the list loads.
        QTest::newRow("the largest next to a credit") << max << money("-10").raw() << qint64(0) << QString()
                                                      << QList<qint64>{};
    }
    void aListWhoseTotalCannotBeHeldIsRefused()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(qint64, third);
        QFETCH(QString, side);
        QFETCH(QList<qint64>, named);
        const bool refused = !side.isEmpty();
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const dbtest::Tenancy t = dbtest::sampleTenancy(c);
        dbtest::charge(c, t.tenantId, t.unitId, "C-1", first);
        dbtest::charge(c, t.tenantId, t.unitId, "C-2", second);
        // Zero means that there is no third charge, so that the accepted case ends up with exactly
        // two rows.
        if (third != 0)
            dbtest::charge(c, t.tenantId, t.unitId, "C-3", third);
        ScriptedDialogs dialogs;
        ExportList list;
        QCOMPARE(list.load(ExportKind::Charges, c, ExportWorld::options(), {}), !refused);
        QCOMPARE(dialogs.count(), refused ? 1 : 0);
        if (refused) {
            // A refusal leaves nothing behind: the list is empty, not filled up to the amount that
            // went too far.
            QVERIFY(list.isEmpty());
            // How such a total is written is the currency's own rule; which amounts it adds is the list's.
            QList<Currency> amounts;
            for (qint64 raw : named)
                amounts.append(Currency::fromRaw(raw));
            const QString said = QStringLiteral("The listed amounts %1 zero add up to %2, more than the program can "
                                                "hold. Correct the amounts before exporting.")
                                     .arg(side, Currency::totalCurrencyString(amounts));
            QVERIFY2(dialogs.last().text.contains(said), qPrintable(dialogs.last().text));
            return;
        }
        QCOMPARE(list.count(), 2);
        // This sum cannot overflow, because the only data row that gets this far pairs the largest
        // amount with a negative one.
        QCOMPARE(list.total().raw(), first + second);
        list.selectAll(true);
        QCOMPARE(list.readyTotal().raw(), first + second);
        // The row was ready after selectAll, so toggling takes it off again and the ready total
        // falls back to the first amount, the top of the range.
        QVERIFY(list.toggle(1));
        QCOMPARE(list.readyTotal().raw(), first);
    }

    void rowsToggleOnlyWhileNotExported()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const dbtest::Tenancy t = dbtest::sampleTenancy(c);
        dbtest::rent(c, t.tenantId, t.unitId, "R-1", money("100.00").raw());
        dbtest::rent(c, t.tenantId, t.unitId, "R-2", money("50.25").raw());
        dbtest::rent(c, t.tenantId, t.unitId, "R-3", money("30.00").raw());
        ExportList list;
        QVERIFY(list.load(ExportKind::Rents, c, ExportWorld::options(), {}));
        QCOMPARE(list.count(), 3);
        // 100.00 + 50.25 + 30.00. The total covers all listed rows, whether chosen or not, while
        // readyTotal counts the ready ones.
        QCOMPARE(list.total(), money("180.25"));
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(list.status(r), RowStatus::DontExport);
            QCOMPARE(list.cells(r).at(1), QStringLiteral("Don't Export"));
        }
        QVERIFY(!list.allSelected());
        // Rows 0 and 1 become ready, which gives 100.00 + 50.25 = 150.25. The second toggle of row
        // 1 then shows that the same call also takes a row back.
        QVERIFY(list.toggle(0));
        QVERIFY(list.toggle(1));
        QCOMPARE(list.readyTotal(), money("150.25"));
        QVERIFY(list.anyReady());
        QVERIFY(list.toggle(1));
        QCOMPARE(list.status(1), RowStatus::DontExport);
        QCOMPARE(rowPicture(list.status(1)), 2);

        // A failed row is not final. One toggle makes it ready, so the user can try the document
        // again after putting it right.
        list.setStatus(2, RowStatus::Failed);
        QCOMPARE(list.cells(2).at(1), QStringLiteral("Unable to Export"));
        QVERIFY(list.toggle(2));
        QCOMPARE(list.status(2), RowStatus::Ready);

        // Exported is final for a row: toggle returns false, and neither form of selectAll changes
        // its status.
        list.markExported(0, 7);
        QCOMPARE(rowPicture(list.status(0)), 6);
        QVERIFY(!list.toggle(0));
        list.selectAll(false);
        QCOMPARE(list.status(0), RowStatus::Exported);
        QCOMPARE(list.readyTotal(), Currency());
        // Row 0 is skipped and rows 1 and 2 become ready, so the total is 50.25 + 30.00 = 80.25.
        // allSelected is true all the same, because an exported row does not count against it.
        list.selectAll(true);
        QVERIFY(list.allSelected());
        QCOMPARE(list.readyTotal(), money("80.25"));
    }

    void bankCodesKeepTheirFirstOrderAndTheirCase()
    {
        // The codes cover a repetition (B2), a Null, and a pair that differs only by case (B1 and
        // b1).
        const QList<QList<QVariant>> rows = {{"B2"}, {QVariant()}, {"B1"}, {"b1"}, {""}, {"B2"}};
        const data::Recordset payments({QStringLiteral("BankCode")}, {QMetaType::fromType<QString>()}, rows);
        // The second argument replaces a Null code. Here the Null in the second row becomes B1, so
        // the real B1 after it is a repetition and is dropped, while b1 stays as a code of its
        // own.
        QCOMPARE(totalBankCodes(payments, "B1"), (QStringList{"B2", "B1", "b1", ""}));
        QCOMPARE(totalBankCodes(payments, QString()), (QStringList{"B2", QString(), "B1", "b1"}));
    }

    void chargeAccountsComeFromTheTypeThenTheDefault_data()
    {
        QTest::addColumn<int>("chargeType");
        QTest::addColumn<std::optional<int>>("defaultClass");
        QTest::addColumn<QString>("account");
        // The class is a position among the account columns, counted from AccRent as 0. Type 7 has
        // class 1, which is AccMaint with 4100-100, and the default class 3 is not used.
        QTest::newRow("type's class") << 7 << std::optional<int>(3) << "4100-100";
        QTest::newRow("type without entry") << 9 << std::optional<int>(3) << "4300-100";
        // Type 8 does have an entry, but its class -1 names no column. The default class 0 then
        // gives AccRent, 4000-100.
        QTest::newRow("type without account") << 8 << std::optional<int>(0) << "4000-100";
        // Type 5 is entered twice, with class 2 and then 0. The later entry wins and gives
        // 4000-100; the first would give 4200-100 and the default 4300-100.
        QTest::newRow("last entry stands") << 5 << std::optional<int>(3) << "4000-100";
        QTest::newRow("empty column falls back") << 6 << std::optional<int>(3) << "4300-100";
        // Class 6 is one past AccOther2, the last account column at position 5, so there is no
        // account to fall back on.
        QTest::newRow("no default") << 9 << std::optional<int>(6) << "";
        QTest::newRow("default Null") << 9 << std::optional<int>() << "";
    }
    void chargeAccountsComeFromTheTypeThenTheDefault()
    {
        QFETCH(int, chargeType);
        QFETCH(std::optional<int>, defaultClass);
        QFETCH(QString, account);
        const QStringList names = {"ChargeType_ID", "AccRent", "AccMaint", "AccBadDebt", "AccMisc", "AccOther1", "AccOther2"};
        const QList<QMetaType> types(names.size(), QMetaType::fromType<QString>());
        const data::Recordset row(names, types, {{chargeType, "4000-100", "4100-100", "4200-100", "4300-100", "", "4500-100"}});
        // Pairs of charge type and account class, in the order in which chargeAccount looks
        // through them. Type 9 is left out on purpose by the rows that test a missing entry.
        const QVector<RevAccount> table = {{7, 1}, {8, -1}, {5, 2}, {5, 0}, {6, 4}};
        QCOMPARE(chargeAccount(row, table, defaultClass), account);
    }

    void familiesNameTheirBatchesAndReports_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("report");
        QTest::newRow("rents") << 0 << "Rent Invoice" << 21;
        QTest::newRow("charges") << 1 << "Charge Invoice" << 20;
        QTest::newRow("payments") << 2 << "Payment Receipt" << 22;
        QTest::newRow("prepayments") << 3 << "Prepayment Receipt" << 23;
        QTest::newRow("credit notes") << 4 << "Credit Note" << 33;
        // batchType takes a plain int and must answer a number beyond the last family with an
        // empty text.
        QTest::newRow("outside") << 5 << "" << 0;
    }
    void familiesNameTheirBatchesAndReports()
    {
        QFETCH(int, kind);
        QFETCH(QString, type);
        QFETCH(int, report);
        QCOMPARE(batchType(kind), type);
        // Only numbers up to 4 are members of ExportKind, so the report is not asked for the
        // outside row, and the 0 given there is not compared.
        if (kind <= 4)
            QCOMPARE(reportKind(ExportKind(kind)), report);
    }

    void optionsReadNullAsNoValue()
    {
        const QStringList names = {"I_Batch", "I_BaPost", "I_BaDup", "G_AccMethod", "B_UsePropGL", "P_RentRevAcct"};
        const QList<QMetaType> types(names.size(), QMetaType::fromType<int>());
        // Null, 1 and 0 are mixed on purpose, so that a Null read as 0 would be noticed.
        data::Recordset defaults(names, types, {{QVariant(), 1, 0, QVariant(), QVariant(), 6}});
        defaults.moveFirst();
        const ExportOptions o = ExportOptions::fromDefaults(defaults);
        QVERIFY(!o.batch.has_value());
        // I_BaPost is 1, yet no invoice batch is posted at once, because I_Batch has no value.
        QVERIFY(!o.postsInvoiceBatches());
        // A stored 0 is a real answer and must arrive as a value, unlike the Null batch option
        // above.
        QCOMPARE(o.batchDuplicate, std::optional<int>(0));
        QVERIFY(!o.accrual);
        QVERIFY(!o.usePropertyAccounts);
        const data::Recordset row({"AccRent"}, {QMetaType::fromType<QString>()}, {{"4000-100"}});
        // The rent revenue class was read as 6, which leads to no account. Class 0 on the same row
        // finds AccRent.
        QCOMPARE(accountOf(row, o.rentRevenueClass), QString());
        QCOMPARE(accountOf(row, 0), QStringLiteral("4000-100"));
    }
};

TENMORA_TEST(TestExportRules)
#include "tst_ExportRules.moc"
