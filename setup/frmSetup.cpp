#include "setup/frmSetup.h"

#include "common/DialogService.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormLayout.h"
#include "setup/AccpacSignOn.h"
#include "setup/modDBSetup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString Paragraph = QStringLiteral("\r\n\n");

QString administrator()
{
    return QString::fromLatin1(AdministratorUserID);
}

// The wizard's pointer is the hourglass while Next or Back runs.
auto busyPointer()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
}

QLabel *pictureLabel(QStyle::StandardPixmap which, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(parent->style()->standardIcon(which).pixmap(size, size));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}

QString frmSetup::text(int number)
{
    switch (number) {
    case 110: return QStringLiteral("Success - New Company Added");
    case 112: return QStringLiteral("Success - Company Removed");
    case 114: return QStringLiteral("Click 'Finish' to return to Tenmora.");
    case 115: return QStringLiteral("Click 'Do Again' to start the Wizard again.");
    case 120: return QStringLiteral("Failure - Company Not Added");
    case 122: return QStringLiteral("Failure - Company Not Removed");
    case 124: return QStringLiteral("Error:");
    case 125: return QStringLiteral("Click 'Try Again' to start the wizard again.");
    case 126: return QStringLiteral("If the problem persists contact Vantrel for Technical Help.");
    case 133: return QStringLiteral("Failure - No ODBC Connections found");
    case 134: return QStringLiteral("Please ensure that an ODBC connection to your Tenmora database, ");
    case 135: return QStringLiteral(", has been configured");
    default: return QString();
    }
}

frmSetup::frmSetup(bool configured, QWidget *parent) : QDialog(parent), m_bolConfig(configured)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Tenmora - Company Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(7300), twipsToPixels(m_blnXPStyle ? 3155 : 3050));

    auto *image1 = pictureLabel(QStyle::SP_ComputerIcon, twipsToPixels(1710), this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(twipsToPixels(120), twipsToPixels(105), twipsToPixels(1710), twipsToPixels(1950));

    buildPages();

    const auto button = [this](const QString &name, const QString &caption, int left) {
        auto *b = new CommandButton(name, caption, this);
        b->setGeometry(twipsToPixels(left), twipsToPixels(2160), twipsToPixels(975), twipsToPixels(375));
        b->setAutoDefault(false);
        return b;
    };
    qvbBack = button(QStringLiteral("qvbBack"), QStringLiteral("<< Back"), 3960);
    qvbNext = button(QStringLiteral("qvbNext"), QStringLiteral("Next >>"), 5040);
    qvbExit = button(QStringLiteral("qvbExit"), QStringLiteral("Exit"), 6120);
    qvbExit->setToolTip(QStringLiteral("Exit Company Setup"));
    connect(qvbBack, &QPushButton::clicked, this, [this] { qvbBack_Click(); });
    connect(qvbNext, &QPushButton::clicked, this, [this] { qvbNext_Click(); });
    connect(qvbExit, &QPushButton::clicked, this, &QWidget::close);
    Set_Buttons(*this);

    m_slots.Load_CompanySlots();
    if (m_bolConfig) {
        m_lngState = OptionPage;
        showPage(fraSetup);
        refreshAddOption();
    } else {
        m_lngState = NewCompany;
        showPage(fraNewDB);
    }
    qvbBack->hide();
    qvbNext->setEnabled(false);
}

QFrame *frmSetup::makePage(const QString &name)
{
    auto *page = new QFrame(this);
    page->setObjectName(name);
    page->setFrameShape(QFrame::NoFrame);
    page->setGeometry(twipsToPixels(1920), 0, twipsToPixels(5175), twipsToPixels(2055));
    page->hide();
    m_pages.append(page);
    return page;
}

