/*
 * Lists the users in a grid and edits one at a time in the boxes below it. Get_Security reads them
 * into m_users and fills the grid; choosing a row goes through chooseRow, which settles unsaved
 * input before showUser fills the boxes. Saving and deleting go to the database and then through
 * Refresh_Security, which reads everything again. The enabled state of the Save button is the
 * record of unsaved input. Two flags keep the program's own changes from looking like the user's:
 * m_quiet for the grid's selection and m_loading for the level list.
 */
#include "configure/frmSecurity.h"

#include "common/DialogService.h"
#include "configure/TableDialogs.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace security;

namespace {

const QString Title = QStringLiteral("Security");

// Rewrites the box only when its text changes, and puts the cursor back because setText moves it
// to the end. setText emits textChanged but not textEdited, so calling this from the textEdited
// handler does not run that handler again.
void capitalise(QLineEdit *box)
{
    const QString upper = box->text().toUpper();
    if (upper != box->text()) {
        const int cursor = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(cursor);
    }
}

}

// The signals are connected before the first load, so the load at the end runs under m_loading and
// Load_Security's own m_quiet. The permission is worked out once here and tested in exec.
frmSecurity::frmSecurity(data::Connection &connection, qint32 userId, int userLevel, bool xpStyle, QWidget *parent)
    : QDialog(parent), m_connection(connection), m_userId(userId), m_permitted(userLevel == Administrator)
{
    setObjectName(QStringLiteral("frmSecurity"));
    auto *layout = new QGridLayout(this);
    auto *lblInfo = new QLabel(QStringLiteral("Users and their Security clearance are listed below. "
                                              "Users not in the list will have the lowest security clearance."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    layout->addWidget(lblInfo, 0, 0, 1, 4);

    flgSecurity = new FlexGrid(QStringLiteral("flgSecurity"), this);
    flgSecurity->setColumns({grid::Column::fixed(QStringLiteral("User Name"), 2900),
                             grid::Column::fixed(QStringLiteral("Login"), 2100),
                             grid::Column::fixed(QStringLiteral("Security Level"), 2400)});
    // A whole row is selected and no cell can be edited: the grid only chooses a user, and changes
    // are made in the boxes.
    flgSecurity->setSelectionBehavior(QAbstractItemView::SelectRows);
    flgSecurity->setSelectionMode(QAbstractItemView::SingleSelection);
    flgSecurity->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgSecurity->verticalHeader()->hide();
    layout->addWidget(flgSecurity, 1, 0, 1, 4);

    auto addBox = [&](const char *labelName, const char *name, const QString &caption, int row) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(labelName));
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(TextLength);
        layout->addWidget(l, row, 0);
        layout->addWidget(box, row, 1, 1, 3);
        return box;
    };
    txtUser = addBox("lblUser", "txtUser", QStringLiteral("User Full Name"), 2);
    txtLogin = addBox("lblLogin", "txtLogin", QStringLiteral("Login Name"), 3);
    txtPwd = addBox("lblPassword", "txtPwd", QStringLiteral("Password"), 4);
    // Stored passwords are hashes and never shown; left empty, the box keeps the one stored.
    txtPwd->setEchoMode(QLineEdit::Password);

    auto *lblLevel = new QLabel(QStringLiteral("Security Level"), this);
    lblLevel->setObjectName(QStringLiteral("lblLevel"));
    cboLevel = new QComboBox(this);
    cboLevel->setObjectName(QStringLiteral("cboLevel"));
    // The position in this list is the level itself: entry() stores the current index and showUser
    // sets it from UserLevel. The captions must therefore stay in the order of the level numbers.
    cboLevel->addItems(levelCaptions());
    qvbSecurity = new CommandButton(QStringLiteral("qvbSecurity"), QString(), this);
    qvbSecurity->setToolTip(QStringLiteral("View a description of the Security levels."));
    qvbSecurity->setButtonType(CommandButton::Finder);
    qvbSecurity->setIcon(Icons::themed(QStringLiteral("help-about")));
    layout->addWidget(lblLevel, 5, 0);
    layout->addWidget(cboLevel, 5, 1, 1, 2);
    layout->addWidget(qvbSecurity, 5, 3, Qt::AlignLeft);

    qvbNew = new CommandButton(QStringLiteral("qvbNew"), QStringLiteral("&New"), this);
    qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    qvbDelete = new CommandButton(QStringLiteral("qvbDelete"), QStringLiteral("&Delete"), this);
    qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), this);
    // Buttons in a QDialog are auto-default, so Enter in a text box would otherwise press one of
    // them.
    for (CommandButton *b : {qvbNew, qvbSave, qvbDelete, qvbClose})
        b->setAutoDefault(false);
    layout->addLayout(FormKit::buttonRow({qvbNew, qvbSave, qvbDelete, qvbClose}), 6, 0, 1, 4);

    for (QLineEdit *box : {txtUser, txtLogin, txtPwd}) {
        box->installEventFilter(this);
        // textEdited comes from typing and not from setText, so filling the boxes from the list
        // does not mark the entry as changed. Login and password turn to capitals while typed; the
        // full name keeps its case.
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            if (box != txtUser)
                capitalise(box);
            setPending(true);
        });
    }
    // Unlike textEdited, this signal also comes when the program sets the index, hence the test of
    // m_loading.
    connect(cboLevel, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (!m_loading)
            setPending(true);
    });
    // Moving between cells of one row is no new choice. Selections made by the program are kept
    // out by m_quiet; without it, putting the selection back after a refusal would ask the
    // question again.
    connect(flgSecurity, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row != previousRow && !m_quiet)
                    chooseRow(row);
            });
    connect(qvbNew, &QPushButton::clicked, this, &frmSecurity::qvbNew_Click);
    connect(qvbSave, &QPushButton::clicked, this, &frmSecurity::qvbSave_Click);
    connect(qvbDelete, &QPushButton::clicked, this, &frmSecurity::qvbDelete_Click);
    connect(qvbClose, &QPushButton::clicked, this, &QWidget::close);
    connect(qvbSecurity, &QPushButton::clicked, this, &frmSecurity::qvbSecurity_Click);

    tables::prepareDialog(*this, QStringLiteral("Security"), xpStyle);

    // clearEntry restores the flag it found, so m_loading stays set over all three calls. With no
    // users the boxes stay disabled until New enables them.
    m_loading = true;
    Get_Security();
    clearEntry();
    setEntryEnabled(!m_users.isEmpty());
    m_loading = false;
    setPending(false);
    qvbNew->setEnabled(true);
    if (!m_users.isEmpty()) {
        selectQuietly(0);
        showUser(0);
    }
}

