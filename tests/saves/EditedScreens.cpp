/*
 * Brings a program screen, over a freshly filled test company, to the point where its last box has
 * been typed in but not left, and returns an Entry saying what a save should then do. make picks a
 * builder, which writes the rows it needs, opens the screen and reaches the right tab or cell. The
 * builder then calls watch to record what the database holds, and only after that types the last
 * entry. The dialogs are cleared after the typing, so a test sees just the ones its own save or
 * close raises. An Entry whose screen is null means the setup failed. Entry::stored keeps a
 * reference to a connection of the fixture, so the fixture must outlive the Entry.
 */
#include "tests/saves/EditedScreens.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/frmApplicant.h"
#include "program/applicants/frmOffer.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmPayment.h"
#include "program/household/ui/HouseholdPage.h"
#include "program/properties/frmProperty.h"
#include "program/properties/frmUnit.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/modDefaults.h"
#include "program/tenants/frmTenant.h"
#include "platform/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>

using namespace documents;

namespace edited {

namespace {

// Values are compared as trimmed text, whatever the column's type. A null QVariant turns into an
// empty string, so a NULL column and an empty one read alike.
QString text(data::Connection &c, const QString &sql, const QVariantList &parameters = {})
{
    return dbtest::scalar(c, sql, parameters).toString().trimmed();
}

// Finds a widget at any depth by its object name and its class. A null screen gives null, so calls
// can be chained after a failed lookup of the screen.
template <class T = QWidget>
T *child(QWidget *screen, const QString &name)
{
    return screen ? screen->findChild<T *>(name) : nullptr;
}

// A missing button is passed over in silence, so callers judge the result by the state of the
// screen and not by this call.
void click(QWidget *screen, const QString &button)
{
    if (auto *b = child<QAbstractButton>(screen, button))
        QTest::mouseClick(b, Qt::LeftButton);
}

void choose(QWidget *screen, const QString &list, int id)
{
    if (auto *combo = child<QComboBox>(screen, list)) {
        // findData gives -1 for an id the list does not hold, which leaves the combo with nothing
        // selected.
        combo->setCurrentIndex(combo->findData(id));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
        // It is emitted by hand so that handlers connected to it run as they would after a real
        // choice.
        Q_EMIT combo->activated(combo->currentIndex());
    }
}

// What the company database holds for the box: the value the statement reads, now and after.
void watch(ScreenFixture &f, Entry &e, const QString &sql, const QVariantList &parameters = {})
{
    data::Connection &stored = f.testConnection();
    // The statement and its parameters are captured by value and outlive the builder, but the
    // connection is captured by reference and belongs to the fixture. The query runs afresh at
    // each call, so the same function serves before and after a save.
    e.stored = [&stored, sql, parameters] { return text(stored, sql, parameters); };
    // Read at once, so watch has to run before anything that could write the value. Otherwise the
    // test would compare the result of a save with itself.
    e.before = e.stored();
}

// The last box, typed into with the cursor left in it, and what a save stores of it (nothing
// when the box refuses the entry).
void typeLast(ScreenFixture &f, Entry &e, const QString &box, const QString &typed, const QString &stored = QString())
{
    e.typedBox = box;
    e.box = child(e.screen, box);
    proptest::type(e.box, typed);
    // Stays empty when the caller passes no stored value, which is the case of a refused entry.
    // Those callers set e.refusal themselves.
    e.typed = stored;
    // Drops dialogs raised while the screen was being set up, so that the titles a test counts
    // start from zero.
    f.dialogs().clear();
}

// A company of one tenancy T1 with payment and charge types, documents numbered automatically.
struct DocumentCompany
{
    explicit DocumentCompany(ScreenFixture &fixture) : f(fixture), co(fixture.connection()) {}

