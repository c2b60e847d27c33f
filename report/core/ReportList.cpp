/*
 * Reads and writes the report lists, kept as INI files in the reports folder, one file per report
 * group. The current group, m_intReportGroup, picks the file for every call that names none. Each
 * operation parses the whole file afresh into an IniFile; a change is made in memory and then the
 * whole file is rewritten, so nothing is cached between calls. A list is a "Reports" section
 * holding the count, and sections "Report #1", "Report #2" and so on holding the entries.
 */
#include "report/core/ReportList.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace modReport {

namespace {

// A private-profile file: sections and keys matched without regard to case, written whole.
class IniFile
{
public:
    // A file that cannot be opened leaves the object empty, so a list that does not exist yet
    // reads as blank and is created by the first save(). Comment lines, lines without "=" and
    // anything before the first section are not kept, and so are not written back.
    explicit IniFile(QString path) : m_path(std::move(path))
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        Section *current = nullptr;
        for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                m_sections.append({line.mid(1, line.size() - 2), {}});
                // The pointer is taken again after each append, since growing the list may move
                // its sections.
                current = &m_sections.last();
            } else if (current && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char(';'))) {
                // Only the first "=" separates, so "Name=A=B" gives the key Name and the value
                // "A=B".
                const int at = line.indexOf(QLatin1Char('='));
                current->keys.append({line.left(at).trimmed(), line.mid(at + 1).trimmed()});
            }
        }
    }

    // The first matching section and key win where there are duplicates. A missing key and an
    // empty value both come back as an empty string.
    QString value(const QString &section, const QString &key) const
    {
        if (const Section *s = find(section))
            for (const auto &kv : s->keys)
                if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                    return kv.second;
        return QString();
    }

    // Changes the same entry value() would find, and adds the section or key at the end when there
    // is none. The key keeps its existing spelling.
    void set(const QString &section, const QString &key, const QString &value)
    {
        Section *s = find(section);
        if (!s) {
            m_sections.append({section, {}});
            s = &m_sections.last();
        }
        for (auto &kv : s->keys)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
                kv.second = value;
                return;
            }
        s->keys.append({key, value});
    }

    // The highest n of the "Report #n" sections the file holds.
    int lastEntrySection() const
    {
        // Nine digits at most keep the number within an int. The anchors leave out names such as
        // "Report #3 old".
        static const QRegularExpression entry(QStringLiteral(R"(^report #(\d{1,9})$)"),
                                              QRegularExpression::CaseInsensitiveOption);
        int last = 0;
        for (const Section &s : m_sections) {
            const auto m = entry.match(s.name.trimmed());
            if (m.hasMatch())
                last = qMax(last, m.captured(1).toInt());
        }
        return last;
    }

    void remove(const QString &section)
    {
        // Every section of that name goes, not just the first. Stepping back after a removal
        // matters because the next section moves into the freed index.
        for (int i = 0; i < m_sections.size(); ++i)
            if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0)
                m_sections.removeAt(i--);
    }

    bool save() const
    {
        // QSaveFile writes to a temporary file and replaces the target only on commit(), so a
        // failed write leaves the previous list intact.
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QString text;
        for (const Section &s : m_sections) {
            text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
            for (const auto &kv : s.keys)
                text += kv.first + QLatin1Char('=') + kv.second + QLatin1Char('\n');
        }
        return file.write(text.toUtf8()) >= 0 && file.commit();
    }

private:
    struct Section
    {
        QString name;
        // A list rather than a hash, so keys keep their file order through a save.
        QList<QPair<QString, QString>> keys;
    };
    const Section *find(const QString &name) const
    {
        for (const Section &s : m_sections)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }
    Section *find(const QString &name)
    {
        // Casting const away is allowed because this overload is only called on a non-const
        // object.
        return const_cast<Section *>(static_cast<const IniFile *>(this)->find(name));
    }
    QString m_path;
    QList<Section> m_sections;
};

// Whole numbers as the list files mean them: halves go to the even neighbour.
double wholeNumber(double value)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

// Values on one line: a line break would start a key of its own.
QString oneLine(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

}