// Watches the three text boxes that installed it. The event is still passed on, so the box gets
// its focus as usual.
bool frmSecurity::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            HighlightText(box);
    }
    return QDialog::eventFilter(watched, event);
}

void frmSecurity::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    flgSecurity->setFocus();
}

// A refused user gets the message over the parent window, since this dialog is never shown, and
// the caller receives Rejected.
int frmSecurity::exec()
{
    // The signed-on user's level is checked here as well as by the menus.
    if (!m_permitted) {
        Dialogs::message(QStringLiteral("Only an Administrator may change the users and their security levels."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, Title, 1, parentWidget());
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

QString frmSecurity::descriptionFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help/Security.txt"));
}

// Grid row r and m_users[r] are the same user from here on; code that turns a row into an ID
// relies on it, so list and grid are always renewed together.
void frmSecurity::Get_Security()
{
    loadUsers(m_connection, &m_users);
    Load_Security();
}

// Leaves no row current and m_selected at -1, because an old row number may mean another user
// after a reload; the caller selects a row afterwards. m_quiet is cleared at the end, not
// restored, so this must not be called within a stretch that has to stay quiet.
void frmSecurity::Load_Security()
{
    m_quiet = true;
    flgSecurity->setRows(static_cast<int>(m_users.size()));
    for (int r = 0; r < m_users.size(); ++r) {
        flgSecurity->setCellText(r, 0, m_users[r].UserName);
        flgSecurity->setCellText(r, 1, m_users[r].Login);
        flgSecurity->setCellText(r, 2, levelCaption(m_users[r].UserLevel));
    }
    flgSecurity->setCurrentCell(-1, -1);
    m_quiet = false;
    m_selected = -1;
    qvbDelete->setEnabled(false);
}

// Moves the selection without starting chooseRow; -1 selects nothing. It does not touch
// m_selected, which the caller sets itself or through showUser.
void frmSecurity::selectQuietly(int row)
{
    m_quiet = true;
    flgSecurity->setCurrentCell(row, 0);
    if (row >= 0)
        flgSecurity->selectRow(row);
    else
        flgSecurity->clearSelection();
    m_quiet = false;
}

// There is no separate flag: enabling or disabling qvbSave anywhere else would change whether
// input counts as unsaved.
bool frmSecurity::isPending() const
{
    return qvbSave->isEnabled();
}

void frmSecurity::setPending(bool pending)
{
    qvbSave->setEnabled(pending);
}

void frmSecurity::setEntryEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(txtUser), static_cast<QWidget *>(txtLogin),
                       static_cast<QWidget *>(txtPwd), static_cast<QWidget *>(cboLevel)})
        w->setEnabled(enabled);
}