    bool fill()
    {
        f.mainWindow();
        if (!co.fill())
            return false;
        data::Connection &c = f.connection();
        maintenance = dbtest::optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("MAINT"), QStringLiteral("Maintenance"));
        // The monthly rent of 600 is passed through raw, the form in which amounts are written to
        // and read from the database.
        t1 = co.tenancy(QStringLiteral("T1"), co.raw("600"), QDate(2020, 1, 1));
        const bool ok = dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 11, [C_ChargeDays] = 14, "
                                                       "[R_BaBank] = 'OPER', [R_BaMulti] = 0, [P_AutoPrepay] = 0;"))
            && dbtest::exec(c, QStringLiteral("UPDATE [AutoNumber] SET [ANCharge] = 1, [ANCredit] = 1, [ANPayment] = 1, "
                                              "[ANPrepay] = 1, [PayPrefix] = 'P', [PrepayPrefix] = 'PP';"));
        // Comes after both updates so that the program works with the values just written; called
        // earlier it would run on the old ones.
        Get_Defaults();
        // An id of 0 counts as a failed insert, so fill succeeds only when the updates went
        // through and both the charge type and the tenancy have ids.
        return ok && maintenance && t1.tenantId;
    }

    ScreenFixture &f;
    RentRunCompany co;
    RentRunCompany::Tenancy t1;
    int maintenance = 0;
};

// A document screen's preset for the tenancy.
template <class Preset>
Preset presetOf(const RentRunCompany::Tenancy &t)
{
    // Serves the presets of frmCharge and frmPayment alike, as both have tenantId and unitId. The
    // kind or mode is left for the caller to set.
    Preset preset;
    preset.tenantId = t.tenantId;
    preset.unitId = t.unitId;
    return preset;
}

// Bo Li, a member of the household of the applicant the tenancy or application belongs to.
int coMember(ScreenFixture &f, int applicantId)
{
    data::Connection &c = f.connection();
    const int bo = dbtest::contact(c, QStringLiteral("Li"), QStringLiteral("Bo"));
    dbtest::insertRow(c, QStringLiteral("CoApplicant"),
                      {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Contact_ID"), bo},
                       {QStringLiteral("Dependant"), 0}, {QStringLiteral("MoveIn"), QDate(2020, 3, 1)}});
    // The contact's id is returned, not that of the CoApplicant row, because callers watch the
    // e-mail or birth date in Contact.
    return bo;
}

