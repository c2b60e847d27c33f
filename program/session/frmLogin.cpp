/*
 * Shows the sign-on window, connects to the chosen company's database and, once the user is
 * accepted, opens the main window and closes itself. Form_Load must follow construction: it fills
 * the company list and tries to select the remembered one. Selecting an entry runs
 * cboDatabase_Click, which opens the connection and sets m_firstUse. qvbOK_Click copies the fields
 * into a LoginForm, passes it to the first-use or the normal check according to that flag, and
 * acts on the outcome. g_blnQuietUnload tells closeEvent whether closing also runs Close_Program.
 */
#include "program/session/frmLogin.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FieldLength.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"
#include "program/session/LibraryCalls.h"
#include "program/session/frmMDI.h"
#include "program/session/modConnection.h"
#include "program/session/modGlobal.h"
#include "program/session/modShutdown.h"
#include "program/session/modStart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The group of the user settings read here: APchange, APcompany and User.
const QString Section = QStringLiteral("ConnectInfo");

// The accounting package's administrator, whom first use signs on as.
QString administratorId()
{
    return GetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                        QStringLiteral("AccountingAdministrator"), QStringLiteral("ADMIN"));
}

// Everything is drawn in fractions of the height, so the picture scales as a whole. At a height of
// 80 the roof runs from (16,40) over (48,10) to (96,40), and the title starts at x = 106 in
// letters of 26 pixels.
QPixmap logo(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xa9, 0x00));
    // A roof over the name: the homes the program looks after.
    const int h = size.height();
    QPolygon roof;
    roof << QPoint(h / 5, h / 2) << QPoint(h / 2 + h / 10, h / 8) << QPoint(h + h / 5, h / 2);
    painter.drawPolygon(roof);
    painter.drawRect(h / 3, h / 2, h * 2 / 3 - h / 20, h * 2 / 5);
    QFont font = painter.font();
    font.setPixelSize(h / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(h + h / 3, 0, size.width() - h, h), Qt::AlignVCenter | Qt::AlignLeft, Program_Title());
    return pixmap;
}

}

// Reads the keys Database1 to Database5. APDB and DSN carry the slot number in their value names
// too, as in APDB1, but Number does not. Unused slots are returned as well; Load_DatabaseInfo
// drops those without a name.
QList<DatabaseEntry> Read_DatabaseSlots()
{
    QList<DatabaseEntry> slots;
    for (int n = 1; n <= 5; ++n) {
        const QString key = QString::fromLatin1(MachineRegistry::ProgramKey) + QStringLiteral("\\Database") + QString::number(n);
        DatabaseEntry entry;
        entry.APDB = GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("APDB") + QString::number(n), QString());
        entry.DSN = GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("DSN") + QString::number(n), QString());
        bool ok = false;
        entry.Number = GetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Number"), QStringLiteral("0")).trimmed().toInt(&ok);
        // A missing number reads as 0 and passes; only text that is not a number throws. The
        // exception gives up the whole list, so a caller never gets part of it.
        if (!ok)
            throw std::runtime_error("The number of company slot " + std::to_string(n) + " is not a number.");
        slots << entry;
    }
    return slots;
}

