/*
 * Holds the wizard's wording and builds its pages. buildPages creates one frame per page inside
 * m_stack through makePage, fills it with named widgets and connects the signals that enable Next
 * once the user has chosen something. It only constructs: which page is shown, and what the
 * entries lead to, is decided by the Next and Back handlers. The two result pages come from one
 * shared lambda and start with empty labels, which showSuccess and showFailure fill and refit.
 */
#include "setup/frmSetup.h"

#include "platform/accounting/xapiSession.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "setup/modDBSetup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

// The wizard's texts and pages; the roads between them are in frmSetup.cpp.

namespace {

// The theme's picture, or the style's own where neither theme nor bundle draws one.
QLabel *pictureLabel(const QString &name, QStyle::StandardPixmap standard, int size, QWidget *parent)
{
    // The null test is what triggers the fallback to the style's icon. The size is in pixels and
    // comes from the caller's font height, so the picture grows with the font.
    QIcon icon = Icons::themed(name);
    if (icon.isNull())
        icon = parent->style()->standardIcon(standard);
    auto *label = new QLabel(parent);
    label->setPixmap(icon.pixmap(size, size));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}

// Callers join these pieces into full messages, so the blanks and commas at their ends matter. A
// number not listed gives a null string, which would show as a missing piece and not as an error.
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
    // Used with the company ID between this text and the next. For an ID of ABC the end reads
    // "database, ABC, has been configured", so both commas and this trailing blank are needed.
    case 134: return QStringLiteral("Please ensure that an ODBC connection to your Tenmora database, ");
    case 135: return QStringLiteral(", has been configured");
    default: return QString();
    }
}

// The page is a child of m_stack, so the stack must exist before the first call. The stack owns
// the page and shows one at a time.
QFrame *frmSetup::makePage(const QString &name)
{
    auto *page = new QFrame(m_stack);
    page->setObjectName(name);
    page->setFrameShape(QFrame::NoFrame);
    m_stack->addWidget(page);
    return page;
}

