#include "program/session/modShutdown.h"

#include "program/rules/modAccpac.h"
#include "program/session/LibraryCalls.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>

namespace {

std::function<void()> &programEnd()
{
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

template<typename Step>
void ignoringFailure(Step step)
{
    try {
        step();
    } catch (...) {
    }
}

}

void setProgramEnd(std::function<void()> end)
{
    programEnd() = end ? std::move(end) : [] { QCoreApplication::exit(0); };
}

void Close_Program(QWidget *origin)
{
    // Closing the windows below runs their closing handlers, which lead back here.
    static bool running = false;
    if (running)
        return;
    running = true;
    g_blnQuietUnload = true;
    if (origin)
        origin->setCursor(Qt::WaitCursor);
    ignoringFailure([] {
        if (g_objReport) {
            LibraryCalls::Close_Reports();
            g_objReport.reset();
        }
    });
    ignoringFailure([] {
        if (g_objReadMe) {
            g_objReadMe->kill();
            g_objReadMe->waitForFinished(1000);
            delete g_objReadMe;
            g_objReadMe = nullptr;
        }
    });
    ignoringFailure([] {
        if (g_objSession) {
            Accpac_Close(g_objSession.get());
            g_objSession.reset();
        }
    });
    ignoringFailure([] {
        if (g_cnnDatabase && g_cnnDatabase->isOpen())
            g_cnnDatabase->close();
        g_cnnDatabase.reset();
    });
    ignoringFailure([] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window->isVisible())
                window->close();
        }
    });
    running = false;
    programEnd()();
}