void frmSetup::buildPages()
{
    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    fraSetup = makePage(QStringLiteral("fraSetup"));
    auto *setupLayout = new QVBoxLayout(fraSetup);
    setupLayout->addWidget(named(new QLabel(QStringLiteral("Select a Company Setup option."), fraSetup), "lblInfo"));
    optAdd = new QRadioButton(QStringLiteral("Add a new Company"), fraSetup);
    optRemove = new QRadioButton(QStringLiteral("Remove an existing Company "), fraSetup);
    optAdd->setObjectName(QStringLiteral("optSetup0"));
    optRemove->setObjectName(QStringLiteral("optSetup1"));
    m_setupOptions = new QButtonGroup(this);
    m_setupOptions->addButton(optAdd, 0);
    m_setupOptions->addButton(optRemove, 1);
    setupLayout->addWidget(optAdd);
    setupLayout->addWidget(optRemove);
    setupLayout->addStretch();
    connect(m_setupOptions, &QButtonGroup::buttonClicked, this, [this] { qvbNext->setEnabled(true); });

    fraNewDB = makePage(QStringLiteral("fraNewDB"));
    auto *newLayout = new QGridLayout(fraNewDB);
    auto *lblNewDB = new QLabel(
        QStringLiteral("Enter the new Company and the Sage Accpac '%1' password.").arg(administrator()), fraNewDB);
    lblNewDB->setObjectName(QStringLiteral("lblNewDB"));
    lblNewDB->setWordWrap(true);
    txtNewDB = new QLineEdit(fraNewDB);
    txtNewDB->setObjectName(QStringLiteral("txtNewDB"));
    auto *lblAdmin = new QLabel(QLatin1Char(' ') + administrator(), fraNewDB);
    lblAdmin->setObjectName(QStringLiteral("lblAdmin"));
    lblAdmin->setFrameShape(QFrame::Panel);
    lblAdmin->setFrameShadow(QFrame::Sunken);
    txtNewDBPwd = new QLineEdit(fraNewDB);
    txtNewDBPwd->setObjectName(QStringLiteral("txtNewDBPwd"));
    txtNewDBPwd->setEchoMode(QLineEdit::Password);
    newLayout->addWidget(lblNewDB, 0, 0, 1, 2);
    newLayout->addWidget(new QLabel(QStringLiteral("Database ID"), fraNewDB), 1, 0);
    newLayout->addWidget(txtNewDB, 1, 1);
    newLayout->addWidget(new QLabel(QStringLiteral("User Name"), fraNewDB), 2, 0);
    newLayout->addWidget(lblAdmin, 2, 1);
    newLayout->addWidget(new QLabel(QStringLiteral("Password"), fraNewDB), 3, 0);
    newLayout->addWidget(txtNewDBPwd, 3, 1);
    new CapitalsWhenTyped(txtNewDB);
    new CapitalsWhenTyped(txtNewDBPwd);
    // Installed after the capitals, so it sees each key first.
    txtNewDBPwd->installEventFilter(this);

    fraRemove = makePage(QStringLiteral("fraRemove"));
    auto *removeLayout = new QGridLayout(fraRemove);
    lblRemove = new QLabel(fraRemove);
    lblRemove->setObjectName(QStringLiteral("lblRemove"));
    cboRemoveDB = new QComboBox(fraRemove);
    cboRemoveDB->setObjectName(QStringLiteral("cboRemoveDB"));
    removeLayout->addWidget(lblRemove, 0, 0, 1, 2);
    removeLayout->addWidget(new QLabel(QStringLiteral("Database ID"), fraRemove), 1, 0);
    removeLayout->addWidget(cboRemoveDB, 1, 1);
    removeLayout->setRowStretch(2, 1);
    connect(cboRemoveDB, &QComboBox::activated, this, [this] { qvbNext->setEnabled(true); });

    fraDWKDBSelect = makePage(QStringLiteral("fraDWKDBSelect"));
    auto *selectLayout = new QVBoxLayout(fraDWKDBSelect);
    selectLayout->addWidget(named(new QLabel(QStringLiteral("Select a Tenmora Database setup option"), fraDWKDBSelect),
                                  "lblXQInfo"));
    optXQDB = new QRadioButton(QStringLiteral("Connect manually to an existing ODBC connection"), fraDWKDBSelect);
    optXQDB->setObjectName(QStringLiteral("optXQDB"));
    optXQDB->setAutoExclusive(false);
    selectLayout->addWidget(optXQDB);
    selectLayout->addStretch();
    connect(optXQDB, &QRadioButton::clicked, this, [this] {
        optXQDB->setChecked(true);
        qvbNext->setEnabled(true);
    });

    fraSQLManual = makePage(QStringLiteral("fraSQLManual"));
    auto *manualLayout = new QVBoxLayout(fraSQLManual);
    manualLayout->addWidget(new QLabel(QStringLiteral("Select the ODBC connection to connect to."), fraSQLManual));
    cboSQLVersion = new QComboBox(fraSQLManual);
    cboSQLVersion->setObjectName(QStringLiteral("cboSQLVersion"));
    cboSQLVersion->addItems({QStringLiteral("SQL 2005 and earlier"), QStringLiteral("SQL 2008 and later")});
    manualLayout->addWidget(cboSQLVersion);
    manualLayout->addWidget(new QLabel(QStringLiteral("ODBC Connections"), fraSQLManual));
    lstODBC = new QListWidget(fraSQLManual);
    lstODBC->setObjectName(QStringLiteral("lstODBC"));
    lstODBC->setSelectionMode(QAbstractItemView::SingleSelection);
    manualLayout->addWidget(lstODBC, 1);
    connect(cboSQLVersion, &QComboBox::activated, this, [this](int index) { fillDataSources(index); });
    connect(lstODBC, &QListWidget::itemClicked, this, [this] { qvbNext->setEnabled(true); });

    const auto resultPage = [this](const QString &name, QStyle::StandardPixmap picture, QLabel *&heading,
                                   QLabel *&body, const char *headingName, const char *bodyName) {
        QFrame *page = makePage(name);
        auto *layout = new QGridLayout(page);
        layout->addWidget(pictureLabel(picture, 32, page), 0, 0, 2, 1);
        heading = new QLabel(page);
        heading->setObjectName(QString::fromLatin1(headingName));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        body = new QLabel(page);
        body->setObjectName(QString::fromLatin1(bodyName));
        body->setWordWrap(true);
        body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(heading, 0, 1);
        layout->addWidget(body, 1, 1);
        layout->setRowStretch(1, 1);
        layout->setColumnStretch(1, 1);
        return page;
    };
    fraSuccess = resultPage(QStringLiteral("fraSuccess"), QStyle::SP_DialogApplyButton, lblSuccessHeading,
                            lblSuccessBody, "lblSuccess0", "lblSuccess1");
    fraFailure = resultPage(QStringLiteral("fraFailure"), QStyle::SP_MessageBoxCritical, lblFailHeading,
                            lblFailBody, "lblFail0", "lblFail1");
}

