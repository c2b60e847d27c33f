/*
 * Shows the stored connection settings, tries what is typed and stores it once the connection
 * opens. The constructor builds and connects the controls before Form_Load fills them, because
 * setting a radio button there runs the same handlers as a click and so gives the login fields
 * their state. The Test button leads through qvbTest_Click to Save_ConnectInfo, with lblSQL
 * carrying the database name between them. The accounting check box is separate: it writes its
 * settings as soon as it changes. OK merely closes the dialog and stores nothing itself.
 */
#include "configure/frmConnect.h"

#include "common/DatabaseAdvice.h"
#include "common/Messengers.h"
#include "configure/modGeneral.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/settings/SecretStore.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString Section = QStringLiteral("ConnectInfo");

QString setting(const char *key, const QString &fallback = QString())
{
    return UserSettings::value(Section, QLatin1String(key), fallback);
}

// Accepts "True" in any letter case or any whole number other than 0, so "1" and "-1" are true
// while "0", "yes" and an empty text are false.
bool readsTrue(const QString &text)
{
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    return isNumber && number != 0;
}

// An empty result stands both for no session object and for one that is not signed on; callers
// test for empty instead of looking at the session.
QString sessionCompany()
{
    return m_objSession && m_objSession->isSignedOn() ? m_objSession->companyId() : QString();
}

// Refused errors of a test connection that mean "cannot reach or log into the data source".
bool isConnectFailure(qint32 number)
{
    // GenericFailure is also what qvbTest_Click passes when the connection left no error at all,
    // so a silent failure is handled as a connection failure.
    return number == data::GenericFailure || number == -2147217911 || number == -2147217843
        || number == data::InvalidArgument;   // a name the data layer refuses before trying it
}

}

// The size is fixed last, so that the size hint takes in the texts loaded by Form_Load.
frmConnect::frmConnect(QWidget *parent) : QDialog(parent)
{
    buildControls();
    Form_Load();
    FormKit::fixContentSize(*this);
    resize(sizeHint());
}

// Defined here because the header only declares data::Connection, and the unique_ptr member needs
// the complete type to delete it.
frmConnect::~frmConnect() = default;