// Ann Li's tenancy T0001 of unit 101 on the tenant screen, Bo Li in its household when asked
// for; null when it could not be shown.
tenants::frmTenant *liTenancy(ScreenFixture &f, tenanttest::Tenancy &li, int *coTenant = nullptr)
{
    data::Connection &c = f.connection();
    const tenanttest::Home home = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
    li = tenanttest::addTenancy(c, home.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"));
    // The household member is added before Get_TenantInfo loads the tenancy, so the screen finds
    // him on its first load.
    if (coTenant)
        *coTenant = coMember(f, li.applicantId);
    f.mainWindow().runCommand(QStringLiteral("mnuTenantSub0"));
    auto *screen = f.mainWindow().mdiArea()->findChild<tenants::frmTenant *>();
    if (!screen || li.tenantId <= 0)
        return nullptr;
    screen->Get_TenantInfo(li.tenantId, li.unitId);
    return screen;
}

Entry tenant(ScreenFixture &f)
{
    Entry e;
    tenanttest::Tenancy li;
    tenants::frmTenant *screen = liTenancy(f, li);
    if (!screen)
        return e;
    e.screen = screen;
    e.question = QStringLiteral("Save Changes");
    // The middle name lives in the Contact row, so the statement is keyed by the contact's id and
    // not by the tenant's.
    watch(f, e, QStringLiteral("SELECT [MiddleName] FROM [Contact] WHERE [ID] = ?;"), {li.contactId});
    typeLast(f, e, QStringLiteral("txtMiddle"), QStringLiteral("Zed"), QStringLiteral("Zed"));
    return e;
}

// Nguyen, Lan added and saved on the applicant screen; null when the save did not go through.
applicants::frmApplicant *savedApplicant(ScreenFixture &f)
{
    // Set before the screen opens, because the dates below are typed in one fixed layout, such as
    // 03/02/2026.
    f.connection().execute(QStringLiteral("UPDATE [Defaults] SET [G_DateFormat]=4;"));
    f.mainWindow().runCommand(QStringLiteral("mnuApplicantSub2"));
    auto *screen = f.mainWindow().mdiArea()->findChild<applicants::frmApplicant *>();
    if (!screen)
        return nullptr;
    // The code box may be hidden, so a code is typed only when the user could type one too.
    if (child(screen, QStringLiteral("txtCode"))->isVisible())
        proptest::type(child(screen, QStringLiteral("txtCode")), QStringLiteral("W-12"));
    proptest::type(child(screen, QStringLiteral("eqeAppDate")), QStringLiteral("03/02/2026"));
    proptest::type(child(screen, QStringLiteral("eqeAppTime")), QStringLiteral("9:30 AM"));
    proptest::type(child(screen, QStringLiteral("txtLastName")), QStringLiteral("Nguyen"));
    proptest::type(child(screen, QStringLiteral("txtFirstName")), QStringLiteral("Lan"));
    click(screen, QStringLiteral("qvbSave"));
    // Both conditions are needed: a refused save leaves the screen changed, and a save that went
    // through must have given the record a contact id.
    return screen->isChanged() || screen->record().Contact_ID <= 0 ? nullptr : screen;
}

// Both variants watch the last name, which starts as Nguyen. With birthDateLast false, Tran is
// typed last and a save should turn Nguyen into Tran. With it true, Tran is typed first and the
// birth date box is left holding a word, so the refusal must keep Nguyen in the database although
// the new name was valid.
Entry applicant(ScreenFixture &f, bool birthDateLast)
{
    Entry e;
    applicants::frmApplicant *screen = savedApplicant(f);
    if (!screen)
        return e;
    const qint32 contactId = screen->record().Contact_ID;
    e.screen = screen;
    e.question = QStringLiteral("Save Changes");
    watch(f, e, QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID] = ?;"), {contactId});
    if (!birthDateLast) {
        typeLast(f, e, QStringLiteral("txtLastName"), QStringLiteral("Tran"), QStringLiteral("Tran"));
        return e;
    }
    proptest::type(child(screen, QStringLiteral("txtLastName")), QStringLiteral("Tran"));
    // No stored value is passed, so e.typed stays empty and e.refusal carries the expectation
    // instead.
    typeLast(f, e, QStringLiteral("eqeDOB"), QStringLiteral("Quinn"));
    e.refusal = applicants::texts::invalidDate();
    return e;
}

// Maple Court added and saved on the property screen; null when the save did not go through.
properties::frmProperty *savedProperty(ScreenFixture &f, qint32 *id)
{
    data::Connection &c = f.connection();
    // City and province are inserted before the screen opens, so that its lists can offer the ids
    // chosen below.
    const int city = dbtest::optionRow(c, QStringLiteral("City"), QStringLiteral("WAT"), QStringLiteral("Waterloo"));
    const int province = dbtest::optionRow(c, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"));
    f.mainWindow().runCommand(QStringLiteral("mnuPropertySub0"));
    auto *screen = f.mainWindow().mdiArea()->findChild<properties::frmProperty *>();
    if (!screen)
        return nullptr;
    click(screen, QStringLiteral("qvbNew"));
    if (child(screen, QStringLiteral("txtCode"))->isVisible())
        proptest::type(child(screen, QStringLiteral("txtCode")), QStringLiteral("1040"));
    proptest::type(child(screen, QStringLiteral("txtName")), QStringLiteral("Maple Court"));
    click(screen, QStringLiteral("optUnits0"));
    proptest::type(child(screen, QStringLiteral("txtAddress1")), QStringLiteral("12 King St"));
    proptest::choose(child(screen, QStringLiteral("cboCity")), city);
    proptest::choose(child(screen, QStringLiteral("cboProvince")), province);
    click(screen, QStringLiteral("qvbSave"));
    *id = screen->isChanged() ? 0 : screen->edit().info.ID;
    // The id was set to 0 if the screen still has unsaved changes, so this one test covers both a
    // refused save and a record without an id.
    return *id > 0 ? screen : nullptr;
}

Entry property(ScreenFixture &f)
{
    Entry e;
    qint32 id = 0;
    properties::frmProperty *screen = savedProperty(f, &id);
    if (!screen)
        return e;
    e.screen = screen;
    e.question = QStringLiteral("Save Changes");
    watch(f, e, QStringLiteral("SELECT [Name] FROM [Property] WHERE [ID] = ?;"), {id});
    typeLast(f, e, QStringLiteral("txtName"), QStringLiteral("Oak Lane"), QStringLiteral("Oak Lane"));
    return e;
}

// Types into a cell of the grid, its floating editor left open with the cursor in it.
void typeInCell(ScreenFixture &f, Entry &e, FlexGrid *grid, int row, int column, const QString &typed)
{
    // A missing grid, a cell that cannot be reached or one that opens no editor leaves typedBox
    // and box unset, while the screen set by the caller stays in the Entry.
    if (!grid || !grid->moveTo(row, column) || grid->editBox()->isHidden())
        return;
    e.typedBox = QStringLiteral("eqeFloat");
    // The editor is taken from the grid and not looked up by name, since a screen may hold several
    // grids with floating editors.
    e.box = grid->editBox();
    e.box->setFocus(Qt::OtherFocusReason);
    // Pending events are handled before the text is selected, so that whatever follows from the
    // focus change cannot undo the selection.
    QApplication::processEvents();
    // With the whole text selected, the first key replaces the cell's old content instead of
    // adding to it. No Enter or Tab follows, so the cell is still being edited on return.
    grid->editBox()->selectAll();
    QTest::keyClicks(grid->editBox(), typed);
    f.dialogs().clear();
}

// An optional field "Colour" of properties (0) or units (1).
int colourField(ScreenFixture &f, int tableFrom)
{
    // Returns the new field's id, which the builders use to watch that field's value for one
    // property or unit.
    return dbtest::insertRow(f.connection(), QStringLiteral("OptionalFields"),
                             {{QStringLiteral("Name"), QStringLiteral("Colour")}, {QStringLiteral("TableFrom"), tableFrom},
                              {QStringLiteral("optOrder"), 1}});
}

// Maple Court's Colour typed last in its Optional Fields, or its first asset in the Assets grid.
Entry propertyGrid(ScreenFixture &f, bool asset)
{
    Entry e;
    // The field is defined before the property screen is opened, so that it is there when the
    // Optional Fields grid is filled.
    const int colour = asset ? 0 : colourField(f, 0);
    qint32 id = 0;
    properties::frmProperty *screen = savedProperty(f, &id);
    if (!screen)
        return e;
    screen->Get_PropertyInfo(id);
    // The grid's own page has to be current, as a widget on a hidden page cannot hold the cursor.
    screen->tabs()->setCurrentIndex(asset ? 3 : 2);
    e.screen = screen;
    e.question = QStringLiteral("Save Changes");
    if (asset) {
        // Keyed by the property alone, which is enough because the property was just made and a
        // single asset is typed.
        watch(f, e, QStringLiteral("SELECT [Asset] FROM [PropertyAssets] WHERE [Property_ID] = ?;"), {id});
        typeInCell(f, e, child<FlexGrid>(screen, QStringLiteral("msfgAssets")), 0, 0, QStringLiteral("Fridge"));
        // typeInCell does not set the expected value, because it also serves entries that the grid
        // refuses.
        e.typed = QStringLiteral("Fridge");
    } else {
        watch(f, e, QStringLiteral("SELECT [FieldData2] FROM [PropertyOptionalFields] WHERE [OptionalFields_ID] = ? AND [Property_ID] = ?;"),
              {colour, id});
        typeInCell(f, e, child<FlexGrid>(screen, QStringLiteral("flgOF")), 0, 2, QStringLiteral("Blue"));
        e.typed = QStringLiteral("Blue");
    }
    return e;
}

// Unit 101 of P1, its rent typed last, or the Colour of its Optional Fields.
Entry unit(ScreenFixture &f, bool optionalField)
{
    Entry e;
    data::Connection &c = f.connection();
    const tenanttest::Home home = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
    const int unitType = dbtest::optionRow(c, QStringLiteral("UnitType"), QStringLiteral("2BR"), QStringLiteral("Two bedroom"));
    const int rentalType = dbtest::optionRow(c, QStringLiteral("RentalType"), QStringLiteral("RGI"), QStringLiteral("Geared"));
    // The types are written straight to the row before Get_UnitInfo reads it, so they are not part
    // of the unsaved edit.
    if (!dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [UnitType_ID] = ?, [RentalType_ID] = ? WHERE [ID] = ?;"),
                      {unitType, rentalType, home.unitId}))
        return e;
    const int colour = optionalField ? colourField(f, 1) : 0;
    f.mainWindow().runCommand(QStringLiteral("mnuUnitSub0"));
    auto *screen = f.mainWindow().mdiArea()->findChild<properties::frmUnit *>();
    if (!screen)
        return e;
    screen->Get_UnitInfo(home.unitId);
    e.screen = screen;
    e.question = QStringLiteral("Save Changes");
    if (optionalField) {
        child<QTabWidget>(screen, QStringLiteral("sstUnit"))->setCurrentIndex(2);
        watch(f, e, QStringLiteral("SELECT [FieldData2] FROM [UnitOptionalFields] WHERE [OptionalFields_ID] = ? AND [Unit_ID] = ?;"),
              {colour, home.unitId});
        typeInCell(f, e, child<FlexGrid>(screen, QStringLiteral("flgOF")), 0, 2, QStringLiteral("Blue"));
        e.typed = QStringLiteral("Blue");
        return e;
    }
    watch(f, e, QStringLiteral("SELECT [Rent] FROM [Unit] WHERE [ID] = ?;"), {home.unitId});
    // The box is given 725, but the expected text is the raw amount, because stored returns the
    // column as the database holds it.
    typeLast(f, e, QStringLiteral("eqeRent"), QStringLiteral("725"), QString::number(RentRunCompany::raw("725")));
    return e;
}

// The single rent of April for a tenancy moved in on 16 April (350.00 proposed), its comment
// typed last, or its amount typed last as 0, which the box refuses.
Entry rent(ScreenFixture &f, bool amountLast)
{
    Entry e;
    DocumentCompany company(f);
    if (!company.fill())
        return e;
    const QDate today = QDate::currentDate();
    // The tenancy starts in the current year, the same year that is looked up for yearIndex below,
    // so the rent's month and the move-in month agree whenever the test runs.
    const auto t5 = company.co.tenancy(QStringLiteral("T5"), company.co.raw("600"), QDate(today.year(), 4, 16));
    auto preset = presetOf<frmCharge::Preset>(t5);
    preset.kind = ChargeKind::Rent;
    preset.callerCode = CallerRentRun;
    // Months count from 0, so 3 is April.
    preset.monthIndex = 3;
    // The year is passed as its position in the list of fiscal years and not as a number; a year
    // missing from the list would give -1.
    preset.yearIndex = static_cast<int>(Load_FiscalYears(today.year()).indexOf(QString::number(today.year())));
    frmCharge *screen = Show_ChargeScreen(preset);
    if (!screen)
        return e;
    e.screen = screen;
    e.question = QStringLiteral("Save Rent");
    if (amountLast) {
        // A refused rent must add no row, so the number of rents is watched, and it has to be the
        // same after the save. The comment is typed first, so the screen holds a valid edit beside
        // the refused amount.
        watch(f, e, QStringLiteral("SELECT COUNT(*) FROM [Rents];"));
        proptest::type(child(screen, QStringLiteral("txtComment")), QStringLiteral("Moved in mid-month"));
        typeLast(f, e, QStringLiteral("eqeAmount"), QStringLiteral("0"));
        e.refusal = QStringLiteral("The Rent Amount must be greater than 0.00.\r\nPlease re-enter the amount.");
    } else {
        // The statement has no condition, so it relies on the rent being saved here as the only
        // row of the table.
        watch(f, e, QStringLiteral("SELECT [Comment] FROM [Rents];"));
        typeLast(f, e, QStringLiteral("txtComment"), QStringLiteral("Moved in mid-month"), QStringLiteral("Moved in mid-month"));
    }
    return e;
}

// A charge or credit note of 75.00 whose comment is typed last.
Entry chargeOrCredit(ScreenFixture &f, ChargeKind kind)
{
    Entry e;
    DocumentCompany company(f);
    if (!company.fill())
        return e;
    auto preset = presetOf<frmCharge::Preset>(company.t1);
    preset.kind = kind;
    frmCharge *screen = Show_ChargeScreen(preset);
    if (!screen)
        return e;
    e.screen = screen;
    const bool charge = kind == ChargeKind::Charge;
    e.question = charge ? QStringLiteral("Save Charge") : QStringLiteral("Save Credit Note");
    e.menuCommand = charge ? QStringLiteral("mnuFileChargeNew") : QStringLiteral("mnufileCreditNew");
    // Only a charge gets a type here; a credit note goes on with its amount and comment alone.
    if (charge)
        choose(screen, QStringLiteral("cboType"), company.maintenance);
    proptest::type(child(screen, QStringLiteral("eqeAmount")), QStringLiteral("75"));
    // The two kinds are kept in separate tables, so the table name is filled in from the kind.
    watch(f, e, QStringLiteral("SELECT [Comment] FROM [%1];").arg(charge ? QStringLiteral("Charges") : QStringLiteral("CreditNotes")));
    typeLast(f, e, QStringLiteral("txtComment"), QStringLiteral("Fence repair"), QStringLiteral("Fence repair"));
    return e;
}

// A payment of 600.00 paying the month's rent, or a prepayment; the prepayment's amount, the
// payment's comment typed last.
Entry payment(ScreenFixture &f, bool prepayment)
{
    Entry e;
    DocumentCompany company(f);
    if (!company.fill())
        return e;
    data::Connection &c = f.connection();
    // A payment needs something to pay, so a rent of 600 is written before the screen opens. A
    // prepayment skips this, as the first condition already fails.
    if (!prepayment
        && !dbtest::rent(c, company.t1.tenantId, company.t1.unitId, QStringLiteral("T1-0324"), company.co.raw("600")))
        return e;
    auto preset = presetOf<frmPayment::Preset>(company.t1);
    preset.mode = prepayment ? frmPayment::PrepaymentMode : frmPayment::PaymentMode;
    frmPayment *screen = Show_PaymentScreen(preset);
    if (!screen)
        return e;
    e.screen = screen;
    e.question = prepayment ? QStringLiteral("Save Prepayment") : QStringLiteral("Save Payment");
    choose(screen, QStringLiteral("cboType"), company.co.cheque);
    if (prepayment) {
        watch(f, e, QStringLiteral("SELECT [Amount] FROM [Prepayments];"));
        typeLast(f, e, QStringLiteral("eqeAmount"), QStringLiteral("200"), QString::number(RentRunCompany::raw("200")));
    } else {
        proptest::type(child(screen, QStringLiteral("eqeAmount")), QStringLiteral("600"));
        // Moving the cursor to the comment makes the amount box lose the focus with 600 in it,
        // before the invoice is picked. The handler on the next line is called directly and would
        // not move the focus as a mouse click does.
        child(screen, QStringLiteral("txtComment"))->setFocus();
        screen->flgInvoice_Click(0);
        watch(f, e, QStringLiteral("SELECT [Comment] FROM [Payments];"));
        typeLast(f, e, QStringLiteral("txtComment"), QStringLiteral("Paid at the desk"), QStringLiteral("Paid at the desk"));
    }
    return e;
}

// Document Details on a charge of 50.00 being edited, its comment typed last; Update saves.
Entry documentDetails(ScreenFixture &f)
{
    Entry e;
    DocumentCompany company(f);
    if (!company.fill())
        return e;
    data::Connection &c = f.connection();
    const int chargeId = dbtest::charge(c, company.t1.tenantId, company.t1.unitId, QStringLiteral("C-9"), company.co.raw("50"));
    if (!chargeId
        || !dbtest::exec(c, QStringLiteral("UPDATE [Charges] SET [ChargeType_ID] = ?, [ChargeDate] = ? WHERE [ID] = ?;"),
                         {company.maintenance, RentRunCompany::at(QDate(2024, 3, 4)), chargeId}))
        return e;
    frmDocument *screen = showDocumentDetails(DocumentKind::Charge, chargeId, CallerNone, nullptr);
    if (!screen)
        return e;
    e.screen = screen;
    // On this screen the button named qvbDelete is the one that saves while the charge is being
    // edited, with Alt+D as its key. The question is left empty, which tells tests that closing
    // asks nothing.
    e.saveButton = QStringLiteral("qvbDelete");
    e.altKey = Qt::Key_D;
    click(screen, QStringLiteral("qvbEdit"));
    watch(f, e, QStringLiteral("SELECT [Comment] FROM [Charges] WHERE [ID] = ?;"), {chargeId});
    typeLast(f, e, QStringLiteral("eqeComment"), QStringLiteral("Gate mended"), QStringLiteral("Gate mended"));
    return e;
}

// Types into the detail row of a household page's grid headed `caption`, its floating editor
// left open with the cursor in it.
void typeDetail(ScreenFixture &f, Entry &e, household::HouseholdPage *page, const QString &caption, const QString &typed)
{
    FlexGrid *grid = page->detailGrid();
    for (int row = 0; row < grid->rowCount(); ++row) {
        // The row is found by its caption in column 0 and the value typed in column 1, so the
        // order of the details does not matter. If no caption matches, nothing is typed and e.box
        // stays null.
        if (grid->cellText(row, 0).trimmed() == caption) {
            typeInCell(f, e, grid, row, 1, typed);
            return;
        }
    }
}

// The tenancy's co-tenant Bo Li, his e-mail typed last in the Details grid.
Entry tenantHousehold(ScreenFixture &f)
{
    Entry e;
    tenanttest::Tenancy li;
    int bo = 0;
    tenants::frmTenant *screen = liTenancy(f, li, &bo);
    if (!screen)
        return e;
    screen->findChild<QTabWidget *>(QStringLiteral("sstTenant"))->setCurrentIndex(3);
    // Chooses which household members the page shows, so it has to come before typeDetail searches
    // the grid for a caption.
    screen->householdPage()->optDetail_Click(household::catCoApplicants);
    e.screen = screen;
    e.question = QStringLiteral("Save Changes");
    watch(f, e, QStringLiteral("SELECT [Email] FROM [Contact] WHERE [ID] = ?;"), {bo});
    typeDetail(f, e, screen->householdPage(), QStringLiteral("Email"), QStringLiteral("bo@example.org"));
    e.typed = QStringLiteral("bo@example.org");
    return e;
}

// Nguyen, Lan's co-applicant Bo Li, his e-mail typed last, or his date of birth typed as one
// no calendar has, which the grid refuses.
Entry applicantHousehold(ScreenFixture &f, bool birthDate)
{
    Entry e;
    applicants::frmApplicant *screen = savedApplicant(f);
    if (!screen)
        return e;
    const int bo = coMember(f, screen->record().ID);
    // The co-applicant was added to the database after the applicant had been saved on this
    // screen, so the record is loaded again to bring him in.
    screen->Get_AplicantInfo(screen->record().ID);
    screen->findChild<QTabWidget *>(QStringLiteral("sstApplicant"))->setCurrentIndex(2);
    screen->householdPage()->optDetail_Click(household::catCoApplicants);
    e.screen = screen;
    e.question = QStringLiteral("Save Changes");
    if (birthDate) {
        watch(f, e, QStringLiteral("SELECT [DOB] FROM [Contact] WHERE [ID] = ?;"), {bo});
        // The text has the right layout, but February 2005 ended on the 28th, so the refusal
        // concerns the date itself and not its form.
        typeDetail(f, e, screen->householdPage(), QStringLiteral("Date of Birth"), QStringLiteral("02/31/2005"));
        e.refusal = applicants::texts::invalidDate();
    } else {
        watch(f, e, QStringLiteral("SELECT [Email] FROM [Contact] WHERE [ID] = ?;"), {bo});
        typeDetail(f, e, screen->householdPage(), QStringLiteral("Email"), QStringLiteral("bo@example.org"));
        e.typed = QStringLiteral("bo@example.org");
    }
    return e;
}

// Lee's open offer of unit 101, its proposed rent typed last; the offer is written as the
// cell is left, and the screen's ways out (it has no Save) leave it.
Entry offers(ScreenFixture &f)
{
    Entry e;
    data::Connection &c = f.connection();
    const offertest::Site s = offertest::site(c);
    const int unitId = offertest::addUnit(c, s, QStringLiteral("101"), 4);
    const QDate moveIn = QDate::currentDate().addMonths(1);
    const int applicantId = offertest::addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), moveIn);
    const int offerId = offertest::addOffer(c, applicantId, s, unitId, 0, moveIn);
    f.mainWindow().runCommand(QStringLiteral("mnuFileOffers"));
    auto *screen = f.mainWindow().mdiArea()->findChild<applicants::frmOffer *>();
    if (!screen || offerId <= 0)
        return e;
    f.dialogs().clear();
    FlexGrid *units = screen->unitGrid();
    // The proposed rent is column 7 of the first row. The Entry gets its screen only after this
    // move succeeds, so a cell that cannot be reached is reported as a failed setup.
    if (!units->moveTo(0, 7))
        return e;
    e.screen = screen;
    // Closing the screen takes the place of a save: leaving the cell writes the offer, so the
    // Close button and Alt+L stand where other screens have Save and Alt+S.
    e.saveButton = QStringLiteral("qvbClose");
    e.altKey = Qt::Key_L;
    watch(f, e, QStringLiteral("SELECT [OfferRent] FROM [Offer] WHERE [ID] = ?;"), {offerId});
    e.typedBox = QStringLiteral("eqeFloat");
    e.box = units->editBox();
    e.box->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    units->editBox()->selectAll();
    QTest::keyClicks(units->editBox(), QStringLiteral("1200"));
    // 1200 is expected in its raw form, as with the other amounts read back from the database.
    e.typed = QString::number(RentRunCompany::raw("1200"));
    f.dialogs().clear();
    return e;
}

}