frmLogin::frmLogin(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    // close() also deletes the window, so it must be created with new, and no pointer to it may be
    // used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    FormKit::setProgramIcon(*this);

    m_menuBar = new QMenuBar(this);
    QMenu *file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *setup = file->addAction(QStringLiteral("Company Setup"));
    setup->setObjectName(QStringLiteral("mnuFileSub0"));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSub1"));
    QAction *exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuFileSub2"));
    exit->setIcon(Icons::themed(QStringLiteral("application-exit")));
    setup->setEnabled(LibraryCalls::Setup_Ready());
    // The indexes match the object names: 0 is the setup, 1 the separator and 2 the exit.
    connect(setup, &QAction::triggered, this, [this] { mnuFileSub_Click(0); });
    connect(exit, &QAction::triggered, this, [this] { mnuFileSub_Click(2); });

    auto *picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    // The picture grows with the font, keeping the proportions of the designed one.
    const int logoHeight = fontMetrics().height() * 5;
    // Multiplying before dividing keeps the proportion in whole numbers: a height of 80 gives 80 *
    // 4215 / 1335 = 252, while dividing first would give 240.
    picLogo->setPixmap(logo(QSize(logoHeight * 4215 / 1335, logoHeight)));
    auto *lblProgram = new QLabel(Program_Title(), this);
    lblProgram->setObjectName(QStringLiteral("lblProgram"));
    QFont big = FormKit::scaledFont(lblProgram->font(), 2);
    big.setBold(true);
    lblProgram->setFont(big);
    auto *lblVersion = new QLabel(QStringLiteral("Version  ") + Program_Version(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(FormKit::scaledFont(lblVersion->font(), 1.5));

    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    FieldLength::storedIn(txtUser, QStringLiteral("Users"), QStringLiteral("UserName"));
    cboDatabase = new QComboBox(this);
    cboDatabase->setObjectName(QStringLiteral("cboDatabase"));
    cboDatabase->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblAccpac = new QLabel(this);
    lblAccpac->setObjectName(QStringLiteral("lblAccpac"));
    lblAccpac->setFrameShape(QFrame::Box);
    lblAccpac->hide();
    eqeLogin = new EditBox(QStringLiteral("eqeLogin"), this);
    eqeLogin->setEditType(EditBox::EditType::Code);
    // The login and password are the accounting user's: the boxes take what its sign-on takes.
    eqeLogin->setMaxLength(accounting::UserIdLength);
    eqePassword = new EditBox(QStringLiteral("eqePassword"), this);
    eqePassword->setEchoMode(QLineEdit::Password);
    eqePassword->setMaxLength(accounting::PasswordLength);
    for (QWidget *field : {static_cast<QWidget *>(txtUser), static_cast<QWidget *>(cboDatabase),
                           static_cast<QWidget *>(lblAccpac), static_cast<QWidget *>(eqeLogin),
                           static_cast<QWidget *>(eqePassword)})
        FormKit::setMinimumChars(field, 18);
    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbExit = new CommandButton(QStringLiteral("qvbExit"), QStringLiteral("E&xit"), this);
    LeaveCheck::markWayOut(qvbExit);

    m_fields = FormKit::newForm();
    lblUser = FormKit::addRow(*m_fields, QStringLiteral("User Name"), txtUser);
    // The list and the label share one row. Form_Load shows the label in place of the list when
    // the company may not be changed.
    lblDatabase = FormKit::addRow(*m_fields, QStringLiteral("Accounting"), {cboDatabase, lblAccpac});
    lblLogin = FormKit::addRow(*m_fields, QStringLiteral("Login"), eqeLogin);
    lblPassword = FormKit::addRow(*m_fields, QStringLiteral("Password"), eqePassword);
    auto *right = new QVBoxLayout;
    right->addLayout(m_fields);
    right->addStretch(1);
    right->addLayout(FormKit::buttonRow({qvbOK, qvbExit}));
    auto *left = new QVBoxLayout;
    left->addWidget(picLogo);
    left->addWidget(lblProgram);
    left->addWidget(lblVersion);
    left->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addSpacing(fontMetrics().averageCharWidth() * 3);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->addLayout(body);
    setTabOrder(txtUser, cboDatabase);
    setTabOrder(cboDatabase, eqeLogin);
    setTabOrder(eqeLogin, eqePassword);
    setTabOrder(eqePassword, qvbOK);
    setTabOrder(qvbOK, qvbExit);
    applyLayout(true);
    FormKit::fixContentSize(*this);

    // Filling the list changes the current index as well. Without the m_loading test,
    // Load_DatabaseInfo would open a connection for the first entry it adds.
    connect(cboDatabase, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            cboDatabase_Click();
    });
    connect(eqeLogin, &QLineEdit::textChanged, this, &frmLogin::Enable_OK);
    // textChanged also fires when the code sets the text, so this handler only ever disables OK.
    // Enabling it from this field is left to textEdited, which fires only for the user's typing.
    connect(eqePassword, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed().isEmpty())
            qvbOK->setEnabled(false);
    });
    connect(eqePassword, &QLineEdit::textEdited, this, &frmLogin::Enable_OK);
    eqePassword->installEventFilter(this);
    connect(qvbOK, &QPushButton::clicked, this, &frmLogin::qvbOK_Click);
    connect(qvbExit, &QPushButton::clicked, this, &QWidget::close);
    // Escape leaves the sign-on as Exit does, once no list of it is open.
    FormKit::closeOnEscape(*this);
}