void frmSetup::showPage(QFrame *page)
{
    for (QFrame *other : std::as_const(m_pages)) {
        if (other != page)
            other->hide();
    }
    page->show();
    page->raise();
}

void frmSetup::showFailure(const QString &heading, const QString &body)
{
    lblFailHeading->setText(heading);
    lblFailBody->setText(body);
    showPage(fraFailure);
    QApplication::beep();
}

void frmSetup::showSuccess(int heading)
{
    m_lngState = Success;
    lblSuccessHeading->setText(text(heading));
    lblSuccessBody->setText(text(114) + Paragraph + text(115));
    showPage(fraSuccess);
    qvbExit->setText(QStringLiteral("Finish"));
    qvbNext->setText(QStringLiteral("Do Again"));
    qvbNext->setEnabled(true);
    qvbBack->hide();
}

void frmSetup::refreshAddOption()
{
    optAdd->setEnabled(m_slots.companyCount() < CompanySlots::SlotCount);
}

void frmSetup::clearOptions()
{
    m_setupOptions->setExclusive(false);
    optAdd->setChecked(false);
    optRemove->setChecked(false);
    m_setupOptions->setExclusive(true);
}

void frmSetup::fillDataSources(int versionIndex)
{
    lstODBC->clear();
    for (const QString &driver : driversForVersion(versionIndex))
        List_OdbcDataSources(*lstODBC, driver);
    qvbNext->setEnabled(false);
}

