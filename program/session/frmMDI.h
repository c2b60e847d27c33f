#pragma once

#include "platform/ui/FormKit.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The main window: every business screen opens inside it; menus, toolbar and status bar.
class frmMDI : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMDI(QWidget *parent = nullptr);

    // The load step, in order; the sign-on window runs it before showing the window.
    void MDIForm_Load();

    QMdiArea *mdiArea() const { return m_area; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(const QString &name) const { return m_menus.value(name); }
    QLabel *panel(int number) const { return m_panels.value(number - 1); }
    QToolBar *toolbar() const { return tlbMDI; }

    // Pictures screens put into grid cells (1-6), tree views (1-7) and the toolbar (1-13).
    QList<QIcon> imlGridPic;
    QList<QIcon> imlTreeView;
    QList<QIcon> imlMDI;

    // Shows a screen as a child window: fixed-content screens at their natural size, centred;
    // growing ones resizable. The record and list screens pass followsOpenMaximized, and open
    // maximised while "Open Forms Maximized" is checked.
    QMdiSubWindow *showChild(QWidget *form, FormKit::ChildSize size, bool followsOpenMaximized = false);

    // Applies the user level to the menus from a clean state and writes status panel 2.
    void Set_Security();
    // The tenant and applicant screens allow or grey the commands that need their record.
    void setRecordCommandEnabled(const QString &name, bool enabled);
    // Runs a command by its name, as its menu item or toolbar button does.
    void runCommand(const QString &name);
    void tlbMDI_ButtonClick(const QString &key);
    // The status panel 1 text for the pointer at x over the toolbar.
    void tlbMDI_MouseMove(int x);

    // The steps of the last load, for the record.
    const QStringList &loadSteps() const { return m_loadSteps; }

    // Handlers of the commands that work without a screen of their own.
    void mnuFileOffers_Click();
    void mnuFileImputed_Click();
    void mnufinderReset_Click();
    void mnuFileLogin_Click();
    void mnuFilePassword_Click();
    void mnuFileMax_Click();
    void mnuFileExit_Click();
    void mnuUnitOptional_Click();
    void mnuPropertyOptional_Click();
    // The Property and Units screens.
    void mnuProperties_Click();
    void mnuAddProperty_Click();
    void mnuFindProperty_Click();
    void mnuUnits_Click();
    void mnuFindUnit_Click();
    // The Applicant screen.
    void mnuApplicants_Click();
    void mnuAddApplicant_Click();
    void mnuFindApplicant_Click();
    void mnuDeleteApplicant_Click();
    void mnuRemoveOffer_Click();
    // The tenant screen.
    void mnuTenants_Click();
    void mnuFindTenant_Click();
    void mnuExportTenant_Click();
    void mnuRecalculateRent_Click();
    void mnuMoveTenant_Click();
    void mnuPreviousCoTenants_Click();
    void mnuPreviousDependants_Click();
    // The rent-run screen, the charge screen and the payment screen.
    void mnuFileRents_Click();
    void mnuFileChargeNew_Click();
    void mnufileCreditNew_Click();
    void mnuFilePaymentNew_Click();
    void mnuFilePrepayNew_Click();
    void mnuExportSub_Click();
    // The transaction lists (a new one each time) and the arrears list.
    void mnuFileChargeView_Click();
    void mnuFileCreditView_Click();
    void mnuFilePaymentView_Click();
    void mnuFilePrepayView_Click();
    void mnuFileArrears_Click();
    void mnuReportSub_Click();
    void mnuConfig_Click();
    void mnuOptions_Click();
    void mnuWindowSub_Click();
    void mnuHelpSub_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildImageLists();
    void applyCommandState();
    bool commandAvailable(const QString &name) const;
    void openPasswordWindow(int type);
    void openReadMe();

    QMdiArea *m_area;
    QToolBar *tlbMDI = nullptr;
    QList<QLabel *> m_panels;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, bool> m_recordAllows;
    QStringList m_loadSteps;
    QString m_running;          // the command whose handler runs now
    bool m_exportDocumentsShown = true;
    bool m_readMeBroken = false;
};

// The main window of this run, if one is open.
frmMDI *MainWindow();
