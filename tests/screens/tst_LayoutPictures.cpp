/*
 * Prints each report from the sample company, checks the documents that come out and turns the
 * results into one test row per shipped layout. All the printing happens once in initTestCase,
 * which fills a hash of outcomes keyed by layout file name; the data-driven test afterwards only
 * looks its file up there. Around each print the documents held by the program's modules are noted
 * first, so that a new one can be told from one left by an earlier print. The hash holds plain
 * strings and flags, so it outlives the fixture, the session and the viewers.
 */
#include "LayoutChecks.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/TestRegistry.h"

#include "platform/reportengine/ReportDocument.h"
#include "program/documents/RentRun.h"
#include "program/session/sample/SampleRows.h"
#include "report/Report.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/pmrWhichReport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QtTest>

using namespace modReport;

namespace {

QString shippedFolder()
{
    // With the variable unset the path becomes relative to the working directory, and the data
    // function then fails with that path if no layouts are found in it.
    return QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports"));
}

// The first ID of a table, for the reports that print one document or one person.
qint32 firstId(data::Connection &connection, const QString &table)
{
    // The table name is put into the text because SQL cannot bind an identifier as a parameter.
    data::Recordset rows = connection.query(QStringLiteral("SELECT MIN([ID]) FROM [%1]").arg(table));
    rows.moveFirst();
    return rows.eof() ? 0 : rows.field(0).toInt();
}

QString firstText(data::Connection &connection, const QString &sql)
{
    data::Recordset rows = connection.query(sql);
    rows.moveFirst();
    return rows.eof() ? QString() : rows.field(0).toText().trimmed();
}

// Page 1 of a report on a paper, as a picture for a person to look at.
bool savePicture(const reportengine::ReportDocument &doc, const QString &file)
{
    const double scale = 2;
    // Two pixels per page unit: a page of 612 by 792 gives a picture of 1224 by 1584. The painter
    // is scaled by the same factor, so the drawing fills the picture.
    QImage page((doc.pageSize() * scale).toSize(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the paper has to be painted white before the
    // report is drawn on it.
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    doc.paintPage(painter, 0);
    // The painter must let go of the image before it is saved.
    painter.end();
    return page.save(file);
}

}

// Every shipped layout made from the sample company's rows through the road a user takes (the
// report selector with its criteria, or the screen's print call for the sheets it has no list
// entry for), on Letter and on A4: each must be drawn, every value of the sample company must
// show whole, and the layout must hold its longest values with each field's kind read from the
// report's own data. With TENMORA_REPORT_PICTURES naming a folder, page 1 of each is saved there
// (scripts/report-pictures).
class tst_LayoutPictures : public QObject
{
    Q_OBJECT

    struct Outcome
    {
        bool drawn = false;
        QStringList faults;
    };
    // Filled by take() during initTestCase and only read afterwards.
    QHash<QString, Outcome> m_outcomes;   // by layout file name
    QString m_problem;

    // Records one attempt to print a layout. The boxes are the messages raised meanwhile and serve
    // as the explanation when no document came out.
    void take(const QString &file, const std::shared_ptr<const reportengine::ReportDocument> &doc,
              const QStringList &boxes)
    {
        Outcome &outcome = m_outcomes[file];
        if (!doc) {
            // The same layout can be printed by more than one report. A miss is noted only while
            // no attempt has succeeded, so a later miss does not spoil a layout already drawn.
            if (!outcome.drawn)
                outcome.faults << QStringLiteral("not drawn: ") + boxes.join(QStringLiteral(", "));
            return;
        }
        outcome.drawn = true;
        // Drops the "not drawn" notes of earlier attempts. The list starts afresh with every
        // drawing, so what stays for a file comes from its latest one.
        outcome.faults.clear();
        const QString folder = qEnvironmentVariable("TENMORA_REPORT_PICTURES");
        for (const QPageSize &paper : LayoutChecks::papers()) {
            // The paper is set before the checks because checkShown and savePicture get only the
            // document and take its paper from there. The other two checks are handed the paper
            // itself.
            doc->setPaper(paper);
            for (const QString &fault : LayoutChecks::checkShown(*doc))
                outcome.faults << paper.key() + QStringLiteral(" sample: ") + fault;
            for (const QString &fault : LayoutChecks::check(doc->layout(), paper, &doc->rows()))
                outcome.faults << paper.key() + QStringLiteral(" longest: ") + fault;
            for (const QString &fault : LayoutChecks::checkLargestNumbers(doc->layout(), paper, &doc->rows()))
                outcome.faults << paper.key() + QStringLiteral(" largest: ") + fault;
            if (!folder.isEmpty()) {
                // "Offer Sheet.rpt" on A4 is saved as "Offer Sheet (A4).png". The paper in the
                // name keeps the second picture from overwriting the first.
                const QString picture = QDir(folder).filePath(QFileInfo(file).completeBaseName()
                                                              + QStringLiteral(" (%1).png").arg(paper.key()));
                if (!savePicture(*doc, picture))
                    outcome.faults << QStringLiteral("the picture could not be saved: ") + picture;
            }
        }
    }

    // What a user picks before asking for a report: every list's first entry where none is
    // chosen, and the exported batches of all the years the sample company has.
    static void chooseCriteria(frmReport &s)
    {
        s.dtpExport[0]->setDate(QDate(2000, 1, 1));
        s.dtpExport[1]->setDate(QDate::currentDate().addYears(1));
        // Setting a date from code does not emit editingFinished, so it is emitted by hand for the
        // form to react as it does to a user. This comes before the picks below, so that they see
        // the lists as the new dates leave them.
        Q_EMIT s.dtpExport[1]->editingFinished();
        for (QComboBox *box : s.findChildren<QComboBox *>())
            if (box->currentIndex() < 0 && box->count() > 0)
                box->setCurrentIndex(0);
        for (QListWidget *list : {s.lstUnit, s.lstBatch})
            if (list->currentRow() < 0 && list->count() > 0)
                list->setCurrentRow(0);
    }

    static void closeViewers()
    {
        // An entry can be null, so each is tested before it is closed.
        for (const auto &viewer : Preview_Windows())
            if (viewer)
                viewer->close();
    }

private Q_SLOTS:
    // Qt Test runs this once before the data function and the rows. A failed QVERIFY here returns
    // at once, and the rows are then not run.
    void initTestCase()
    {
        ReportFixture f;
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        QVERIFY2(f.session, "the accounting company");
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"), shippedFolder());
        data::Connection &connection = f.database.connection();
        QVERIFY(connection.beginTransaction());
        QVERIFY2(samplecompany::addSampleRows(connection),
                 qPrintable(connection.errors().isEmpty() ? QString() : connection.errors().item(0).description));
        // The sample company exports rents and payments only: a batch of each other kind too.
        struct Batch { const char *type, *table, *number; };
        const QList<Batch> batches = {{"Charge Invoice", "Charges", "ChargeNum"}, {"Credit Note", "CreditNotes", "CreditNumber"},
                                      {"Prepayment Receipt", "Prepayments", "PrePayNumber"}};
        // Each is a copy of the first document of its kind, which stays to be exported.
        int number = 10;
        for (const Batch &b : batches) {
            const QString type = QLatin1String(b.type), table = QLatin1String(b.table);
            // The condition matches no row; the query is made for the column names alone. ID is
            // then taken out so that the copy gets an ID of its own.
            QStringList columns = connection.query(QStringLiteral("SELECT * FROM [%1] WHERE 1=0;").arg(table)).fieldNames();
            columns.removeAll(QStringLiteral("ID"));
            const QString list = QLatin1Char('[') + columns.join(QStringLiteral("],[")) + QLatin1Char(']');
            QString values = list;
            // Only the select side of the copy changes: [ChargeNum] becomes 'X-' || [ChargeNum],
            // so a charge numbered 5 is copied as X-5 and the two documents keep different
            // numbers.
            values.replace(QStringLiteral("[%1]").arg(QLatin1String(b.number)), QStringLiteral("'X-' || [%1]").arg(QLatin1String(b.number)));
            // The three statements depend on their order. The batch goes in first, then the copy,
            // and the update joins them by taking the highest ID of each table, which must be the
            // rows just added. The && stops at the first failure, so the error shown belongs to
            // that statement. The batches are numbered 10, 11 and 12.
            QVERIFY2(connection.execute(QStringLiteral("INSERT INTO [APBatch] ([BaType],[BaNumber],[BaDate],[EnteredBy]) "
                                                      "VALUES (?,?,?,'ADMIN');"),
                                       {type, number++, QDate::currentDate().addDays(-1)}, nullptr)
                    && connection.execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [%1] WHERE [ID]=(SELECT MIN([ID]) FROM [%1]);")
                                              .arg(table, list, values), {}, nullptr)
                    && connection.execute(QStringLiteral("UPDATE [%1] SET [APBatch_ID]=(SELECT MAX([ID]) FROM [APBatch]) "
                                                         "WHERE [ID]=(SELECT MAX([ID]) FROM [%1]);").arg(table),
                                          {}, nullptr),
                     qPrintable(connection.errors().isEmpty() ? table : connection.errors().item(0).description));
        }
        QVERIFY(connection.commitTransaction());

        const QHash<int, QString> documents = {
            {eRptPaymentReceipt, QStringLiteral("Payments")}, {eRptPaymentRecState, QStringLiteral("Payments")},
            {eRptPrepayReceipt, QStringLiteral("Prepayments")}, {eRptPrepayRecState, QStringLiteral("Prepayments")},
            {eRptRentInvoice, QStringLiteral("Rents")}, {eRptChargeInvoice, QStringLiteral("Charges")},
            {eRptCreditNote, QStringLiteral("CreditNotes")}};
        const qint32 tenant = firstId(connection, QStringLiteral("Tenant"));
        // Taken from Offer rather than Applicant, so that the chosen applicant has at least one
        // offer to print.
        const qint32 applicant = firstText(connection, QStringLiteral("SELECT MIN([Applicant_ID]) FROM [Offer]")).toInt();
        const QString applicantNumber =
            firstText(connection, QStringLiteral("SELECT [AppNumber] FROM [Applicant] WHERE [ID] = %1").arg(applicant));
        const QString tenantNumber =
            firstText(connection, QStringLiteral("SELECT [TenantNumber] FROM [Tenant] WHERE [ID] = %1").arg(tenant));
        // Finds the document made since the snapshot, or null if none was. The snapshot is filled
        // in the order Print, Receipt, Invoice and read by int(m), so the enum values must be 0, 1
        // and 2 in that order. If several modules changed, the last in the loop wins. Because the
        // snapshot shares ownership, an old document stays alive and a new one cannot turn up at
        // the same address.
        auto latest = [](const std::shared_ptr<const reportengine::ReportDocument> (&before)[3]) {
            std::shared_ptr<const reportengine::ReportDocument> doc;
            for (Module m : {Module::Print, Module::Receipt, Module::Invoice})
                if (ModuleReport(m) && ModuleReport(m) != before[int(m)])
                    doc = ModuleReport(m);
            return doc;
        };
        // The offer sheet is printed from the applicant's offers only.
        const std::shared_ptr<const reportengine::ReportDocument> sheetBefore[3] = {
            ModuleReport(Module::Print), ModuleReport(Module::Receipt), ModuleReport(Module::Invoice)};
        // Cleared before each print, so that the titles passed to take() are those of this print
        // alone.
        f.dialogs.clear();
        QVERIFY(f.settings({{QStringLiteral("prOfferSheetRGI"), QDir(shippedFolder()).filePath(QStringLiteral("Offer Sheet.rpt"))},
                            {QStringLiteral("prPreview"), 1}}));
        Report().Print_OfferSheet(f.session.get(), &connection, firstId(connection, QStringLiteral("Offer")), 3, f.userId);
        take(QStringLiteral("Offer Sheet.rpt"), latest(sheetBefore), f.dialogs.titles());
        closeViewers();
        // The rents of next month before the run accepts them, as the rent screen prints them.
        {
            // addMonths shortens the day where needed: 31 January gives the last day of February,
            // from which the next line makes 1 February. December leads to January of the
            // following year.
            const QDate next = QDate::currentDate().addMonths(1);
            const QDate from(next.year(), next.month(), 1);
            QVector<documents::RentCalcRecord> lines;
            QString failedAt;
            QVERIFY2(documents::calculateRents(connection, from.year(), from.month(), documents::ByTenantNumber,
                                               documents::RentRunDefaults::fromDefaults(
                                                   connection.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;"))),
                                               &lines, &failedAt),
                     qPrintable(failedAt));
            data::Recordset rows = documents::rentsBeforeAccept(lines);
            const std::shared_ptr<const reportengine::ReportDocument> rentBefore[3] = {
                ModuleReport(Module::Print), ModuleReport(Module::Receipt), ModuleReport(Module::Invoice)};
            f.dialogs.clear();
            Report().Print_RentMonthRS(f.session.get(), &connection, from.toString(QStringLiteral("yyyyMM")), rows, f.userId);
            // Without a message box the number of rows is reported instead, which tells an empty
            // rent run from a print that failed with rows at hand.
            take(QStringLiteral("Rent Before Accept Report.rpt"), latest(rentBefore),
                 f.dialogs.count() ? QStringList{f.dialogs.titles().join(QStringLiteral(", ")), f.dialogs.last().text}
                                   : QStringList{QStringLiteral("%1 rents").arg(rows.recordCount())});
            closeViewers();
        }
        for (int group : {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12}) {
            Report().Open_Reports(f.session.get(), &connection, group, false, 0, 0, f.userId);
            frmReport *s = frmReport::instance();
            QVERIFY(s);
            // The loop works on its own copy, so a change to the program's list while printing
            // cannot disturb it. The index serves both the copy and the list box, which must
            // therefore be in the same order.
            const QList<ReportListEntry> entries = m_arrReportList;
            for (int i = 0; i < entries.size(); ++i) {
                s->lstReports->setCurrentRow(i);
                const int kind = entries[i].Type;
                // Set again for every entry, because the offer report below puts an applicant's ID
                // in the same field.
                s->m_lngPersonID = tenant;
                for (QLineEdit *box : {s->txtTETent, s->txtSOATenant})
                    box->setText(tenantNumber);
                if (documents.contains(kind))
                    s->m_lngDocumentID = firstId(connection, documents.value(kind));
                if (kind == eRptOffer) {
                    s->txtAppl->setText(applicantNumber);
                    s->m_lngPersonID = applicant;
                }
                chooseCriteria(*s);
                const std::shared_ptr<const reportengine::ReportDocument> before[3] = {
                    ModuleReport(Module::Print), ModuleReport(Module::Receipt), ModuleReport(Module::Invoice)};
                f.dialogs.clear();
                s->Print_Report(true, false);
                // The folder is cut off, so the key equals the name that entryList gives the test
                // row. The hash compares case, so the spelling must match exactly.
                take(QFileInfo(entries[i].Location).fileName(), latest(before),
                     f.dialogs.count() ? QStringList{f.dialogs.titles().join(QStringLiteral(", ")), f.dialogs.last().text}
                                       : QStringList());
                closeViewers();
            }
        }
        Report().Close_Reports();

    }

    // The rows come from the folder and not from the outcomes, so a layout that no report printed
    // still gets a row.
    void everyShippedLayoutIsDrawnWhole_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = QDir(shippedFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), qPrintable(shippedFolder()));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void everyShippedLayoutIsDrawnWhole()
    {
        QFETCH(QString, file);
        // A file missing from the hash gets an outcome marked as not drawn, so its row fails with
        // that message.
        const Outcome outcome = m_outcomes.value(file, Outcome{false, {QStringLiteral("no report of the sample company uses it")}});
        QVERIFY2(outcome.drawn && outcome.faults.isEmpty(), qPrintable(outcome.faults.join(QLatin1Char('\n'))));
    }

    // A static call, since the fixture was a local of initTestCase and is gone by now.
    void cleanupTestCase() { ReportFixture::forgetReportLibrary(); }
};

// The .moc include that follows is needed because a Q_OBJECT class is declared in this source file
// and not in a header.
TENMORA_TEST(tst_LayoutPictures)
#include "tst_LayoutPictures.moc"