// Serves as part of the test rows' labels. Applicant and ApplicantName share one label, so a table
// that runs both needs something else to tell its rows apart. A value outside the enumeration
// gives an empty string.
const char *name(Screen screen)
{
    switch (screen) {
    case Screen::Tenant: return "tenant";
    case Screen::Applicant: return "applicant";
    case Screen::ApplicantName: return "applicant";
    case Screen::Property: return "property";
    case Screen::Unit: return "unit";
    case Screen::Rent: return "rent";
    case Screen::RentAmount: return "rent amount";
    case Screen::Charge: return "charge";
    case Screen::CreditNote: return "credit note";
    case Screen::Payment: return "payment";
    case Screen::Prepayment: return "prepayment";
    case Screen::DocumentDetails: return "Document Details";
    case Screen::TenantHousehold: return "tenant household";
    case Screen::ApplicantHousehold: return "applicant household";
    case Screen::ApplicantHouseholdDate: return "applicant household date";
    case Screen::Offers: return "offers";
    case Screen::PropertyOptionalField: return "property optional field";
    case Screen::UnitOptionalField: return "unit optional field";
    case Screen::PropertyAsset: return "property asset";
    }
    return "";
}

// Variants of one screen share a builder and differ by a flag: Applicant passes true and ends on a
// refused birth date, while ApplicantName passes false and ends on a name that can be saved. Tests
// cast an int back to Screen, and a value that matches no case gives an Entry with a null screen,
// the same sign as a failed setup.
Entry make(ScreenFixture &f, Screen screen)
{
    switch (screen) {
    case Screen::Tenant: return tenant(f);
    case Screen::Applicant: return applicant(f, true);
    case Screen::ApplicantName: return applicant(f, false);
    case Screen::Property: return property(f);
    case Screen::Unit: return unit(f, false);
    case Screen::Rent: return rent(f, false);
    case Screen::RentAmount: return rent(f, true);
    case Screen::Charge: return chargeOrCredit(f, ChargeKind::Charge);
    case Screen::CreditNote: return chargeOrCredit(f, ChargeKind::CreditNote);
    case Screen::Payment: return payment(f, false);
    case Screen::Prepayment: return payment(f, true);
    case Screen::DocumentDetails: return documentDetails(f);
    case Screen::TenantHousehold: return tenantHousehold(f);
    case Screen::ApplicantHousehold: return applicantHousehold(f, false);
    case Screen::ApplicantHouseholdDate: return applicantHousehold(f, true);
    case Screen::Offers: return offers(f);
    case Screen::PropertyOptionalField: return propertyGrid(f, false);
    case Screen::UnitOptionalField: return unit(f, true);
    case Screen::PropertyAsset: return propertyGrid(f, true);
    }
    return {};
}

}
