#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/SourceFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Named, not anonymous: the area's tests are built as one unit.
namespace catalogorder {

// What the company database declares: each table's and view's columns, text or not, and the
// view columns made case-blind or byte-ordered where they are defined (a list's sort keys).
struct Columns
{
    QHash<QString, QHash<QString, bool>> textByTable;   // table -> column -> is text
    QSet<QString> blindKeys;
    QSet<QString> byteTies;

    bool read(data::Connection &c)
    {
        bool ok = false;
        data::Recordset objects = c.query(QStringLiteral("SELECT [name], [sql] FROM [sqlite_master] WHERE [type] IN ('table', 'view');"),
                                          {}, &ok);
        if (!ok)
            return false;
        // A view's text as the database keeps it, its names quoted either way.
        static const QRegularExpression key(QStringLiteral("COLLATE\\s+(NOCASE|BINARY)\\s+AS\\s+[\\[\"](\\w+)[\\]\"]"),
                                            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression textType(QStringLiteral("CHAR|TEXT|CLOB"), QRegularExpression::CaseInsensitiveOption);
        for (objects.moveFirst(); !objects.eof(); objects.moveNext()) {
            const QString table = objects.field(QStringLiteral("name")).toText().toLower();
            for (auto m = key.globalMatch(objects.field(QStringLiteral("sql")).toText()); m.hasNext();) {
                const auto found = m.next();
                (found.captured(1).compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0 ? blindKeys : byteTies)
                    .insert(found.captured(2).toLower());
            }
            data::Recordset columns = c.query(QStringLiteral("SELECT [name], [type] FROM pragma_table_info(?);"), {table}, &ok);
            if (!ok)
                return false;
            for (columns.moveFirst(); !columns.eof(); columns.moveNext()) {
                const QString type = columns.field(QStringLiteral("type")).toText();
                if (!type.isEmpty())
                    textByTable[table].insert(columns.field(QStringLiteral("name")).toText().toLower(), type.contains(textType));
            }
        }
        return true;
    }

    // Whether the column holds text in the tables the statement reads (any table where none
    // of them has it); a column text in one and not in another counts as text.
    bool isText(const QString &column, const QStringList &tables) const
    {
        bool seen = false, text = false;
        const auto look = [&](const QString &table) {
            const auto columns = textByTable.constFind(table);
            if (columns == textByTable.constEnd())
                return;
            const auto it = columns->constFind(column);
            if (it == columns->constEnd())
                return;
            seen = true;
            text = text || it.value();
        };
        for (const QString &table : tables)
            look(table);
        if (!seen)
            for (auto it = textByTable.constBegin(); it != textByTable.constEnd(); ++it)
                look(it.key());
        return text;
    }
};

// The tables a statement reads, by their own names and by their aliases.
QHash<QString, QString> tablesRead(const QString &sql)
{
    static const QRegularExpression from(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+\\[(\\w+)\\](?:\\s+(?:AS\\s+)?\\[(\\w+)\\])?"), QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> tables;
    for (auto m = from.globalMatch(sql); m.hasNext();) {
        const auto found = m.next();
        const QString table = found.captured(1).toLower();
        tables.insert(table, table);
        if (!found.captured(2).isEmpty())
            tables.insert(found.captured(2).toLower(), table);
    }
    return tables;
}

// The terms of the ORDER BY starting at `from`: up to the statement's or the text's end, a
// limit, or the bracket that closes the query it is in.
QStringList orderTerms(const QString &sql, int from)
{
    QStringList terms;
    QString term;
    int depth = 0;
    for (int i = from; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('{'))
            break;
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth < 0) {
            break;
        } else if (c == QLatin1Char(',') && depth == 0) {
            terms << term.trimmed();
            term.clear();
            continue;
        }
        term += c;
    }
    static const QRegularExpression tail(QStringLiteral("\\s+(?:LIMIT|OFFSET|UNION|FOR\\s+UPDATE)\\b.*$"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    terms << term.remove(tail).trimmed();
    static const QRegularExpression direction(QStringLiteral("(?:\\s+(?:ASC|DESC))?(?:\\s+NULLS\\s+(?:FIRST|LAST))?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (QString &t : terms)
        t = t.remove(direction).simplified();
    terms.removeAll(QString());
    return terms;
}

enum class Kind { Other, Text, Blind, Byte };

// What a term sorts by: text as it is, the case-blind key, the byte tie, or no text.
Kind kindOf(const QString &term, const Columns &columns, const QHash<QString, QString> &tables)
{
    static const QRegularExpression blind(QStringLiteral("\\bCOLLATE\\s+NOCASE$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression byte(QStringLiteral("\\bCOLLATE\\s+BINARY$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^(?:\\[(\\w+)\\]\\.)?\\[(\\w+)\\]$"));
    if (blind.match(term).hasMatch())
        return Kind::Blind;
    if (byte.match(term).hasMatch())
        return Kind::Byte;
    const auto m = column.match(term);
    if (!m.hasMatch())
        return Kind::Other;
    const QString name = m.captured(2).toLower();
    if (columns.blindKeys.contains(name))
        return Kind::Blind;
    if (columns.byteTies.contains(name))
        return Kind::Byte;
    const QString qualifier = m.captured(1).toLower();
    const QStringList read = qualifier.isEmpty() ? QStringList(tables.values()) : QStringList{tables.value(qualifier, qualifier)};
    return columns.isText(name, read) ? Kind::Text : Kind::Other;
}

// Every text term of every ORDER BY in the text is a case-blind key followed by its byte tie.
QStringList faultsIn(const QString &sql, const QString &where, const Columns &columns)
{
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\s"), QRegularExpression::CaseInsensitiveOption);
    const QHash<QString, QString> tables = tablesRead(sql);
    QStringList faults;
    for (auto m = orderBy.globalMatch(sql); m.hasNext();) {
        const QStringList terms = orderTerms(sql, m.next().capturedEnd());
        QList<Kind> kinds;
        for (const QString &term : terms)
            kinds << kindOf(term, columns, tables);
        const QString clause = terms.join(QStringLiteral(", "));
        for (int i = 0; i < terms.size(); ++i) {
            if (kinds.at(i) == Kind::Text)
                faults << QStringLiteral("%1: %2 sorts by the server's order: %3").arg(where, terms.at(i), clause);
            else if (kinds.at(i) == Kind::Blind && (i + 1 == terms.size() || kinds.at(i + 1) != Kind::Byte))
                faults << QStringLiteral("%1: %2 has no byte tie after it: %3").arg(where, terms.at(i), clause);
            else if (kinds.at(i) == Kind::Byte && (i == 0 || kinds.at(i - 1) != Kind::Blind))
                faults << QStringLiteral("%1: %2 follows no case-blind key: %3").arg(where, terms.at(i), clause);
        }
    }
    return faults;
}

}

using namespace catalogorder;

class TestCatalogTextOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_database.isValid(), qPrintable(m_database.problem()));
        QVERIFY2(m_columns.read(m_database.connection()), qPrintable(dbtest::errorText(m_database.connection())));
    }

    // The rule itself, on statements written for it: the case-blind key and then the byte tie
    // of the same text, empty first or not; numbers and dates as they are.
    void theRuleTellsTextFromNumbersAndDates_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("faults");
        QTest::newRow("key and tie") << "SELECT * FROM [Payments] ORDER BY [PayDate] NULLS FIRST, [PaymentNum] COLLATE NOCASE, "
                                        "[PaymentNum] COLLATE BINARY, [ID];" << 0;
        QTest::newRow("a document number as the server sorts it") << "SELECT * FROM [Payments] ORDER BY [PayDate], [PaymentNum];" << 1;
        QTest::newRow("a key without its tie") << "SELECT * FROM [Tenant] ORDER BY [TenantNumber] COLLATE NOCASE, [ID];" << 1;
        QTest::newRow("a tie without its key") << "SELECT * FROM [Tenant] ORDER BY [TenantNumber] COLLATE BINARY;" << 1;
        QTest::newRow("a view's case-blind key without its tie")
            << "SELECT * FROM [ArrearsListRows] ORDER BY [KeyTenantNumber] NULLS FIRST, [InvDate] NULLS FIRST;" << 1;
        QTest::newRow("a view's case-blind key and its tie")
            << "SELECT * FROM [ArrearsListRows] ORDER BY [KeyTenantNumber] NULLS FIRST, [ByteTenantNumber], [KeyInvoice], [ByteInvoice];" << 0;
        QTest::newRow("a view's byte tie without its key")
            << "SELECT * FROM [ArrearsListRows] ORDER BY [InvDate], [ByteInvoice];" << 1;
        QTest::newRow("through an alias") << "SELECT * FROM [Rents] [R] ORDER BY [R].[RentDate], [R].[RentNum];" << 1;
        QTest::newRow("numbers, dates and amounts") << "SELECT * FROM [Rents] ORDER BY [Amount] DESC, [RentDate], [Tenant_ID];" << 0;
        QTest::newRow("an expression ending in its key and tie")
            << "SELECT * FROM [Applicant] ORDER BY COALESCE([AppNumber], '') COLLATE NOCASE, COALESCE([AppNumber], '') COLLATE BINARY;" << 0;
    }
    void theRuleTellsTextFromNumbersAndDates()
    {
        QFETCH(QString, sql);
        QFETCH(int, faults);
        const QStringList found = faultsIn(sql, QStringLiteral("statement"), m_columns);
        QVERIFY2(found.size() == faults, qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Every procedure of the catalog and every view of the schema.
    void theCatalogSortsTextByKeyAndTie()
    {
        QStringList faults;
        for (const char *folder : {":/database/procedures", ":/database/schema"}) {
            const QDir dir(QString::fromLatin1(folder));
            const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
            QVERIFY2(!files.isEmpty(), folder);
            for (const QString &file : files)
                faults << faultsIn(sourcefiles::readText(dir.filePath(file)), file, m_columns);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The statements the program writes itself against the company database.
    void theProgramSortsTextByKeyAndTie()
    {
        const QDir source(sourcefiles::root());
        QVERIFY2(source.exists(QStringLiteral("program/documents/RentRun.cpp")), qPrintable(source.path()));
        QStringList faults;
        int read = 0;
        for (const QString &path : sourcefiles::programSources(source.path())) {
            faults << faultsIn(sourcefiles::readText(path), source.relativeFilePath(path), m_columns);
            ++read;
        }
        QVERIFY(read > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

private:
    TestDatabase m_database;
    Columns m_columns;
};

TENMORA_TEST(TestCatalogTextOrder)
#include "tst_CatalogTextOrder.moc"
