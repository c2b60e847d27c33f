#include "program/session/frmAbout.h"

#include "common/DialogService.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormLayout.h"
#include "program/session/modGlobal.h"
#include "program/session/modStart.h"

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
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

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QPointer<QMdiSubWindow> &openBox()
{
    static QPointer<QMdiSubWindow> box;
    return box;
}

}

QString About_VersionText()
{
    return QStringLiteral("Version ") + Program_Version();
}

QString About_Description()
{
    return QStringList{Text42, Text43, QString(), Text16, Text44, Text46, Text45, Text14}.join(QStringLiteral("\r\n"));
}

frmAbout::frmAbout(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About - ") + Program_Title());
    setFixedSize(twipsToPixels(5730), twipsToPixels(3870 - 400));
    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(windowIcon().pixmap(48, 48));
    place(picIcon, 120, 240, 720, 720);
    auto *lblTitle = new QLabel(Program_Title(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title = lblTitle->font();
    title.setPointSize(18);
    title.setBold(true);
    lblTitle->setFont(title);
    place(lblTitle, 1170, 240, 3885, 480);
    auto *lblVersion = new QLabel(About_VersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    place(lblVersion, 1170, 780, 3885, 225);
    auto *lblDescription = new QLabel(About_Description(), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblDescription, 1200, 1125, 4200, 1650);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    place(line, 120, 2760, 5400, 30);
    auto *lblDisclaimer = new QLabel(QString(), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    place(lblDisclaimer, 135, 2865, 3900, 825);
    auto *qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("&OK"), this);
    qvbOK->setToolTip(QStringLiteral("Click OK to close this dialog and return to the program."));
    place(qvbOK, 4200, 2880, 1335, 375);
    auto *qvbSysInfo = new CommandButton(QStringLiteral("qvbSysInfo"), QStringLiteral("&System Info..."), this);
    qvbSysInfo->setToolTip(QStringLiteral("Click System Information and if a system information application is "
                                          "registered it will be opened."));
    place(qvbSysInfo, 4200, 3360 - 400, 1335, 375);
    qvbSysInfo->setVisible(!SystemInfoCommand().isEmpty());
    Set_Buttons(*this, g_blnXPStyle);
    connect(qvbOK, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    connect(qvbSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

frmAbout *frmAbout::showIn(QMdiArea *area)
{
    if (!openBox()) {
        auto *box = new frmAbout;
        QMdiSubWindow *sub = area->addSubWindow(box, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        openBox() = sub;
        Center_Form(*sub);
    }
    openBox()->show();
    area->setActiveSubWindow(openBox());
    return qobject_cast<frmAbout *>(openBox()->widget());
}

QStringList frmAbout::SystemInfoCommand()
{
    const QString program = GetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                                         QStringLiteral("SystemInfoProgram"), QString()).trimmed();
    if (program.isEmpty())
        return {};
    return QProcess::splitCommand(program);
}

bool frmAbout::StartSysInfo()
{
    const QStringList command = SystemInfoCommand();
    if (!command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1)))
        return true;
    Dialogs::message(QStringLiteral("System Information Is Unavailable At This Time"), Dialogs::Buttons::Ok,
                     Dialogs::Icon::Information, QStringLiteral("Information Unavailable"), 1, this);
    return false;
}