// A group not in the table, 6 and 9 among them, uses the custom reports file.
QString Return_ReportINIFile(int group)
{
    static const QHash<int, QString> names = {
        {0, QStringLiteral("Property Reports.ini")}, {1, QStringLiteral("Unit Reports.ini")},
        {2, QStringLiteral("Applicant Reports.ini")}, {3, QStringLiteral("Tenant Reports.ini")},
        {4, QStringLiteral("Arrears Reports.ini")}, {5, QStringLiteral("Rent Reports.ini")},
        {7, QStringLiteral("Export Reports.ini")}, {8, QStringLiteral("Configuration Reports.ini")},
        {10, QStringLiteral("Receipt Reports.ini")}, {11, QStringLiteral("Invoice Reports.ini")},
        {12, QStringLiteral("Wait List Reports.ini")}};
    return QDir(Reports_Folder()).filePath(names.value(group, QStringLiteral("Custom Reports.ini")));
}

QString Return_ReportINIFile()
{
    return Return_ReportINIFile(m_intReportGroup);
}

QString Read_INIString(const QString &section, const QString &key)
{
    // Values are cut to 255 characters on reading; the file itself may hold longer ones.
    return IniFile(Return_ReportINIFile()).value(section, key).left(255);
}

// Only the value has its line breaks replaced; the section and key are written as given and must
// be single-line.
bool Write_INIString(const QString &section, const QString &key, const QString &value)
{
    IniFile file(Return_ReportINIFile());
    file.set(section, key, oneLine(value));
    return file.save();
}

// Later entries are not renumbered and the stored count stays as it was. A section that is not
// there still causes a rewrite and counts as success.
bool Delete_INISection(const QString &section)
{
    IniFile file(Return_ReportINIFile());
    file.remove(section);
    return file.save();
}

// Takes the number a text starts with: "12abc" gives 12, "2.5" gives 2, "abc" gives 0.
qint32 Report_TypeValue(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral(R"(^\s*([+-]?(\d+(\.\d*)?|\.\d+)))"));
    const auto m = leading.match(text);
    if (!m.hasMatch())
        return 0;
    const double value = wholeNumber(m.captured(1).toDouble());
    // The range is tested before the cast, because converting an out-of-range double to an integer
    // is undefined.
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(value);
}

QList<ReportListEntry> Read_ReportList()
{
    const IniFile file(Return_ReportINIFile());
    const QString number = file.value(QStringLiteral("Reports"), QStringLiteral("Number")).left(255).trimmed();
    QList<ReportListEntry> list;
    if (number.isEmpty())
        return list;
    bool ok = false;
    // Here the whole text must be a number: "3 items" is reported and gives an empty list, while a
    // missing count gives one silently.
    const double count = number.toDouble(&ok);
    if (!ok) {
        ReportMessenger(13, QStringLiteral("Type mismatch"), QStringLiteral("frmReport.Fill_ReportList"));
        return list;
    }
    // Positions after the last entry section in the file would all be empty lines: a huge
    // count must not make the selector list a billion of them.
    const int n = int(qMin(wholeNumber(count), double(file.lastEntrySection())));
    // A gap in the numbering becomes a blank entry of type 0, so entry i stays at index i - 1 and
    // a later save keeps the positions.
    for (int i = 1; i <= n; ++i) {
        const QString section = QStringLiteral("Report #%1").arg(i);
        ReportListEntry e;
        e.Name = file.value(section, QStringLiteral("Name")).left(255);
        e.Location = file.value(section, QStringLiteral("Location")).left(255);
        e.Type = Report_TypeValue(file.value(section, QStringLiteral("Type")).left(255));
        list.append(e);
    }
    return list;
}

// Sections past the new end stay in the file but are not read: after going from five entries to
// three, Read_ReportList takes the smaller of 3 and 5.
bool Save_ReportList()
{
    IniFile file(Return_ReportINIFile());
    file.set(QStringLiteral("Reports"), QStringLiteral("Number"), QString::number(m_arrReportList.size()));
    for (int i = 0; i < m_arrReportList.size(); ++i) {
        const QString section = QStringLiteral("Report #%1").arg(i + 1);
        file.set(section, QStringLiteral("Name"), oneLine(m_arrReportList[i].Name));
        file.set(section, QStringLiteral("Location"), oneLine(m_arrReportList[i].Location));
        file.set(section, QStringLiteral("Type"), QString::number(m_arrReportList[i].Type));
    }
    if (file.save())
        return true;
    ReportMessenger(75, QStringLiteral("The report list could not be written: ") + Return_ReportINIFile(),
                   QStringLiteral("modGlobal.Save_ReportList"));
    return false;
}

QString Resolve_ReportLocation(const QString &location)
{
    // An empty location is returned as it is, since joining it would yield the reports folder
    // itself.
    if (location.isEmpty() || !QDir::isRelativePath(location))
        return location;
    return QDir(Reports_Folder()).filePath(location);
}

}