bool frmSetup::Check_AccpacLogin(const QString &user, const QString &password, const QString &companyId)
{
    if (Accpac_SignOnCheck(user.trimmed(), password.trimmed(), companyId.trimmed())) {
        g_strCompanyID = companyId.trimmed();
        return true;
    }
    m_strFailure = QStringLiteral("The Sage Accpac Login information is incorrect. "
                                  "Please check your Company ID and Sage Accpac '%1' password.")
                       .arg(administrator());
    return false;
}

void frmSetup::Load_DBCombo(QComboBox &list)
{
    list.clear();
    for (const CompanySlots::Company &company : m_slots.companies())
        list.addItem(company.companyId, company.slot);
}

void frmSetup::qvbNext_Click()
{
    if (!qvbNext->isEnabled())
        return;
    const auto pointer = busyPointer();
    switch (m_lngState) {
    case OptionPage:
        if (optAdd->isChecked()) {
            m_lngState = NewCompany;
            showPage(fraNewDB);
        } else if (optRemove->isChecked()) {
            m_lngState = RemovePage;
            Load_DBCombo(*cboRemoveDB);
            cboRemoveDB->setCurrentIndex(-1);
            lblRemove->setText(QStringLiteral("Select the Company to remove."));
            showPage(fraRemove);
        } else {
            return;
        }
        qvbBack->show();
        qvbBack->setEnabled(true);
        qvbNext->setEnabled(false);
        break;
    case NewCompany:
        if (Check_AccpacLogin(administrator(), txtNewDBPwd->text(), txtNewDB->text())) {
            m_lngState = DatabaseOption;
            showPage(fraDWKDBSelect);
            qvbNext->setEnabled(false);
            qvbBack->show();
        } else {
            m_lngState = Failure;
            showFailure(text(120), text(124) + QLatin1Char(' ') + m_strFailure + Paragraph + text(125));
            qvbBack->setText(QStringLiteral("Try Again"));
            qvbBack->show();
            if (qvbBack->isEnabled())
                qvbBack->setFocus();
            qvbNext->setEnabled(false);
        }
        break;
    case RemovePage: {
        const int slot = cboRemoveDB->currentIndex() < 0 ? 0 : cboRemoveDB->currentData().toInt();
        if (m_slots.Remove_Database(slot)) {
            showSuccess(112);
        } else {
            // The removal's own reason; a sign-on failure of earlier does not belong here.
            m_lngState = Failure;
            showFailure(text(122), text(124) + QLatin1Char(' ') + m_slots.error() + Paragraph + text(125)
                                       + Paragraph + text(126));
            qvbNext->setEnabled(false);
            qvbBack->setText(QStringLiteral("Try Again"));
        }
        break;
    }
    case DatabaseOption:
        m_lngState = DataSource;
        cboSQLVersion->setCurrentIndex(0);
        fillDataSources(0);
        if (lstODBC->count() == 0) {
            showFailure(text(133), text(134) + g_strCompanyID + text(135) + Paragraph + text(125) + Paragraph
                                       + text(126));
        } else {
            showPage(fraSQLManual);
        }
        qvbNext->setEnabled(false);
        break;
    case DataSource: {
        const QListWidgetItem *chosen = lstODBC->currentItem();
        if (!chosen)
            return;
        const QString dataSource = chosen->text();
        QStringList stillThere;
        for (const QString &driver : driversForVersion(cboSQLVersion->currentIndex()))
            stillThere += odbcDataSourceNames(driver);
        QString failure;
        if (!stillThere.contains(dataSource))
            failure = QStringLiteral("The ODBC connection '%1' no longer exists.").arg(dataSource);
        else if (m_slots.Register_CompanyKeys(txtNewDB->text(), dataSource))
            m_bolConfig = true;
        else
            failure = m_slots.error();
        if (failure.isEmpty()) {
            showSuccess(110);
        } else {
            m_lngState = Failure;
            showFailure(text(120), text(124) + QLatin1Char(' ') + failure + Paragraph + text(125) + Paragraph
                                       + text(126));
            qvbNext->setEnabled(false);
            qvbBack->setText(QStringLiteral("Try Again"));
            qvbBack->show();
        }
        break;
    }
    case Success:
        StartOver();
        break;
    default:
        break;
    }
}

