#pragma once

#include <QStringList>
#include <QWidget>

class QMdiArea;

// The About box: title, version, description, the maker's lines and the system-information button.
class frmAbout : public QWidget
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Shows the one About box in the main window's area, loading it when closed.
    static frmAbout *showIn(QMdiArea *area);

    // The system-information program and its arguments from the machine settings; empty
    // when none is configured, and then the button is hidden.
    static QStringList SystemInfoCommand();
    // Starts it; false (after the "Information Unavailable" box) when it cannot start.
    bool StartSysInfo();
};

// "Version <major>.<minor>.<revision>".
QString About_VersionText();
// The description lines, joined by line breaks.
QString About_Description();
