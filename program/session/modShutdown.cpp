/*
 * Closes the program's windows and ends its run in a fixed order. Close_Program gives back the
 * reports, the Read-Me viewer, the accounting session and the connection, then closes the windows
 * and calls the replaceable end function. One flag keeps it from starting again when a closing
 * window leads back to it; another tells screens that child windows are being closed.
 */
#include "program/session/modShutdown.h"

#include "program/rules/modAccpac.h"
#include "program/session/LibraryCalls.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QProcess>
#include <QWidget>

namespace {

// Built at first use, so it is ready however early setProgramEnd is called.
std::function<void()> &programEnd()
{
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

// Each step is wrapped by itself, so an exception in one does not skip the next.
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
    // An empty function brings the default back, since calling an empty one would throw.
    programEnd() = end ? std::move(end) : [] { QCoreApplication::exit(0); };
}

namespace {
bool shutdownRunning = false;
bool closingChildren = false;
}

bool Close_ChildWindows(QMdiArea &area, const QWidget *keep)
{
    // Restores the former value on every way out, the early return included.
    const QScopedValueRollback<bool> closing(closingChildren, true);
    // The list is copied into guarded pointers: a child deleted while another closes reads as null
    // and is skipped.
    const QList<QMdiSubWindow *> children = area.subWindowList(QMdiArea::CreationOrder);
    for (const QPointer<QMdiSubWindow> &child : QList<QPointer<QMdiSubWindow>>(children.begin(), children.end())) {
        if (!child || (keep && child->widget() == keep))
            continue;
        // The screen that asks is the one in front.
        area.setActiveSubWindow(child);
        if (!child->close())
            return false;
    }
    return true;
}

bool Closing_ChildWindows()
{
    return closingChildren;
}

bool Shutdown_Running()
{
    return shutdownRunning;
}

void Close_TopLevelWindows(const QWidget *keep)
{
    // Closing a window can take others with it (its own windows): each is looked at in its turn.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        if (window && window != keep && window->isVisible())
            window->close();
    }
}

void Close_Program(QWidget *origin)
{
    // Closing the windows below runs their closing handlers, which lead back here.
    bool &running = shutdownRunning;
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
            // kill() does not wait for the process to end, so it gets up to one second before the
            // object is deleted.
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
    ignoringFailure([] { Close_TopLevelWindows(); });
    // Lowered only after the windows have closed, while their handlers could still call back in.
    running = false;
    programEnd()();
}
