#include "LayoutChecks.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace reportengine;

namespace {

QString reportsFolder()
{
    return QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports"));
}

// A sound layout to break one way at a time.
QByteArray layoutWith(const QByteArray &header, const QByteArray &detail, const QByteArray &summary)
{
    return QByteArray(R"(<layout name="Check" margin="36"><pageHeader height="16">)") + header
           + R"(</pageHeader><detail height="14">)" + detail + R"(</detail><summary height="16">)" + summary
           + R"(</summary></layout>)";
}

const QByteArray SoundHeader = R"(<text x="0" width="120" bold="true">Tenant Name</text>)"
                               R"(<text x="130" width="80" bold="true" align="right">Outstanding</text>)";
const QByteArray SoundDetail = R"(<field name="Tenant Name" x="0" width="120"/>)"
                               R"(<field name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)";
const QByteArray SoundSummary = R"(<sum name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)";

}

class tst_Layouts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyShippedLayoutShowsWhole_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(reportsFolder());
        const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), qPrintable(dir.path()));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << dir.filePath(file);
    }
    void everyShippedLayoutShowsWhole()
    {
        QFETCH(QString, path);
        const QStringList faults = LayoutChecks::checkFile(path);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void brokenLayoutIsCaught_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("fault");
        QTest::newRow("sound") << layoutWith(SoundHeader, SoundDetail, SoundSummary) << QString();
        QTest::newRow("caption cut")
            << layoutWith(R"(<text x="0" width="120" bold="true">Tenant Name</text>)"
                          R"(<text x="130" width="30" bold="true" align="right">Outstanding</text>)",
                          SoundDetail, SoundSummary)
            << "\"Outstanding\" is cut";
        QTest::newRow("boxes overlap")
            << layoutWith(SoundHeader,
                          R"(<field name="Tenant Name" x="0" width="150"/>)"
                          R"(<field name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)",
                          SoundSummary)
            << "overlaps [Amount Outstanding]";
        QTest::newRow("amount cut")
            << layoutWith(SoundHeader,
                          R"(<field name="Tenant Name" x="0" width="120"/>)"
                          R"(<field name="Amount Outstanding" x="130" width="25" format="amount" align="right"/>)",
                          SoundSummary)
            << "[Amount Outstanding] at x=130: \"-9,999.99\" is cut";
        QTest::newRow("past the page")
            << layoutWith(SoundHeader, SoundDetail,
                          R"(<sum name="Amount Outstanding" x="500" width="80" format="amount" align="right"/>)")
            << "runs past the page's printable width";
        QTest::newRow("box lower than its font")
            << layoutWith(SoundHeader,
                          R"(<field name="Tenant Name" x="0" width="120" height="5"/>)"
                          R"(<field name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)",
                          SoundSummary)
            << "lower than its font";
        QTest::newRow("total in a smaller font")
            << layoutWith(SoundHeader, SoundDetail,
                          R"(<sum name="Amount Outstanding" x="130" width="80" format="amount" align="right" size="7"/>)")
            << "total not in the font of its amounts";
    }
    void brokenLayoutIsCaught()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, fault);
        EngineError error;
        const auto layout = Layout::parse(xml, error);
        QVERIFY2(layout, qPrintable(error.description));
        const QStringList faults = LayoutChecks::check(*layout);
        if (fault.isEmpty())
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        else
            QVERIFY2(faults.join(QLatin1Char('\n')).contains(fault), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void boxesShownOnDifferentRowsMayShareAPlace()
    {
        EngineError error;
        const auto layout = Layout::parse(
            layoutWith(SoundHeader,
                       R"(<field name="Tenant Name" x="0" width="120" showWhen="Line=Receipt"/>)"
                       R"(<field name="Tenant Number" x="0" width="120" showWhen="Line=Statement"/>)"
                       R"(<field name="Amount Outstanding" x="130" width="80" format="amount" align="right"/>)",
                       SoundSummary),
            error);
        QVERIFY(layout);
        QCOMPARE(LayoutChecks::check(*layout), QStringList());
    }
};

TENMORA_TEST(tst_Layouts)
#include "tst_Layouts.moc"