// Restores the earlier m_loading instead of clearing it, so showUser and the constructor can call
// this while they are loading themselves. Index -1 shows no level.
void frmSecurity::clearEntry()
{
    const bool was = m_loading;
    m_loading = true;
    txtUser->clear();
    txtLogin->clear();
    txtPwd->clear();
    cboLevel->setCurrentIndex(-1);
    m_loading = was;
}

// An ID of 0 stands for a user not yet stored. With row 2 selected and m_users[2].ID at 17 the
// entry carries 17; after New it carries 0. The level is -1 when none is chosen.
UserEntry frmSecurity::entry() const
{
    UserEntry e;
    e.ID = m_newUser || m_selected < 0 ? 0 : m_users[m_selected].ID;
    e.userName = txtUser->text();
    e.login = txtLogin->text();
    e.password = txtPwd->text();
    e.level = cboLevel->currentIndex();
    return e;
}

// Pending input is saved, dropped or kept by the user's answer; false keeps it.
bool frmSecurity::mayLeaveEntry()
{
    if (!isPending())
        return true;
    const Dialogs::Answer answer = Dialogs::message(QStringLiteral("Save changes?"), Dialogs::Buttons::YesNoCancel,
                                                    Dialogs::Icon::Question, Title, 1, this);
    if (answer == Dialogs::Answer::Cancel)
        return false;
    // A save that is refused also counts as staying, so the input is not lost.
    if (answer == Dialogs::Answer::Yes)
        return qvbSave_Click();
    // The boxes still hold the dropped text here; chooseRow overwrites it through showUser, and
    // closing discards it.
    setPending(false);
    m_newUser = false;
    return true;
}

// When the user stays, the grid has already moved, so the selection is put back to m_selected. For
// a new user that is -1, which leaves no row selected.
void frmSecurity::chooseRow(int row)
{
    if (row == m_selected)
        return;
    if (!mayLeaveEntry()) {
        selectQuietly(m_selected);
        return;
    }
    m_newUser = false;
    qvbNew->setEnabled(true);
    // A save on the way reloads the list; the row chosen stays the one shown.
    selectQuietly(row);
    showUser(row);
}

// A row outside the list, such as -1 for an empty one, clears the boxes and disables Delete.
// Pending is reset last, so the entry just shown counts as unchanged.
void frmSecurity::showUser(int row)
{
    m_selected = row >= 0 && row < m_users.size() ? row : -1;
    // The first user in the list is never deleted.
    qvbDelete->setEnabled(m_selected > 0);
    m_loading = true;
    if (m_selected < 0) {
        clearEntry();
    } else {
        const SecurityInfo &user = m_users[m_selected];
        txtUser->setText(user.UserName.trimmed());
        txtLogin->setText(user.Login.trimmed());
        txtPwd->clear();
        // A stored level outside 0 to 2 shows as no choice: 5 gives index -1, not a neighbouring
        // level.
        cboLevel->setCurrentIndex(user.UserLevel >= 0 && user.UserLevel <= 2 ? user.UserLevel : -1);
        setEntryEnabled(true);
    }
    m_loading = false;
    setPending(false);
}

// Returns true only when the user was stored, which mayLeaveEntry and qvbNew_Click need to know
// before they go on. After a refusal the input, the pending state and m_newUser all stay, so the
// user can correct it and save again.
bool frmSecurity::qvbSave_Click()
{
    // Done again here for text that reached the boxes without being typed.
    capitalise(txtLogin);
    capitalise(txtPwd);
    const UserEntry e = entry();
    if (!m_newUser && m_selected < 0)
        return false;
    qint32 id = 0;
    const Refusal refusal = saveUser(m_connection, e, &id);
    if (refusal == Refusal::None) {
        m_newUser = false;
        Refresh_Security(id);
        return true;
    }
    // Failed shows no box here; the other refusals bring their own text and title.
    if (refusal != Refusal::Failed) {
        Dialogs::message(refusalText(refusal, e.login.trimmed().toUpper()), Dialogs::Buttons::Ok,
                         refusal == Refusal::MissingInformation ? Dialogs::Icon::Critical : Dialogs::Icon::Exclamation,
                         refusalTitle(refusal), 1, this);
    }
    // Only a duplicate login leads to the login box; every other refusal, Failed included, leads
    // to the full name.
    QLineEdit *fix = refusal == Refusal::DuplicateLogin ? txtLogin : txtUser;
    fix->setFocus();
    HighlightText(fix);
    return false;
}

