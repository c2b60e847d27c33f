#pragma once

#include "tests/database/DatabaseTestSupport.h"
#include "tests/report/ReportFixture.h"

#include "report/Report.h"
#include "report/core/ReportDispatch.h"
#include "report/core/ReportList.h"
#include "report/core/SelectorData.h"
#include "report/core/frmReport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

// The report selector opened on a company of its own: report lists written into the private
// report folder, the finder answered by the test, and stand-ins that record the kinds' calls.
struct SelectorFixture : ReportFixture
{
    struct Call
    {
        int kind;
        QVariantList arguments;
    };
    QList<Call> calls;
    QList<int> recorded;
    QList<QPair<MSFindWhat, qint32>> finderAsked;
    QList<modReport::FinderAnswer> finderAnswers;

    explicit SelectorFixture(const QString &backend = QStringLiteral("sqlite")) : ReportFixture(backend)
    {
        modReport::Selector_Finder() = [this](MSFindWhat kind, qint32 tenant) {
            finderAsked.append({kind, tenant});
            return finderAnswers.isEmpty() ? modReport::FinderAnswer{} : finderAnswers.takeFirst();
        };
    }
    ~SelectorFixture()
    {
        if (frmReport::instance())
            frmReport::CloseSelector();
        for (int kind : recorded)
            modReport::Kind_Procedure(kind) = saved.value(kind);
        modReport::Selector_Finder() = defaultFinder;
    }

    // The kind's procedure is replaced by a recorder for the fixture's life.
    void record(int kind)
    {
        if (!recorded.contains(kind)) {
            recorded.append(kind);
            saved.insert(kind, modReport::Kind_Procedure(kind));
        }
        modReport::Kind_Procedure(kind) = [this, kind](const QVariantList &a) { calls.append({kind, a}); };
    }

    // A group's report list file: entries of (name, kind).
    void list(int group, const QList<QPair<QString, int>> &entries)
    {
        QString text = QStringLiteral("[Reports]\nNumber=%1\n").arg(entries.size());
        for (int i = 0; i < entries.size(); ++i)
            text += QStringLiteral("[Report #%1]\nName=%2\nLocation=%3\nType=%4\n")
                        .arg(i + 1)
                        .arg(entries[i].first, QDir(reports.path()).filePath(entries[i].first + QStringLiteral(".rpt")))
                        .arg(entries[i].second);
        QFile file(modReport::Return_ReportINIFile(group));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    frmReport &open(int group, int level = 0)
    {
        Report().Open_Reports(session.get(), &database.connection(), group, false, level, 0, userId);
        return *frmReport::instance();
    }

    // Opens a group whose list holds the kind and another entry, and chooses the kind as a
    // user does (a list of one entry would turn the commands on whatever the kind).
    frmReport &openOn(int group, int kind)
    {
        list(group, {{QStringLiteral("Chosen"), kind}, {QStringLiteral("Other"), 0}});
        frmReport &s = open(group);
        s.lstReports->setCurrentRow(0);
        return s;
    }

    // The export settings a user has saved: Text files into a folder of the fixture's own.
    QTemporaryDir exports;
    bool exportSettings()
    {
        return settings({{QStringLiteral("prFormat"), 5}, {QStringLiteral("prExport"), exports.path()}});
    }

    data::Connection &conn() { return database.connection(); }
    // The own-data finder itself answers, as in the program.
    void useRealFinder() { modReport::Selector_Finder() = defaultFinder; }

    template <typename T>
    static T *child(frmReport &f, const char *name)
    {
        return f.findChild<T *>(QLatin1String(name));
    }
    static bool commandsOn(frmReport &f) { return f.mnuFilePreview->isEnabled(); }

private:
    QHash<int, modReport::KindProcedure> saved;
    modReport::SelectorFinder defaultFinder = modReport::Selector_Finder();
};

// Moves the focus as a user does: into the box, types, and on to another control.
inline void typeInto(QLineEdit *box, const QString &text, QWidget *next)
{
    box->window()->activateWindow();
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
    next->setFocus();
    QApplication::processEvents();
}