frmLogin::~frmLogin() = default;

// The user-name row belongs to first use only; the rows below close up without it.
void frmLogin::applyLayout(bool firstUse)
{
    // Hiding the row hides its label with it. The window has a fixed size, so that must be worked
    // out again afterwards.
    m_fields->setRowVisible(txtUser, firstUse);
    FormKit::fixContentSize(*this);
}

void frmLogin::setLoginFieldsEnabled(bool enabled)
{
    for (QWidget *widget : {static_cast<QWidget *>(lblLogin), static_cast<QWidget *>(eqeLogin),
                            static_cast<QWidget *>(lblPassword), static_cast<QWidget *>(eqePassword)})
        widget->setEnabled(enabled);
}

void frmLogin::Form_Load()
{
    setWindowTitle(Program_Title() + QStringLiteral(" - Login"));
    Set_Buttons(*this, g_blnXPStyle);
    // The setting works in reverse: true locks the company, while false, missing or unreadable
    // lets the user change it.
    m_companyChange = !Setting_Bool(UserSettings::value(Section, QStringLiteral("APchange"), QStringLiteral("0"))).value_or(false);
    if (!m_companyChange) {
        cboDatabase->hide();
        lblAccpac->show();
    }
    Load_DatabaseInfo();

    bool preselected = false;
    // Load_DatabaseInfo left nothing selected, so each step here is a real change of index and
    // runs cboDatabase_Click. Every company up to and including the remembered one is therefore
    // connected to in turn: if it is third, the first two are opened before it.
    for (int i = 0; i < cboDatabase->count(); ++i) {
        cboDatabase->setCurrentIndex(i);
        // A failed connection clears the choice: its text is then empty.
        const QString text = cboDatabase->currentIndex() >= 0 ? cboDatabase->currentText() : QString();
        if (text == UserSettings::value(Section, QStringLiteral("APcompany"))) {
            // The remembered company counts as preselected only if its entry has a DSN. After a
            // failed connection there is no selected entry, and the pointer is null.
            const DatabaseEntry *entry = selectedEntry();
            preselected = entry && !entry->DSN.isEmpty();
            break;
        }
    }
    // Without a preselected company the login fields stay disabled until the user picks one.
    // Setting the index to -1 opens no connection.
    if (!preselected) {
        cboDatabase->setCurrentIndex(-1);
        setLoginFieldsEnabled(false);
    }
    if (!m_companyChange)
        lblAccpac->setText(cboDatabase->currentIndex() >= 0 ? cboDatabase->currentText().trimmed() : QString());
    // The window takes the size of what it now shows.
    FormKit::fixContentSize(*this);
}

