#include "tests/support/SourceFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

// Whether a unit is let on a day is asked of the days its tenancies hold it (common/UnitShown),
// never of the status last written on the unit's row. These tests read the company catalog and
// the program's SQL and name every statement that decides by that stored status (compares it
// with Vacant or Occupied) outside the unit's writers and the rule's own functions.
namespace {

using sourcefiles::readText;

// The aliases that name a unit's row in a text: [Unit] itself and any name given to [Unit] or
// to the unit rows of the reports.
QStringList unitAliases(const QString &text)
{
    QStringList aliases{QStringLiteral("Unit")};
    static const QRegularExpression bound(
        QStringLiteral(R"(\[(?:Unit|UnitReportRows)\]\s+(?:AS\s+)?\[(\w+)\])"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = bound.globalMatch(text); it.hasNext();) {
        const QString alias = it.next().captured(1);
        if (!aliases.contains(alias))
            aliases << alias;
    }
    return aliases;
}

// The comparisons in a text of a unit's stored status with Vacant (0) or Occupied (1).
QStringList occupancyComparisons(const QString &text)
{
    QStringList found;
    for (const QString &alias : unitAliases(text)) {
        const QRegularExpression compared(
            QStringLiteral(R"(\[%1\]\.\[Status\]\s*(?:(?:=|<>|!=)\s*([0-9]+)\b|(?:NOT\s+)?IN\s*\(([^)]*)\)))")
                .arg(QRegularExpression::escape(alias)),
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = compared.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QStringList codes = m.captured(1).isEmpty() ? m.captured(2).split(QLatin1Char(',')) : QStringList{m.captured(1)};
            for (const QString &code : codes)
                if (code.trimmed() == QLatin1String("0") || code.trimmed() == QLatin1String("1")) {
                    found << m.captured(0).simplified();
                    break;
                }
        }
    }
    return found;
}

// A statement that writes the unit's row: its status is what it guards.
bool writesUnit(const QString &text)
{
    static const QRegularExpression writer(QStringLiteral(R"(\b(?:UPDATE|INSERT\s+INTO)\s+\[Unit\])"),
                                           QRegularExpression::CaseInsensitiveOption);
    return writer.match(text).hasMatch();
}

QString withoutSqlComments(const QString &text)
{
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    return QString(text).remove(comment);
}

// The catalog's statements that decide by the stored status: each procedure's statements, and
// the views the schema leaves standing after its last step, as "file: comparison".
QStringList catalogDeciders(const QString &root)
{
    QStringList found;
    const auto scan = [&found](const QString &where, const QString &statement) {
        if (writesUnit(statement))
            return;
        for (const QString &c : occupancyComparisons(statement))
            found << where + QStringLiteral(": ") + c;
    };
    QDir procedures(root + QStringLiteral("/database/procedures"));
    for (const QString &name : procedures.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        for (const QString &statement : withoutSqlComments(readText(procedures.filePath(name))).split(QLatin1Char(';')))
            scan(name, statement);

    // Views by name, as the steps in order create and drop them; a step for one server only
    // stands beside its shared twin, so each server's views are read alike.
    QMap<QString, QPair<QString, QString>> views;
    static const QRegularExpression created(QStringLiteral(R"(CREATE\s+VIEW\s+\[(\w+)\])"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropped(QStringLiteral(R"(DROP\s+VIEW\s+(?:IF\s+EXISTS\s+)?\[(\w+)\])"),
                                            QRegularExpression::CaseInsensitiveOption);
    QDir schema(root + QStringLiteral("/database/schema"));
    for (const QString &name : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (name.contains(QLatin1String(".odbc.")))
            continue;
        for (const QString &statement : withoutSqlComments(readText(schema.filePath(name))).split(QLatin1Char(';'))) {
            if (const auto d = dropped.match(statement); d.hasMatch())
                views.remove(d.captured(1));
            if (const auto c = created.match(statement); c.hasMatch())
                views.insert(c.captured(1), {name, statement});
        }
    }
    for (auto it = views.cbegin(); it != views.cend(); ++it)
        scan(it.value().first + QStringLiteral(" view ") + it.key(), it.value().second);
    return found;
}

// A C++ source with its comments blanked, string literals kept.
QString withoutCppComments(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inString = false, inLine = false, inBlock = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (inLine) {
            if (c == QLatin1Char('\n')) {
                inLine = false;
                out += c;
            }
            continue;
        }
        if (inBlock) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (inString) {
            out += c;
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                out += text.at(++i);
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            inLine = true;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            inBlock = true;
            continue;
        }
        if (c == QLatin1Char('\'') && i + 2 < text.size()) {
            // A character literal, such as a quote, is copied whole.
            const int end = text.indexOf(QLatin1Char('\''), next == QLatin1Char('\\') ? i + 3 : i + 2);
            if (end > i && end - i <= 4) {
                out += text.mid(i, end + 1 - i);
                i = end;
                continue;
            }
        }
        if (c == QLatin1Char('"') && i > 0 && text.at(i - 1) == QLatin1Char('R') && next == QLatin1Char('(')) {
            // A raw literal runs to its closing )" as a whole.
            const int end = text.indexOf(QStringLiteral(")\""), i);
            out += text.mid(i, end < 0 ? -1 : end + 2 - i);
            i = end < 0 ? int(text.size()) : end + 1;
            continue;
        }
        if (c == QLatin1Char('"'))
            inString = true;
        out += c;
    }
    return out;
}

// The outermost blocks of a source that are not namespaces: its functions (and classes), each
// the text from its opening brace to the closing one.
QStringList functionBodies(const QString &text)
{
    QStringList bodies;
    QVector<bool> namespaces;   // for each open brace: whether it opens a namespace
    int start = -1;
    int statementStart = 0;
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('\'') && i + 2 < text.size()) {
            // A character literal, such as a brace.
            const int end = text.indexOf(QLatin1Char('\''), text.at(i + 1) == QLatin1Char('\\') ? i + 3 : i + 2);
            if (end > i && end - i <= 4)
                i = end;
        } else if (c == QLatin1Char('"')) {
            inString = true;
        } else if (c == QLatin1Char('{')) {
            const bool opensNamespace = namespaces.count(false) == 0
                && text.mid(statementStart, i - statementStart).contains(QLatin1String("namespace"));
            if (!opensNamespace && namespaces.count(false) == 0)
                start = i;
            namespaces << opensNamespace;
            statementStart = i + 1;
        } else if (c == QLatin1Char('}')) {
            if (namespaces.isEmpty())
                continue;
            const bool closedNamespace = namespaces.takeLast();
            if (!closedNamespace && namespaces.count(false) == 0 && start >= 0) {
                bodies << text.mid(start, i + 1 - start);
                start = -1;
            }
            statementStart = i + 1;
        } else if (c == QLatin1Char(';')) {
            statementStart = i + 1;
        }
    }
    return bodies;
}

// The program's functions whose SQL decides by the stored status without asking the rule, as
// "file: comparison". A function that builds its statement over one of the rule's conditions
// gives the stored status only its own say (which statuses beside Occupied it offers); a writer
// of the unit's row guards what it writes.
QStringList programDeciders(const QString &root)
{
    QStringList found;
    static const QRegularExpression asksTheRule(QStringLiteral(R"(\bunitshown::)"));
    for (const QString &path : sourcefiles::programSources(root)) {
        const QString relative = QDir(root).relativeFilePath(path);
        // The rule itself.
        if (relative == QLatin1String("common/UnitShown.cpp"))
            continue;
        for (const QString &body : functionBodies(withoutCppComments(readText(path)))) {
            const QStringList comparisons = occupancyComparisons(body);
            if (comparisons.isEmpty() || writesUnit(body) || asksTheRule.match(body).hasMatch())
                continue;
            for (const QString &c : comparisons)
                found << relative + QStringLiteral(": ") + c;
        }
    }
    return found;
}

}

class TestUnitStatusReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (sourcefiles::root().isEmpty() || !QDir(sourcefiles::root() + QStringLiteral("/database/procedures")).exists())
            QSKIP("TENMORA_SOURCE_DIR does not name the sources (ctest sets it)");
    }

    // The scan itself: what counts as deciding by the stored status, and what does not.
    void theScanTellsADeciderFromAReader_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("decides");
        QTest::newRow("vacant by the stored status") << "SELECT [ID] FROM [Unit] WHERE [Unit].[Status] = 0" << true;
        QTest::newRow("occupied by an alias") << "SELECT 1 FROM [UnitReportRows] [V] WHERE [V].[Status] <> 1" << true;
        QTest::newRow("free among several statuses") << "SELECT 1 FROM [Unit] WHERE [Unit].[Status] IN (0, 2, 4)" << true;
        QTest::newRow("deleted and inactive left out") << "SELECT 1 FROM [Unit] WHERE [Unit].[Status] NOT IN (3, 5)" << false;
        QTest::newRow("the status only shown") << "SELECT [U].[Status], [L].[LetUntil] FROM [UnitReportRows] [U]" << false;
        QTest::newRow("a tenancy's status") << "SELECT 1 FROM [TenantUnit] WHERE [TenantUnit].[Status] = 1" << false;
        QTest::newRow("an offer's status") << "SELECT 1 FROM [Offer] WHERE [Offer].[Status] = 0" << false;
    }
    void theScanTellsADeciderFromAReader()
    {
        QFETCH(QString, statement);
        QFETCH(bool, decides);
        QCOMPARE(!occupancyComparisons(statement).isEmpty(), decides);
    }

    // Every procedure and standing view of the catalog: none decides by the stored status
    // beside the unit's writers.
    void noCatalogStatementDecidesByTheStoredStatus()
    {
        const QStringList found = catalogDeciders(sourcefiles::root());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Every function of the program that builds SQL over the stored status asks the rule too,
    // or writes the unit's row.
    void noProgramStatementDecidesByTheStoredStatus()
    {
        const QStringList found = programDeciders(sourcefiles::root());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

TENMORA_TEST(TestUnitStatusReaders)
#include "tst_UnitStatusReaders.moc"
