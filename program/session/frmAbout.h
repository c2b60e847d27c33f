#pragma once

#include <QDialog>
#include <QStringList>

// The About box: title, version, description, the maker's lines and the system-information button.
// A modal box over the main window, loaded afresh each time: it never stays behind in the workspace.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Shows the box centred over the owner until the user closes it.
    static void showOver(QWidget *owner);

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