void frmLogin::Load_DatabaseInfo()
{
    // The slots are read into a local list first, so a failure leaves the shown list and m_entries
    // as they were.
    QList<DatabaseEntry> slots;
    try {
        slots = Read_DatabaseSlots();
    } catch (const std::exception &error) {
        ErrorMessenger(data::InvalidArgument, QString::fromLocal8Bit(error.what()), QStringLiteral("frmLogin.Load_DatabaseInfo"));
        return;
    }
    // From here to the reset below, changes of index are not treated as the user's choice. The
    // early return above comes before this line, so the flag cannot stay set.
    m_loading = true;
    m_entries.clear();
    cboDatabase->clear();
    for (const DatabaseEntry &entry : slots) {
        if (entry.APDB.trimmed().isEmpty())
            continue;
        m_entries << entry;
        // The slot's number travels with the name as item data; Open_Connection and selectedEntry
        // work from that number, not from the position in the list.
        cboDatabase->addItem(entry.APDB, entry.Number);
    }
    cboDatabase->setCurrentIndex(-1);
    m_loading = false;
    // The handler was silenced while the list was filled, so the OK button has to be brought up to
    // date here.
    Enable_OK();
}

// Returns null when nothing is selected. The pointer leads into m_entries and is valid only until
// Load_DatabaseInfo rebuilds that list. If two slots share a number, the first one is returned.
const DatabaseEntry *frmLogin::selectedEntry() const
{
    const int index = cboDatabase->currentIndex();
    if (index < 0)
        return nullptr;
    const int number = cboDatabase->itemData(index).toInt();
    for (const DatabaseEntry &entry : m_entries) {
        if (entry.Number == number)
            return &entry;
    }
    return nullptr;
}

void frmLogin::cboDatabase_Click()
{
    if (cboDatabase->currentIndex() >= 0) {
        const int number = cboDatabase->itemData(cboDatabase->currentIndex()).toInt();
        if (Open_Connection(number, this)) {
            // Asked only after the connection is open, because the answer comes from the company's
            // own database.
            m_firstUse = Check_FirstUse();
            const DatabaseEntry *entry = selectedEntry();
            if (m_firstUse) {
                applyLayout(true);
                // Without a DSN the password field stays disabled. The login is fixed to the
                // administrator in either case, since first use signs on as that user.
                const bool hasSource = entry && !entry->DSN.isEmpty();
                lblLogin->setEnabled(hasSource);
                lblPassword->setEnabled(hasSource);
                eqePassword->setEnabled(hasSource);
                eqeLogin->setText(administratorId());
                eqeLogin->setEnabled(false);
                Dialogs::message(QStringLiteral("Tenmora currently has no Users.\r\n"
                                                "Please enter a valid User for Tenmora and Accounting.\r\n\n"
                                                "This User will be an Administrator."),
                                 Dialogs::Buttons::Ok, Dialogs::Icon::Information,
                                 QStringLiteral("Initial User Required"), 1, this);
            } else {
                applyLayout(false);
                eqeLogin->setText(UserSettings::value(Section, QStringLiteral("User")));
                setLoginFieldsEnabled(true);
                // From now on closing the window runs Close_Program, until openMainWindow sets the
                // flag again.
                g_blnQuietUnload = false;
            }
        } else {
            applyLayout(false);
            // This calls the method again through the index signal. The inner call finds no
            // selection and only updates OK, so it goes no deeper.
            cboDatabase->setCurrentIndex(-1);
            setLoginFieldsEnabled(false);
        }
    }
    Enable_OK();
}

// All three are needed: a password, a login and a selected company. Fields holding only spaces
// count as empty.
void frmLogin::Enable_OK()
{
    qvbOK->setEnabled(!eqePassword->text().trimmed().isEmpty() && !eqeLogin->text().trimmed().isEmpty()
                      && cboDatabase->currentIndex() >= 0);
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == eqePassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // OK may be off although the fields are filled, as after a refused attempt that kept
            // the password. Working it out again lets Enter retry without any typing. The key is
            // consumed either way, so it does not reach the field.
            Enable_OK();
            if (qvbOK->isEnabled())
                qvbOK_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // OK starts disabled even when the fields are already filled; typing or Enter in the password
    // field brings it back.
    qvbOK->setEnabled(false);
    QWidget *target = m_firstUse ? static_cast<QWidget *>(txtUser) : static_cast<QWidget *>(eqePassword);
    // A disabled or hidden field cannot usefully take the focus, so it goes to the company list,
    // or to Exit when the list is replaced by the label.
    if (!target->isEnabled() || !target->isVisible())
        target = cboDatabase->isVisible() ? static_cast<QWidget *>(cboDatabase) : static_cast<QWidget *>(qvbExit);
    target->setFocus();
}