void frmConnect::buildControls()
{
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(QStringLiteral("Tenmora - Connections"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    FormKit::setProgramIcon(*this);

    auto *layout = new QVBoxLayout(this);
    auto *lblInfo = new QLabel(QStringLiteral("Set the ODBC connection and save the Accounting information."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    layout->addWidget(lblInfo);

    auto *fraODBC = new QGroupBox(QStringLiteral("Tenmora ODBC"), this);
    fraODBC->setObjectName(QStringLiteral("fraODBC"));
    QFormLayout *form = FormKit::newForm(fraODBC);
    optAuth = new QRadioButton(QStringLiteral("Data Source Login"), fraODBC);
    optAuth->setObjectName(QStringLiteral("optAuth"));
    optUser = new QRadioButton(QStringLiteral("Database User"), fraODBC);
    optUser->setObjectName(QStringLiteral("optUser"));
    form->addRow(optAuth);
    form->addRow(optUser);
    lblUser = new QLabel(QStringLiteral("User Name"), fraODBC);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    txtUser = new QLineEdit(fraODBC);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtUser->setMaxLength(data::LoginLength);
    lblPwd = new QLabel(QStringLiteral("Password"), fraODBC);
    lblPwd->setObjectName(QStringLiteral("lblPwd"));
    txtPWD = new QLineEdit(fraODBC);
    txtPWD->setObjectName(QStringLiteral("txtPWD"));
    txtPWD->setEchoMode(QLineEdit::Password);
    txtPWD->setMaxLength(data::LoginLength);
    auto *lblDSN = new QLabel(QStringLiteral("System DSN"), fraODBC);
    lblDSN->setObjectName(QStringLiteral("lblDSN"));
    txtDSN = new QLineEdit(fraODBC);
    txtDSN->setObjectName(QStringLiteral("txtDSN"));
    txtDSN->setMaxLength(data::DataSourceNameLength);
    auto *lblDb = new QLabel(QStringLiteral("Database"), fraODBC);
    lblDb->setObjectName(QStringLiteral("lblDb"));
    lblSQL = new QLabel(fraODBC);
    lblSQL->setObjectName(QStringLiteral("lblSQL"));
    lblSQL->setFrameShape(QFrame::Box);
    qvbTest = new CommandButton(QStringLiteral("qvbTest"), QStringLiteral("Test"), fraODBC);
    lblTest = new QLabel(fraODBC);
    lblTest->setObjectName(QStringLiteral("lblTest"));
    // "Successful." or "Failed." appears later: room for either.
    FormKit::setMinimumChars(lblTest, 12);
    // The casts give the braced list a single element type; with mixed pointer types it would not
    // compile.
    for (QWidget *field : {static_cast<QWidget *>(txtUser), static_cast<QWidget *>(txtPWD),
                           static_cast<QWidget *>(txtDSN), static_cast<QWidget *>(lblSQL)})
        FormKit::setMinimumChars(field, 30);
    const std::pair<QLabel *, QWidget *> rows[] = {{lblUser, txtUser}, {lblPwd, txtPWD}, {lblDSN, txtDSN}, {lblDb, lblSQL}};
    for (const auto &row : rows) {
        row.first->setBuddy(row.second);
        form->addRow(row.first, row.second);
    }
    form->addRow(qvbTest, lblTest);
    layout->addWidget(fraODBC);

    auto *fraAccpac = new QGroupBox(QStringLiteral("Current Accounting"), this);
    fraAccpac->setObjectName(QStringLiteral("fraAccpac"));
    QFormLayout *accpac = FormKit::newForm(fraAccpac);
    auto *lblAPInfo = new QLabel(QStringLiteral("Database ID"), fraAccpac);
    lblAPInfo->setObjectName(QStringLiteral("lblAPInfo"));
    lblAPDBID = new QLabel(fraAccpac);
    lblAPDBID->setObjectName(QStringLiteral("lblAPDBID"));
    lblAPDBID->setFrameShape(QFrame::Box);
    chkAccpacDB = new QCheckBox(QStringLiteral("Disable the ability to log into a different Accounting company."),
                                fraAccpac);
    chkAccpacDB->setObjectName(QStringLiteral("chkAccpacDB"));
    FormKit::setMinimumChars(lblAPDBID, 12);
    accpac->addRow(lblAPInfo, lblAPDBID);
    accpac->addRow(chkAccpacDB);
    layout->addWidget(fraAccpac);

    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    layout->addLayout(FormKit::buttonRow({qvbOK}));

    // A change of choice toggles both buttons, one off and one on; acting on the one going on runs
    // a single handler per change. setChecked sends toggled too, which Form_Load relies on.
    connect(optAuth, &QRadioButton::toggled, this, [this](bool on) { if (on) optAuth_Click(); });
    connect(optUser, &QRadioButton::toggled, this, [this](bool on) { if (on) optUser_Click(); });
    connect(chkAccpacDB, &QCheckBox::toggled, this, [this] { chkAccpacDB_Click(); });
    connect(qvbTest, &QPushButton::clicked, this, [this] { qvbTest_Click(); });
    connect(qvbOK, &QPushButton::clicked, this, &QDialog::accept);
    for (QLineEdit *box : {txtUser, txtPWD, txtDSN})
        box->installEventFilter(this);
}

void frmConnect::Form_Load()
{
    Set_Buttons(*this);
    // Stays set until showEvent, so that optUser_Click, run by setChecked below, does not move the
    // focus before the dialog is on screen.
    m_loading = true;
    // Without a stored value the data source login is chosen.
    if (readsTrue(setting("Auth", QStringLiteral("True"))))
        optAuth->setChecked(true);
    else
        optUser->setChecked(true);
    // The stored login is read only when it is going to be used. This has to follow the choice of
    // button, since optAuth_Click empties both boxes. A secret that cannot be read leaves its box
    // empty.
    if (optUser->isChecked()) {
        SecretStore &secrets = SecretStore::instance();
        txtUser->setText(secrets.read(Section, QStringLiteral("DBUser")).value_or(QString()));
        txtPWD->setText(secrets.read(Section, QStringLiteral("DBPWD")).value_or(QString()));
    }
    txtDSN->setText(setting("DSN"));
    // The space is padding inside the label's frame; Save_ConnectInfo trims it off before storing
    // the name.
    lblSQL->setText(setting("DBName") + QLatin1Char(' '));
    // Ticking the box here runs chkAccpacDB_Click, which writes APchange again and, with a
    // signed-on session, sets APcompany to the current company. A stored 0 or a text that is no
    // number leaves the box clear and sends no signal.
    chkAccpacDB->setChecked(setting("APchange", QStringLiteral("0")).trimmed().toInt() != 0);
    const QString company = sessionCompany();
    if (!company.isEmpty())
        lblAPDBID->setText(company + QLatin1Char(' '));
    lblTest->clear();
}

void frmConnect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Starts at the first field the user can fill: the user name for a database user, otherwise
    // the DSN, as the login boxes are then disabled in look and empty.
    QLineEdit *first = optUser->isChecked() ? txtUser : txtDSN;
    first->setFocus();
    HighlightText(first);
    m_loading = false;
}

bool frmConnect::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the three line edits alone, so the cast finds a QLineEdit. The
    // event itself goes on to the box.
    if (event->type() == QEvent::FocusIn)
        HighlightText(qobject_cast<QLineEdit *>(watched));
    return QDialog::eventFilter(watched, event);
}

// Drops the typed user name and password as well as closing their fields. Switching back to the
// database user does not bring them back; Form_Load alone reads the stored ones.
void frmConnect::optAuth_Click()
{
    lblUser->setEnabled(false);
    lblPwd->setEnabled(false);
    txtUser->clear();
    txtPWD->clear();
    setEditableLook(txtUser, false);
    setEditableLook(txtPWD, false);
}

void frmConnect::optUser_Click()
{
    lblUser->setEnabled(true);
    lblPwd->setEnabled(true);
    setEditableLook(txtUser, true);
    setEditableLook(txtPWD, true);
    if (!m_loading)
        txtUser->setFocus();
}

// Takes effect at once, without a test and without waiting for OK. Clearing the box empties
// APcompany; ticking it without a signed-on session stores "1" but leaves APcompany as it was.
void frmConnect::chkAccpacDB_Click()
{
    const bool checked = chkAccpacDB->isChecked();
    UserSettings::setValue(Section, QStringLiteral("APchange"), checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (!checked) {
        UserSettings::setValue(Section, QStringLiteral("APcompany"), QString());
        return;
    }
    // Without a signed-on session there is no company to tie the sign-on to.
    const QString company = sessionCompany();
    if (!company.isEmpty())
        UserSettings::setValue(Section, QStringLiteral("APcompany"), company);
}

bool frmConnect::qvbTest_Click()
{
    const QString dsn = txtDSN->text().trimmed();
    const bool sourceLogin = optAuth->isChecked();
    // With the data source login both are passed empty. Save_ConnectInfo trims the boxes in the
    // same way, so the login it stores is the one tried here.
    const QString user = sourceLogin ? QString() : txtUser->text().trimmed();
    const QString password = sourceLogin ? QString() : txtPWD->text().trimmed();

    // Replaces, and so destroys, the connection of an earlier test. The new one lives on in the
    // member until the next test or the end of the dialog.
    m_testConnection = std::make_unique<data::Connection>();
    data::Connection &test = *m_testConnection;
    if (!test.open(dsn, user, password)) {
        const qint32 number = test.errors().isEmpty() ? data::GenericFailure : test.errors().items().last().number;
        if (isConnectFailure(number)) {
            // Copied by value because the collection is cleared before the message is built; a
            // pointer into it would no longer be valid. Without an error Database_Advice gets a
            // null pointer.
            const std::optional<data::Error> failure =
                test.errors().isEmpty() ? std::nullopt : std::optional<data::Error>(test.errors().items().last());
            test.errors().clear();
            Dialogs::message(QStringLiteral("DWK Configure was unable to connect to the company database.\r\n\n")
                                 + Database_Advice(dsn, failure ? &*failure : nullptr),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Critical,
                             QStringLiteral("Database Connection Failed"), 1, this);
            lblTest->setText(QStringLiteral("Failed."));
            txtDSN->setFocus();
            HighlightText(txtDSN);
        } else {
            const QString description = test.errors().isEmpty() ? QString() : test.errors().items().last().description;
            ErrorADO(number, description, QStringLiteral("frmConnect.qvbTest_Click"), &test.errors(),
                     Messengers::configure());
        }
        return false;
    }
    // Must come before Save_ConnectInfo, which takes DBName from this label.
    lblSQL->setText(test.defaultDatabase() + QLatin1Char(' '));
    // A connection that opens but cannot be stored also counts as failed, so true means both
    // opened and saved.
    if (!Save_ConnectInfo()) {
        lblTest->setText(QStringLiteral("Failed."));
        return false;
    }
    lblTest->setText(QStringLiteral("Successful."));
    return true;
}

bool frmConnect::Save_ConnectInfo()
{
    // The login must be stored before the rest: settings that name a user whose password was
    // lost would be taken for a working connection at the next sign-on.
    SecretStore &secrets = SecretStore::instance();
    const bool sourceLogin = optAuth->isChecked();
    // The data source login writes empty texts over both secrets, so no earlier login stays
    // behind. If the first write fails the second is not tried, and either failure returns before
    // any setting is touched.
    if (!secrets.write(Section, QStringLiteral("DBUser"), sourceLogin ? QString() : txtUser->text().trimmed())
        || !secrets.write(Section, QStringLiteral("DBPWD"), sourceLogin ? QString() : txtPWD->text().trimmed())) {
        cfgErrorMessenger(data::GenericFailure,
                          QStringLiteral("The database login could not be stored safely. The connection settings "
                                         "were not saved."),
                          QStringLiteral("frmConnect.qvbTest_Click"));
        return false;
    }
    // The chain stops at the first write that fails. Values written before it stay written, so
    // after a failure the section can hold a mix of new and old settings.
    const bool saved = UserSettings::setValue(Section, QStringLiteral("Auth"),
                                              sourceLogin ? QStringLiteral("True") : QStringLiteral("False"))
        && UserSettings::setValue(Section, QStringLiteral("DSN"), txtDSN->text().trimmed())
        && UserSettings::setValue(Section, QStringLiteral("DBName"), lblSQL->text().trimmed())
        && UserSettings::setValue(Section, QStringLiteral("ConnectDB"), QStringLiteral("0"));
    if (!saved)
        cfgErrorMessenger(data::GenericFailure, QStringLiteral("The connection settings could not be written."),
                          QStringLiteral("frmConnect.qvbTest_Click"));
    return saved;
}