void frmSetup::buildPages()
{
    // Seven text lines high: a font height of 16 gives a picture of 112 pixels. It is a child of
    // the dialog and not of a page, so it stays in view while the pages change.
    const int picture = fontMetrics().height() * 7;
    Image1 = pictureLabel(QStringLiteral("computer"), QStyle::SP_ComputerIcon, picture, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(picture, picture);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stkPages"));
    // Gives the pages room for 52 + 4 = 56 characters, slightly more than the width at which the
    // result texts wrap.
    FormKit::setMinimumChars(m_stack, BodyChars + 4);

    // Returns the widget it has named, so that a label no member points to can be created, named
    // and added to a layout in one expression.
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
    // buttonClicked comes from the user's click and not from setChecked, so clearing the options
    // in code does not enable Next. qvbNext does not exist yet when this is connected; the handler
    // reads the member only when it runs.
    connect(m_setupOptions, &QButtonGroup::buttonClicked, this, [this] { qvbNext->setEnabled(true); });

    fraNewDB = makePage(QStringLiteral("fraNewDB"));
    auto *lblNewDB = new QLabel(
        QStringLiteral("Enter the new Company and the Accounting '%1' password.").arg(administratorUserId()), fraNewDB);
    lblNewDB->setObjectName(QStringLiteral("lblNewDB"));
    // Called after the text is set, because the minimum height is measured from it.
    fitWrappedText(*lblNewDB, BodyChars);
    txtNewDB = new QLineEdit(fraNewDB);
    txtNewDB->setObjectName(QStringLiteral("txtNewDB"));
    // The new company is an accounting company, signed on as its administrator.
    txtNewDB->setMaxLength(accounting::CompanyIdLength);
    // A company ID holds no blanks; refusing them keeps a blank typed first from using up the
    // few characters the box takes.
    txtNewDB->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\S*")), txtNewDB));
    auto *lblAdmin = new QLabel(QLatin1Char(' ') + administratorUserId(), fraNewDB);
    lblAdmin->setObjectName(QStringLiteral("lblAdmin"));
    lblAdmin->setFrameShape(QFrame::Panel);
    lblAdmin->setFrameShadow(QFrame::Sunken);
    txtNewDBPwd = new QLineEdit(fraNewDB);
    txtNewDBPwd->setObjectName(QStringLiteral("txtNewDBPwd"));
    txtNewDBPwd->setEchoMode(QLineEdit::Password);
    // Both limits on this page come from the accounting session's own constants, so the boxes take
    // no more than those lengths.
    txtNewDBPwd->setMaxLength(accounting::PasswordLength);
    auto *newLayout = new QVBoxLayout(fraNewDB);
    newLayout->addWidget(lblNewDB);
    QFormLayout *newForm = FormKit::newForm();
    FormKit::addRow(*newForm, QStringLiteral("Database ID"), txtNewDB);
    FormKit::addRow(*newForm, QStringLiteral("User Name"), lblAdmin);
    FormKit::addRow(*newForm, QStringLiteral("Password"), txtNewDBPwd);
    newLayout->addLayout(newForm);
    newLayout->addStretch();
    // Each filter is a child of its box and is deleted with it, so no pointer is kept. For a
    // lower-case letter it consumes the key press, so a filter called after it would not see that
    // letter. The wizard's own filter must therefore come first on the password box, or typing
    // such letters would not enable Next.
    new CapitalsWhenTyped(txtNewDB);
    new CapitalsWhenTyped(txtNewDBPwd);
    // Installed after the capitals, so it sees each key first.
    txtNewDBPwd->installEventFilter(this);

    fraRemove = makePage(QStringLiteral("fraRemove"));
    lblRemove = new QLabel(fraRemove);
    lblRemove->setObjectName(QStringLiteral("lblRemove"));
    cboRemoveDB = new QComboBox(fraRemove);
    cboRemoveDB->setObjectName(QStringLiteral("cboRemoveDB"));
    auto *removeLayout = new QVBoxLayout(fraRemove);
    removeLayout->addWidget(lblRemove);
    QFormLayout *removeForm = FormKit::newForm();
    FormKit::addRow(*removeForm, QStringLiteral("Database ID"), cboRemoveDB);
    removeLayout->addLayout(removeForm);
    removeLayout->addStretch();
    // activated reports only a choice made by the user. Filling the box or setting its index to -1
    // in code leaves Next disabled.
    connect(cboRemoveDB, &QComboBox::activated, this, [this] { qvbNext->setEnabled(true); });

    fraDWKDBSelect = makePage(QStringLiteral("fraDWKDBSelect"));
    auto *selectLayout = new QVBoxLayout(fraDWKDBSelect);
    selectLayout->addWidget(named(new QLabel(QStringLiteral("Select a Tenmora Database setup option"), fraDWKDBSelect),
                                  "lblXQInfo"));
    optXQDB = new QRadioButton(QStringLiteral("Connect manually to an existing ODBC connection"), fraDWKDBSelect);
    optXQDB->setObjectName(QStringLiteral("optXQDB"));
    // With auto-exclusivity off, a second click would uncheck this lone button. The clicked
    // handler checks it again, so a click can only choose it, while the wizard can still clear it
    // from code.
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
    // The rows must keep the order of backendNames(), because the row index is what
    // driversForBackend() takes.
    cboSQLVersion->addItems(backendNames());
    manualLayout->addWidget(cboSQLVersion);
    manualLayout->addWidget(new QLabel(QStringLiteral("ODBC Connections"), fraSQLManual));
    lstODBC = new QListWidget(fraSQLManual);
    lstODBC->setObjectName(QStringLiteral("lstODBC"));
    lstODBC->setSelectionMode(QAbstractItemView::SingleSelection);
    manualLayout->addWidget(lstODBC, 1);
    // Covers a change of backend by the user. When the wizard itself sets the index it calls
    // fillDataSources directly, as activated is not emitted then.
    connect(cboSQLVersion, &QComboBox::activated, this, [this](int index) { fillDataSources(index); });
    connect(lstODBC, &QListWidget::itemClicked, this, [this] { qvbNext->setEnabled(true); });

    // heading and body are references to the label members, so the lambda sets those pointers as
    // it builds the page. They must be set before showSuccess or showFailure runs.
    const auto resultPage = [this](const QString &name, const QString &picture, QStyle::StandardPixmap standard, QLabel *&heading,
                                   QLabel *&body, const char *headingName, const char *bodyName) {
        QFrame *page = makePage(name);
        auto *layout = new QGridLayout(page);
        // The picture spans both rows beside the heading and the body. Its size is two text lines,
        // so a font height of 16 gives 32 pixels.
        layout->addWidget(pictureLabel(picture, standard, fontMetrics().height() * 2, page), 0, 0, 2, 1);
        heading = new QLabel(page);
        heading->setObjectName(QString::fromLatin1(headingName));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        body = new QLabel(page);
        body->setObjectName(QString::fromLatin1(bodyName));
        fitWrappedText(*body, BodyChars);
        body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(heading, 0, 1);
        layout->addWidget(body, 1, 1);
        // The spare height goes to the body row, which keeps the heading at the top.
        layout->setRowStretch(1, 1);
        layout->setColumnStretch(1, 1);
        return page;
    };
    fraSuccess = resultPage(QStringLiteral("fraSuccess"), QStringLiteral("dialog-ok"), QStyle::SP_DialogApplyButton, lblSuccessHeading,
                            lblSuccessBody, "lblSuccess0", "lblSuccess1");
    fraFailure = resultPage(QStringLiteral("fraFailure"), QStringLiteral("dialog-error"), QStyle::SP_MessageBoxCritical, lblFailHeading,
                            lblFailBody, "lblFail0", "lblFail1");
}