LoginForm frmLogin::formNow()
{
    // Starting from m_form carries the count of failed attempts into the new try; the other values
    // are taken fresh from the window.
    LoginForm form = m_form;
    form.userName = txtUser->text();
    form.login = eqeLogin->text();
    form.password = eqePassword->text();
    form.company = cboDatabase->currentIndex() >= 0 ? cboDatabase->currentText() : QString();
    form.companyListVisible = cboDatabase->isVisible() || m_companyChange;
    return form;
}

void frmLogin::applyFields(LoginFields fields)
{
    if (fields == LoginFields::ClearPasswordFocusLogin) {
        eqePassword->clear();
        qvbOK->setEnabled(false);
        // On first use the login is disabled, so the focus stays where it is.
        if (eqeLogin->isEnabled())
            eqeLogin->setFocus();
    } else if (fields == LoginFields::FocusPassword) {
        qvbOK->setEnabled(false);
        eqePassword->setFocus();
    }
}

void frmLogin::qvbOK_Click()
{
    if (cboDatabase->currentIndex() < 0)
        return;
    LoginForm form = formNow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LoginOutcome outcome = m_firstUse ? Check_FirstUseLogin(form) : Check_Connection(form);
    QApplication::restoreOverrideCursor();
    // The check worked on a copy, so its count must be kept here; otherwise each click would start
    // again from the old number and the limit would not be reached.
    m_form.failedAttempts = form.failedAttempts;
    // The check may have changed the password in the form, and the field then follows it. Setting
    // it from code does not enable OK.
    if (form.password != eqePassword->text())
        eqePassword->setText(form.password);
    if (outcome.signedOn) {
        openMainWindow();
        return;
    }
    if (outcome.endProgram) {
        close();
        return;
    }
    applyFields(outcome.fields);
}

void frmLogin::openMainWindow()
{
    // The main window has no parent, so it survives the deletion of this one. It is shown before
    // this window closes, so that Qt does not see its last window close and quit.
    m_main = new frmMDI;
    m_main->MDIForm_Load();
    m_main->showMaximized();
    // Must be set before close(), or closeEvent would run Close_Program just after a successful
    // sign-on.
    g_blnQuietUnload = true;
    close();
}

void frmLogin::mnuFileSub_Click(int index)
{
    if (index == 2) {
        close();
        return;
    }
    if (index != 0)
        return;
    const QString configured = GetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                                            QStringLiteral("ConfiguredCompany"), QStringLiteral("False"));
    // Text that cannot be read as true or false stops the command with an error box before the
    // setup is opened.
    const std::optional<bool> company = Setting_Bool(configured);
    if (!company) {
        ErrorMessenger(data::InvalidArgument, QStringLiteral("Type mismatch"), QStringLiteral("frmLogin.mnuFileSub_Click 0"));
        return;
    }
    bool configuredCompany = *company;
    QString added;
    LibraryCalls::Database_Setup(g_blnXPStyle, configuredCompany, &added);
    // Reloading clears the selection, even if no company was added. Selecting the new one below
    // then connects to it through cboDatabase_Click; a name not found gives -1 and leaves the list
    // without a choice.
    Load_DatabaseInfo();
    // The company just added is the one the user means to sign on to.
    if (!added.isEmpty())
        cboDatabase->setCurrentIndex(cboDatabase->findText(added, Qt::MatchFixedString));
}

void frmLogin::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (g_blnQuietUnload) {
        // The flag is good for one close only; resetting it makes a later close run Close_Program
        // again.
        g_blnQuietUnload = false;
        return;
    }
    Close_Program(this);
}
