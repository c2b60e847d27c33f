/*
 * Shows help pages in a web browser or, failing that, in a window of the program. HelpPages::open
 * checks that the file exists, tries the browser opener and falls back to the shared HelpWindow.
 * That window loads local pages itself and hands other links to the same opener. The opener is a
 * replaceable function kept in currentOpener, so a replacement affects both routes.
 */
#include "program/session/HelpWindow.h"

#include "common/DialogService.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FrontWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A browser counts as installed when the desktop names one for web pages.
bool desktopHasBrowser()
{
    // A BROWSER setting is enough by itself and saves starting a process.
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Both tools are required: xdg-mime names the default program for web pages and xdg-open
    // starts it.
    if (opener.isEmpty() || mime.isEmpty())
        return false;
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    // The caller is blocked while the query runs, so the wait is limited to 3 seconds; a query
    // that takes longer counts as no browser.
    if (!query.waitForFinished(3000))
        return false;
    // xdg-mime prints the default program's entry, so blank output means that none is set.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

bool desktopOpener(const QUrl &page)
{
    return desktopHasBrowser() && QDesktopServices::openUrl(page);
}

HelpPages::BrowserOpener &currentOpener()
{
    // Made on first use and returned by reference, which lets setBrowserOpener replace it by
    // assignment.
    static HelpPages::BrowserOpener opener = desktopOpener;
    return opener;
}

QToolButton *navigationButton(const QString &name, const QString &icon, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(Icons::themed(icon));
    button->setText(caption);
    // The leading ampersand marks the shortcut key on a button but would show up in a tooltip, so
    // "&Back" becomes "Back".
    button->setToolTip(caption.mid(caption.startsWith(QLatin1Char('&')) ? 1 : 0));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Tenmora Help"));
    FormKit::setProgramIcon(*this);
    m_back = navigationButton(QStringLiteral("tlbBack"), QStringLiteral("go-previous"), QStringLiteral("&Back"), this);
    m_forward = navigationButton(QStringLiteral("tlbForward"), QStringLiteral("go-next"), QStringLiteral("&Forward"), this);
    m_home = navigationButton(QStringLiteral("tlbHome"), QStringLiteral("go-home"), QStringLiteral("&Home"), this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtPage"));
    // Links within the pages are followed here; others go to a browser when there is one.
    m_browser->setOpenLinks(false);
    FormKit::setMinimumChars(m_browser, 60);
    m_browser->setMinimumHeight(m_browser->fontMetrics().height() * 20);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(FormKit::buttonRow({m_back, m_forward, m_home}, FormKit::Align::Left));
    layout->addWidget(m_browser, 1);
    // There is no history yet; the browser's availability signals connected below switch these two
    // buttons on and off.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_home, &QToolButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    // The window title follows the page, with the general title for pages that have none.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tenmora Help") : title);
    });
    FormKit::closeOnEscape(*this);
    resize(sizeHint().expandedTo(QSize(m_browser->minimumWidth() + 40, m_browser->minimumHeight() + 60)));
}

void HelpWindow::showPage(const QUrl &page)
{
    m_browser->setSource(page);
}

void HelpWindow::followLink(const QUrl &link)
{
    // Links are resolved against the current page: from /help/a.html, "b.html" becomes
    // /help/b.html, and "#top" stays on a.html.
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile() || target.isRelative()) {
        // Checked before loading, so a missing page gives a message and the current page stays in
        // view. The local file name leaves out any "#" part, so "b.html#top" tests for b.html.
        if (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile())) {
            Dialogs::message(QStringLiteral("The page ") + QFileInfo(target.toLocalFile()).fileName()
                                 + QStringLiteral(" is not among the help pages on this computer."),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Information, windowTitle(), 1, this);
            return;
        }
        m_browser->setSource(target);
        return;
    }
    if (!HelpPages::openInBrowser(target))
        Dialogs::message(QStringLiteral("No web browser is set up on this computer, so this link cannot be opened "
                                        "here.\r\nIts address is ")
                             + target.toString() + QLatin1Char('.'),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Information, windowTitle(), 1, this);
}

HelpWindow *HelpWindow::instance(QWidget *parent)
{
    // The guarded pointer turns null when the window is destroyed, for example with its parent,
    // and the next call makes a new one. While a window exists, the parent passed in is ignored.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(parent);
    return window;
}

namespace HelpPages {

void setBrowserOpener(BrowserOpener opener)
{
    // Calling an empty std::function throws, so an empty opener is replaced by the desktop's and
    // openInBrowser can call without a test.
    currentOpener() = opener ? std::move(opener) : BrowserOpener(desktopOpener);
}

bool openInBrowser(const QUrl &page)
{
    return currentOpener()(page);
}

Shown open(const QString &file, QWidget *parent)
{
    if (!QFileInfo::exists(file))
        return Shown::Missing;
    // The path is made absolute first, because a relative one would not give a complete file
    // address.
    const QUrl page = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (openInBrowser(page))
        return Shown::Browser;
    HelpWindow *window = HelpWindow::instance(parent);
    // The page is loaded before the window comes to the front, so a window reused from an earlier
    // call does not appear with its old page.
    window->showPage(page);
    FormKit::showInFront(*window);
    return Shown::HelpWindow;
}

}