void frmSetup::qvbBack_Click()
{
    if (!qvbBack->isEnabled() || qvbBack->isHidden())
        return;
    const auto pointer = busyPointer();
    switch (m_lngState) {
    case NewCompany:
    case RemovePage:
        if (m_lngState == NewCompany) {
            txtNewDB->clear();
            txtNewDBPwd->clear();
        } else {
            cboRemoveDB->setCurrentIndex(-1);
        }
        m_lngState = OptionPage;
        showPage(fraSetup);
        qvbBack->setEnabled(false);
        break;
    case Failure:
        StartOver();
        m_lngState = OptionPage;
        showPage(fraSetup);
        qvbBack->setEnabled(false);
        break;
    case DatabaseOption:
        optXQDB->setChecked(false);
        if (!m_bolConfig)
            qvbBack->hide();
        m_lngState = NewCompany;
        showPage(fraNewDB);
        qvbBack->setEnabled(true);
        break;
    case DataSource:
        lstODBC->clear();
        m_lngState = DatabaseOption;
        showPage(fraDWKDBSelect);
        qvbBack->setEnabled(true);
        break;
    default:
        return;
    }
    qvbNext->setEnabled(true);
}

void frmSetup::StartOver()
{
    m_lngState = OptionPage;
    clearOptions();
    qvbExit->setText(QStringLiteral("Exit"));
    qvbNext->setText(QStringLiteral("Next >>"));
    qvbBack->setText(QStringLiteral("<< Back"));
    qvbNext->setEnabled(false);
    qvbBack->hide();
    showPage(fraSetup);
    txtNewDB->clear();
    txtNewDBPwd->clear();
    optXQDB->setChecked(false);
    refreshAddOption();
    if (qvbExit->isEnabled())
        qvbExit->setFocus();
}

bool frmSetup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtNewDBPwd && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (qvbNext->isEnabled())
                qvbNext_Click();
            return true;
        }
        // Any typed key counts, Backspace included, so Next may go with an empty password.
        if (!key->text().isEmpty())
            qvbNext->setEnabled(true);
    }
    return QDialog::eventFilter(watched, event);
}

void frmSetup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QWidget *first = m_bolConfig ? static_cast<QWidget *>(qvbExit) : txtNewDB;
    if (first->isEnabled())
        first->setFocus();
}

void frmSetup::closeEvent(QCloseEvent *event)
{
    if (m_lngState != Success && !m_exitConfirmed) {
        const Dialogs::Answer answer =
            Dialogs::message(QStringLiteral("Are you sure that you want to exit the Company Setup?"),
                             Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                             QStringLiteral("Exit Company Setup"), 2, this);
        if (answer != Dialogs::Answer::Yes) {
            event->ignore();
            return;
        }
    }
    m_exitConfirmed = true;
    QDialog::closeEvent(event);
}

void frmSetup::reject()
{
    // Escape goes the way of the close box, question included.
    if (!m_exitConfirmed && isVisible()) {
        close();
        return;
    }
    QDialog::reject();
}