// Reads the list again, then shows the user with the given ID. The reload must come first, since
// the row is looked up in the new m_users.
void frmSecurity::Refresh_Security(qint32 showId)
{
    Get_Security();
    clearEntry();
    setPending(false);
    qvbNew->setEnabled(true);
    m_newUser = false;
    // The last row is the fallback when the ID is not found. After a delete, which passes 0, three
    // remaining users give row 2; an empty list gives -1 and empty boxes.
    int row = static_cast<int>(m_users.size()) - 1;
    for (int r = 0; r < m_users.size(); ++r) {
        if (m_users[r].ID == showId)
            row = r;
    }
    selectQuietly(row);
    showUser(row);
}

// Unsaved input is saved without a question here, and a refused save keeps the old entry in place.
// New is then disabled until this entry is saved or left.
void frmSecurity::qvbNew_Click()
{
    if (isPending() && !qvbSave_Click())
        return;
    selectQuietly(-1);
    m_selected = -1;
    qvbDelete->setEnabled(false);
    clearEntry();
    cboLevel->setCurrentIndex(StandardUser);
    setEntryEnabled(true);
    txtUser->setFocus();
    qvbNew->setEnabled(false);
    m_newUser = true;
    // Pending from the start, so Save is available and closing asks about the entry even before
    // anything is typed.
    setPending(true);
}

void frmSecurity::qvbDelete_Click()
{
    // Covers no selection, the first user and an unsaved new entry, which has no stored row to
    // delete.
    if (m_selected <= 0 || m_newUser)
        return;
    // A copy, so the name and ID stay the same whatever happens to m_users while the question is
    // open.
    const SecurityInfo user = m_users[m_selected];
    if (Dialogs::message(QStringLiteral("Are you sure you want to delete the user %1?").arg(user.UserName.trimmed()),
                         Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QStringLiteral("Delete User"), 2, this)
        != Dialogs::Answer::Yes)
        return;
    const Refusal refusal = deleteUser(m_connection, user.ID, m_userId);
    if (refusal == Refusal::Failed)
        return;
    if (refusal != Refusal::None) {
        Dialogs::message(refusalText(refusal), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, refusalTitle(refusal), 1, this);
        return;
    }
    // Also drops unsaved changes in the boxes, which belonged to the deleted user.
    Refresh_Security(0);
    qvbNew->setFocus();
}

// The file is read at each click, so an edited description appears without a restart.
void frmSecurity::qvbSecurity_Click()
{
    QFile file(descriptionFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Dialogs::message(QStringLiteral("The description of the security levels could not be found:\r\n") + file.fileName(),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, Title, 1, this);
        return;
    }
    // One viewer at a time, read-only; it closes with the dialog.
    if (!m_viewer) {
        m_viewer = new QPlainTextEdit(this);
        m_viewer->setObjectName(QStringLiteral("txtSecurityDescription"));
        // Qt::Window makes the child a window of its own. Having the dialog as parent keeps it
        // usable while the dialog is modal.
        m_viewer->setWindowFlags(Qt::Window);
        m_viewer->setReadOnly(true);
        m_viewer->setWindowTitle(QStringLiteral("Security.txt"));
        m_viewer->resize(560, 420);
    }
    m_viewer->setPlainText(QString::fromUtf8(file.readAll()));
    m_viewer->show();
    m_viewer->raise();
}

// An incomplete entry could not be saved, so it gets its own question instead of the offer to
// save. Closing always ends exec with Rejected, even after successful saves, so the result does
// not tell a caller whether users changed.
void frmSecurity::closeEvent(QCloseEvent *event)
{
    if (isPending() && !security::isComplete(entry())) {
        // An incomplete entry: OK stays to complete it, Cancel drops it.
        if (Dialogs::message(missingInformationText(), Dialogs::Buttons::OkCancel, Dialogs::Icon::Critical, MissingTitle, 1, this)
            == Dialogs::Answer::Ok) {
            event->ignore();
            return;
        }
    } else if (!mayLeaveEntry()) {
        event->ignore();
        return;
    }
    if (m_viewer)
        m_viewer->close();
    event->accept();
    done(QDialog::Rejected);
}

// Escape arrives here and is sent through closeEvent, so unsaved input is asked about as with
// Close. done does not call reject, so the two do not loop.
void frmSecurity::reject()
{
    close();
}
