#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QTextBrowser;
class QToolButton;

// The program's own help window, for desktops without a web browser: the help and Read-Me
// pages with Back, Forward and Home, following the pages' links.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows a page; the first page shown is Home.
    void showPage(const QUrl &page);
    QTextBrowser *browser() const { return m_browser; }

    // The one help window of the run, made on first use.
    static HelpWindow *instance(QWidget *parent);

private:
    void followLink(const QUrl &link);

    QTextBrowser *m_browser;
    QToolButton *m_back;
    QToolButton *m_forward;
    QToolButton *m_home;
};

namespace HelpPages {

// Opens a page in the desktop's web browser; false when there is none or it would not start.
using BrowserOpener = std::function<bool(const QUrl &)>;
// Tests put their own in place; an empty one restores the desktop's.
void setBrowserOpener(BrowserOpener opener);
bool openInBrowser(const QUrl &page);

enum class Shown { Browser, HelpWindow, Missing };
// A help page of the program folder: in the desktop's browser where there is one, otherwise
// in the program's help window. Missing when the file is not there.
Shown open(const QString &file, QWidget *parent);

}
