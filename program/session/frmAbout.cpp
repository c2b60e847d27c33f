/*
 * Builds a modal box with the program's title, version and fixed description text, and a button
 * that starts an external system-information program. showOver creates the box and blocks until
 * the user closes it. The constructor lays out the widgets and asks SystemInfoCommand, which reads
 * a machine setting, whether the button should show at all. A click goes to StartSysInfo, which
 * reads the same setting again, launches the program and reports a failure in a message box.
 */
#include "program/session/frmAbout.h"

#include "common/DialogService.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "program/session/modGlobal.h"
#include "program/session/modStart.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QProcess>

namespace {

// The program's numbered texts the box shows.
const QString Text42 = QStringLiteral("Tenmora software with");
const QString Text43 = QStringLiteral("exporting of financial information to Accounting.");
const QString Text16 = QStringLiteral("Tenmora is made and supported by Vantrel.");
const QString Text44 = QStringLiteral("Copyright (c) Vantrel. All rights reserved.");
const QString Text46 = QStringLiteral("Support: support@vantrel.com");
const QString Text45 = QStringLiteral("Web: https://www.vantrel.com/");
const QString Text14 = QStringLiteral("Please quote the version number when you call.");

}

QString About_VersionText()
{
    return QStringLiteral("Version ") + Program_Version();
}

// The order in this list, not that of the constants above, decides what the label shows. The empty
// entry after Text43 becomes a blank line between the two paragraphs.
QString About_Description()
{
    return QStringList{Text42, Text43, QString(), Text16, Text44, Text46, Text45, Text14}.join(QStringLiteral("\r\n"));
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About - ") + Program_Title());
    FormKit::setProgramIcon(*this);
    // The widgets are children of the dialog, so Qt deletes them with it and these local pointers
    // need no clean-up.
    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(Icons::program().pixmap(48, 48));
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto *lblTitle = new QLabel(Program_Title(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title = FormKit::scaledFont(lblTitle->font(), 2);
    title.setBold(true);
    lblTitle->setFont(title);
    auto *lblVersion = new QLabel(About_VersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto *lblDescription = new QLabel(About_Description(), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *lblDisclaimer = new QLabel(QString(), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    auto *qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("&OK"), this);
    qvbOK->setToolTip(QStringLiteral("Click OK to close this dialog and return to the program."));
    auto *qvbSysInfo = new CommandButton(QStringLiteral("qvbSysInfo"), QStringLiteral("&System Info..."), this);
    qvbSysInfo->setToolTip(QStringLiteral("Click System Information and if a system information application is "
                                          "registered it will be opened."));
    // The setting is read once here for the visibility, so a change made while the box is open
    // does not show or hide the button.
    qvbSysInfo->setVisible(!SystemInfoCommand().isEmpty());

    auto *texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    // The gaps follow the font instead of being fixed pixels: a line height of 16 gives a gap of 8
    // here.
    texts->addSpacing(lblVersion->fontMetrics().height() / 2);
    texts->addWidget(lblDescription);
    auto *top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addSpacing(picIcon->fontMetrics().averageCharWidth() * 2);
    top->addLayout(texts, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(qvbOK);
    buttons->addWidget(qvbSysInfo);
    buttons->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(bottom);
    Set_Buttons(*this, g_blnXPStyle);
    FormKit::closeOnEscape(*this);
    connect(qvbOK, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    connect(qvbSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

void frmAbout::showOver(QWidget *owner)
{
    // The box lives on the stack: exec() returns only after it is closed, and it is then
    // destroyed. The flags replace the whole default set, so they are set before the box is shown.
    frmAbout box(owner);
    box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FormKit::fixContentSize(box);
    box.exec();
}

QStringList frmAbout::SystemInfoCommand()
{
    const QString program = GetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                                         QStringLiteral("SystemInfoProgram"), QString()).trimmed();
    // The value was trimmed above, so a setting of nothing but spaces counts as not configured.
    if (program.isEmpty())
        return {};
    // Splits at spaces but keeps quoted parts together: "C:\My Tools\info.exe" /all, with the path
    // in quotes, gives two entries, the path without its quotes and /all.
    return QProcess::splitCommand(program);
}

bool frmAbout::StartSysInfo()
{
    const QStringList command = SystemInfoCommand();
    // The empty test must come first, because first() needs at least one entry. The program is
    // started detached, so it goes on running after this box or the whole program has closed.
    if (!command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1)))
        return true;
    Dialogs::message(QStringLiteral("System Information Is Unavailable At This Time"), Dialogs::Buttons::Ok,
                     Dialogs::Icon::Information, QStringLiteral("Information Unavailable"), 1, this);
    return false;
}
