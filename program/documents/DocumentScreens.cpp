/*
 * Gives the document screens one shared layer over the program's globals (connection, session,
 * login, defaults, report) and its main window. A change to a saved document runs through
 * changeUnexported with a ledger built from the session, and its outcome is turned into a box and
 * a bool here. Screens are found by walking the main window's MDI subwindows, so
 * activateOpenScreen has to be asked before showNewScreen, or a second window of the class would
 * open. Where the connection or the main window is absent, the helpers that need it return false,
 * zero or null, or do nothing.
 */
#include "program/documents/DocumentScreens.h"

#include "program/documents/DocumentDeletion.h"

#include "common/Messengers.h"

#include "finder/own-data/VUVorevu.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"

#include <QCalendarWidget>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidgetItem>

namespace documents {

DocumentLedger documentLedger(accounting::xapiSession *session, const QString &login)
{
    DocumentLedger ledger;
    ledger.session = session;
    ledger.options = ledgerexport::ExportOptions::fromDefaults(g_rsDefaults);
    ledger.login = login;
    return ledger;
}

bool updateSavedDocument(ledgerexport::ExportKind kind, qint32 id, const QString &location,
                         const std::function<bool()> &update, const std::function<void()> &updateFailed)
{
    if (!g_cnnDatabase)
        return false;
    QString held;
    const UnexportedChange changed =
        changeUnexported(*g_cnnDatabase, documentLedger(g_objSession.get(), g_strLogin), kind, id, update, held);
    // Split off because only a failed write can have the caller's own message; changeWritten turns
    // the other outcomes, success included, into the result, with what changeUnexported left in
    // held.
    if (changed == UnexportedChange::WriteFailed) {
        if (updateFailed)
            updateFailed();
        else
            ErrorADO(*g_cnnDatabase, location);
        return false;
    }
    return changeWritten(changed, held, *g_cnnDatabase, location);
}

int companyDateFormat()
{
    return g_rsDefaults.isEmpty() ? 0 : g_rsDefaults[QStringLiteral("G_DateFormat")].toInt();
}

QVariant companyDefault(const char *name)
{
    return g_rsDefaults.isEmpty() ? QVariant() : g_rsDefaults[QString::fromLatin1(name)].value();
}

Report &reportLibrary()
{
    if (!g_objReport)
        g_objReport = std::make_unique<Report>();
    return *g_objReport;
}

QIcon gridPictureIcon(bool set)
{
    // Set takes picture 0 and unset picture 1, so a list of one picture still serves the set state
    // and leaves the other with a null icon.
    const int index = set ? 0 : 1;
    if (frmMDI *main = MainWindow(); main && index < main->imlGridPic.size())
        return main->imlGridPic.at(index);
    return {};
}

QTableWidgetItem *gridPicture(bool set)
{
    // The item has no owner until a table takes it by setItem. Its flags leave out editing, so the
    // user can select the cell but not change it.
    auto *item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setIcon(gridPictureIcon(set));
    item->setData(Qt::UserRole, set);
    return item;
}

void markRequired(QLabel *label, bool missing)
{
    label->setStyleSheet(missing ? QStringLiteral("color: red;") : QString());
    label->setProperty("required", missing);
}

void openCalendar(QCalendarWidget *calendar, QWidget *dateBox, const QDate &date)
{
    calendar->setSelectedDate(date.isValid() && date.year() >= 1753 ? date : QDate::currentDate());
    calendar->adjustSize();
    // The box's lower left corner is mapped to screen coordinates, which suits a calendar that is
    // a window of its own.
    calendar->move(dateBox->mapToGlobal(QPoint(0, dateBox->height())));
    calendar->show();
    calendar->raise();
    calendar->setFocus();
}

std::pair<qint32, qint32> findPaymentTenant(bool showPast)
{
    if (!g_cnnDatabase)
        return {0, 0};
    VUVorevu finder;
    finder.Find_Tenant(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle, eFindTenantPayment, showPast);
    return {finder.ResultID(), finder.ResultID2()};
}

QWidget *activateOpenScreen(const QMetaObject &screenClass)
{
    frmMDI *main = MainWindow();
    if (!main)
        return nullptr;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList()) {
        // Metaobjects are compared by address, so a screen of a derived class does not match.
        if (sub->widget() && sub->widget()->metaObject() == &screenClass) {
            main->mdiArea()->setActiveSubWindow(sub);
            return sub->widget();
        }
    }
    return nullptr;
}

void tellTenantScreen(const QObject *opener, qint32 refreshCode)
{
    frmMDI *main = MainWindow();
    if (!main)
        return;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList()) {
        QWidget *screen = sub->widget();
        if (screen && screen != opener && screen->objectName() == QLatin1String("frmTenant"))
            screen->setProperty("m_enmFromForm", refreshCode);
    }
}

bool mainWindowOpen()
{
    return MainWindow() != nullptr;
}

bool showNewScreen(QWidget *screen, FormKit::ChildSize size)
{
    frmMDI *main = MainWindow();
    if (!main) {
        // The screen is this function's to dispose of: after false the caller's pointer is dead,
        // which is why showOneScreen then returns null.
        delete screen;
        return false;
    }
    main->showChild(screen, size);
    return true;
}

}
