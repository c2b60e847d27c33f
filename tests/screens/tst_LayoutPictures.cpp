#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "platform/reportengine/ReportDocument.h"
#include "platform/settings/MachineRegistry.h"
#include "report/Report.h"
#include "report/core/Pipeline.h"
#include "report/core/ReportList.h"
#include "report/core/frmReport.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "report/core/pmrWhichReport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QtTest>

using namespace modReport;

namespace {

// The first ID of a table, for the reports that print one document or one person.
qint32 firstId(data::Connection &connection, const QString &table)
{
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

}

// Page 1 of every shipped layout over the sample company, saved as a picture for a person to
// look at. Runs only when TENMORA_REPORT_PICTURES names a folder; scripts/report-pictures sets
// up the sample company and its sign-on for it.
class tst_LayoutPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstPageOfEveryShippedLayout()
    {
        const QString folder = qEnvironmentVariable("TENMORA_REPORT_PICTURES");
        if (folder.isEmpty())
            QSKIP("Pictures are made by scripts/report-pictures.");
        ScriptedDialogs dialogs;
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        data::Connection connection;
        QVERIFY2(connection.open(qEnvironmentVariable("TENMORA_SAMPLE_DSN")), "the sample company's data source");
        accounting::xapiSession session;
        QVERIFY2(session.signOn(qEnvironmentVariable("TENMORA_SAMPLE_LOGIN"), qEnvironmentVariable("TENMORA_SAMPLE_PASSWORD"),
                                qEnvironmentVariable("TENMORA_SAMPLE_COMPANY"), QDate::currentDate(), 0),
                 "the sample accounting company");
        const qint32 user = firstId(connection, QStringLiteral("Users"));
        const QHash<int, QString> documents = {
            {eRptPaymentReceipt, QStringLiteral("Payments")}, {eRptPaymentRecState, QStringLiteral("Payments")},
            {eRptPrepayReceipt, QStringLiteral("Prepayments")}, {eRptPrepayRecState, QStringLiteral("Prepayments")},
            {eRptRentInvoice, QStringLiteral("Rents")}, {eRptChargeInvoice, QStringLiteral("Charges")},
            {eRptCreditNote, QStringLiteral("CreditNotes")}};
        const qint32 tenant = firstId(connection, QStringLiteral("Tenant"));
        const QString tenantNumber =
            firstText(connection, QStringLiteral("SELECT [TenantNumber] FROM [Tenant] WHERE [ID] = %1").arg(tenant));
        QStringList written, failed;
        for (int group : {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12}) {
            Report().Open_Reports(&session, &connection, group, false, 0, 0, user);
            frmReport *s = frmReport::instance();
            QVERIFY(s);
            const QList<ReportListEntry> entries = m_arrReportList;
            for (int i = 0; i < entries.size(); ++i) {
                s->lstReports->setCurrentRow(i);
                const int kind = entries[i].Type;
                s->m_lngPersonID = tenant;
                for (QLineEdit *box : {s->txtTETent, s->txtSOATenant})
                    box->setText(tenantNumber);
                if (documents.contains(kind))
                    s->m_lngDocumentID = firstId(connection, documents.value(kind));
                std::shared_ptr<const reportengine::ReportDocument> before[3] = {
                    ModuleReport(Module::Print), ModuleReport(Module::Receipt), ModuleReport(Module::Invoice)};
                dialogs.clear();
                s->Print_Report(true, false);
                std::shared_ptr<const reportengine::ReportDocument> doc;
                for (Module m : {Module::Print, Module::Receipt, Module::Invoice})
                    if (ModuleReport(m) && ModuleReport(m) != before[int(m)])
                        doc = ModuleReport(m);
                const QString name = QFileInfo(entries[i].Location).completeBaseName();
                if (!doc) {
                    failed << name + QStringLiteral(": ") + dialogs.titles().join(QStringLiteral(", "));
                    continue;
                }
                const double scale = 2;
                QImage page((doc->pageSize() * scale).toSize(), QImage::Format_RGB32);
                page.fill(Qt::white);
                QPainter painter(&page);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::TextAntialiasing);
                painter.scale(scale, scale);
                doc->paintPage(painter, 0);
                painter.end();
                const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
                QVERIFY2(page.save(file), qPrintable(file));
                written << file;
                for (const auto &viewer : Preview_Windows())
                    if (viewer)
                        viewer->close();
            }
        }
        Report().Close_Reports();
        qInfo("%lld pictures written", qlonglong(written.size()));
        for (const QString &f : failed)
            qInfo("no picture: %s", qPrintable(f));
        QVERIFY(!written.isEmpty());
    }
};

TENMORA_TEST(tst_LayoutPictures)
#include "tst_LayoutPictures.moc"
