#include "tests/screens/DocumentWalk.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/screens/CheckCellWalk.h"
#include "tests/screens/EditorWalk.h"
#include "tests/tenants/TenantTestSupport.h"

#include "platform/types/Currency.h"
#include "platform/ui/FlexGrid.h"
#include "program/session/modDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <utility>
#include <vector>

namespace walk {

namespace {

// A window entering one kind of document, and where each of its boxes is stored.
struct DocumentWindow
{
    const char *screen;
    const char *table;
    std::vector<std::pair<const char *, const char *>> columns;  // editor (a grid's "name/column"), column
    std::vector<const char *> storing = {};                        // the buttons it stores by, without a Save
    // A grid's columns stored in a row of a detail table (editor "grid/column", column), and
    // how the row of the last document saved is found.
    const char *detailTable = nullptr;
    const char *lastDetail = nullptr;
    std::vector<std::pair<const char *, const char *>> detailColumns = {};
};

const std::vector<DocumentWindow> &documentWindows()
{
    static const std::vector<DocumentWindow> windows = {
        {"frmCharge", "Charges",
         {{"txtCode", "ChargeNum"}, {"txtComment", "Comment"}, {"eqeChDate", "ChargeDate"}, {"eqeDueDate", "DueDate"},
          {"eqeAmount", "Amount"}, {"cboType", "ChargeType_ID"}}},
        // Opened on the tenant, the payment screen is given a prepayment for its boxes: it saves
        // with nothing owed. Its grid is a payment's: what is applied to the tenant's owed rent.
        {"frmPayment", "Prepayments",
         {{"txtCode", "PrePayNumber"}, {"txtComment", "Comment"}, {"eqePayDate", "PrePayDate"}, {"eqeAmount", "Amount"},
          {"txtPayor", "Payor"}, {"cboType", "PaymentType_ID"}},
         {},
         "PaymentDetails",
         "SELECT MAX([ID]) FROM [PaymentDetails] WHERE [Rents_ID] <> 0 AND [Payments_ID] = (SELECT MAX([ID]) FROM [Payments])",
         {{"flgInvoice/0", "Rents_ID"}, {"flgInvoice/4", "AMOUNT"}}},
        // A move stores the tenancy in its new unit, the one current.
        {"frmMoveTenant", "TenantUnit", {{"eqeMoveIn", "MoveIn"}}, {},
         // Its rent schedule is the tenancy's in the new unit: the row typed is its first.
         "UnitRent",
         "SELECT MIN([ID]) FROM [UnitRent] WHERE [Unit_ID] = (SELECT [Unit_ID] FROM [TenantUnit] WHERE [ID] = "
         "(SELECT MAX([ID]) FROM [TenantUnit] WHERE [MoveOut] IS NULL AND [MOReason] = -1))",
         {{"flgRent/0", "Rent"}, {"flgRent/1", "StartDate"}, {"flgRent/2", "EndDate"}}},
        // A stored credit note edited in its details window: Edit, then Update stores it.
        {"frmDocument", "CreditNotes", {{"eqePayDate", "CreditDate"}, {"eqeAmount", "Amount"}, {"eqeComment", "Comment"}}},
        // The applicant's open offer: its proposed move-in and rent are written as their cells are left.
        {"frmOffer", "Offer", {{"msfgUnit/1", "ProMoveIn"}, {"msfgUnit/7", "OfferRent"}}},
        // The rent run stores the month chosen: its rents are calculated, then accepted.
        {"frmRent", "Rents", {{"cboMonth", "RentDate"}}, {"qvbRefresh", "qvbAccept"}},
    };
    return windows;
}

// A stored value as the window shows it once read back.
QString storedText(const QVariant &value, const Typed &typed)
{
    switch (typed.type) {
    case EditBox::EditType::Date:
    case EditBox::EditType::DateMDY: return value.toString().left(10);
    case EditBox::EditType::Amount:
    case EditBox::EditType::Currency:
    case EditBox::EditType::Number: return QString::number(Currency::fromRaw(value.toLongLong()).toDouble(), 'f', 2);
    default: return value.toString().trimmed().toUpper();
    }
}

// What the detail row of the last document holds where `where` was typed; null when the window
// stores nothing there in a detail table. A tick reads back as typed when the row is there.
QString storedDetail(data::Connection &c, const DocumentWindow *window, const QString &where, const Typed &typed)
{
    if (!window || !window->detailTable)
        return {};
    for (const auto &[editor, column] : window->detailColumns) {
        if (where != QLatin1String(editor))
            continue;
        const QVariant value = dbtest::scalar(c, QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = (%3);")
                                                     .arg(QLatin1String(column), QLatin1String(window->detailTable),
                                                          QLatin1String(window->lastDetail)));
        if (value.isNull())
            return QStringLiteral("(nothing stored in %1)").arg(QLatin1String(window->detailTable));
        if (typed.kind == Kind::CheckCell)
            return typed.expected;
        return storedText(value, typed);
    }
    return {};
}

const DocumentWindow *documentWindow(const QString &screen)
{
    for (const DocumentWindow &w : documentWindows()) {
        if (screen == QLatin1String(w.screen))
            return &w;
    }
    return nullptr;
}

// A drop-down is chosen from by keys, as the user does: its first entry.
void chooseFirst(QComboBox *combo)
{
    if (!combo || !combo->isEnabled() || combo->count() == 0 || combo->currentIndex() >= 0)
        return;
    combo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClick(combo, Qt::Key_Down);
}

}

bool seedDocuments(data::Connection &c, const QString &screen)
{
    if (screen == QLatin1String("frmOffer"))
        return seedOffer(c);
    if (screen == QLatin1String("frmRent"))
        return seedRentMonths(c);
    if (screen == QLatin1String("frmPayment") && !seedOwedRent(c))
        return false;
    if (screen == QLatin1String("frmDocument") && !seedCreditNote(c))
        return false;
    return dbtest::optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("MAINT"), QStringLiteral("Maintenance")) > 0
        && dbtest::optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("PARK"), QStringLiteral("Parking")) > 0
        && dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque")) > 0
        && dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CASH"), QStringLiteral("Cash")) > 0;
}

bool seedOffer(data::Connection &c, int applicantId)
{
    const offertest::Site site = offertest::site(c, QStringLiteral("P200"));
    const int unit = offertest::addUnit(c, site, QStringLiteral("201"), 4);
    const int applicant = applicantId > 0
        ? applicantId
        : offertest::addApplicant(c, QStringLiteral("A200"), QStringLiteral("Quill"), QDate(2027, 1, 4));
    return unit > 0 && applicant > 0 && offertest::addOffer(c, applicant, site, unit, 0, QDate(2027, 1, 4)) > 0;
}

SeededTenancy seededTenancy(data::Connection &c)
{
    SeededTenancy t;
    t.tenantId = dbtest::scalar(c, QStringLiteral("SELECT [ID] FROM [Tenant] WHERE [TenantNumber] = ?;"), {seededTenant()}).toInt();
    t.unitId = dbtest::scalar(c, QStringLiteral("SELECT [Unit_ID] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"), {t.tenantId}).toInt();
    return t;
}

bool seedCreditNote(data::Connection &c)
{
    const SeededTenancy tenancy = seededTenancy(c);
    const int note = dbtest::creditNote(c, tenancy.tenantId, tenancy.unitId, QStringLiteral("CN-1"), 500000);
    return note > 0
        && dbtest::exec(c, QStringLiteral("UPDATE [CreditNotes] SET [CreditDate] = ? WHERE [ID] = ?;"),
                        {QDateTime(QDate(2026, 11, 2), QTime()), note});
}

bool seedOwedRent(data::Connection &c)
{
    // Owing more than every save of the walk pays, the rent stays listed for the next one.
    const SeededTenancy tenancy = seededTenancy(c);
    // The rest of a payment becomes a prepayment the program numbers.
    const bool ok = dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [P_AutoPrepay] = 1;"))
        && dbtest::exec(c, QStringLiteral("UPDATE [AutoNumber] SET [ANPrepay] = 1;"));
    Get_Defaults();
    return ok && tenancy.tenantId > 0 && tenancy.unitId > 0
        && dbtest::rent(c, tenancy.tenantId, tenancy.unitId, QStringLiteral("W-RENT"), RentRunCompany::raw("5000")) > 0;
}

bool seedAddOns(data::Connection &c, const QString &screen)
{
    if (screen != QLatin1String("frmRentDetail"))
        return true;
    RentRunCompany::Tenancy tenancy;
    tenancy.tenantId = seededTenancy(c).tenantId;
    RentRunCompany company(c);
    if (tenancy.tenantId <= 0 || company.listedChargeType(QStringLiteral("PARK"), QStringLiteral("Parking")) <= 0)
        return false;
    company.addOn(tenancy, QStringLiteral("Parking"), RentRunCompany::raw("25"));
    return dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [RentDetail] WHERE [TenantID] = ?;"), {tenancy.tenantId}).toInt() == 1;
}

bool seedRentMonths(data::Connection &c)
{
    // The walk's own tenancy pays its rent from the same day.
    RentRunCompany company(c);
    if (!company.fill() || company.tenancy(QStringLiteral("R100"), RentRunCompany::raw("500"), QDate(2020, 1, 1)).tenantId <= 0
        || !dbtest::exec(c, QStringLiteral("UPDATE [TenantUnit] SET [Rent] = ?, [MoveIn] = ? WHERE [Tenant_ID] = "
                                           "(SELECT [ID] FROM [Tenant] WHERE [TenantNumber] = ?);"),
                         {RentRunCompany::raw("650"), QDate(2020, 1, 1), seededTenant()}))
        return false;
    // The run reads the company's defaults as the program loaded them.
    Get_Defaults();
    return true;
}

QList<QAbstractButton *> storingButtons(QWidget &form, const QString &screen)
{
    QList<QAbstractButton *> buttons;
    const DocumentWindow *window = documentWindow(screen);
    for (const char *name : window ? window->storing : std::vector<const char *>{}) {
        if (auto *button = form.findChild<QAbstractButton *>(QLatin1String(name)); button && button->isVisible())
            buttons << button;
    }
    return buttons;
}

bool movesTenancies(const QString &screen)
{
    return screen == QLatin1String("frmMoveTenant");
}

QString seedFreeUnit(data::Connection &c)
{
    const QVariant property = dbtest::scalar(c, QStringLiteral("SELECT MIN([ID]) FROM [Property];"));
    if (property.isNull() || tenanttest::addUnit(c, property.toInt(), QStringLiteral("102")) <= 0)
        return {};
    return dbtest::scalar(c, QStringLiteral("SELECT [Name] FROM [Property] WHERE [ID] = ?;"), {property}).toString();
}

bool chooseDestination(QWidget &form, const QString &property)
{
    auto *name = form.findChild<QLineEdit *>(QStringLiteral("eqeProperty"));
    auto *units = form.findChild<QComboBox *>(QStringLiteral("cboUnits"));
    if (!name || !units)
        return false;
    nameTheTenant(form);
    if (!name->isEnabled())
        return false;
    typeInto(name, property);
    QTest::keyClick(name, Qt::Key_Tab);
    QApplication::processEvents();
    if (!units->isEnabled() || units->count() == 0)
        return false;
    units->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClick(units, units->currentIndex() < 0 ? Qt::Key_Down : Qt::Key_Up);
    if (units->currentIndex() < 0)
        return false;
    Q_EMIT units->activated(units->currentIndex());
    QApplication::processEvents();
    return true;
}

bool storesDocuments(const QString &screen)
{
    return documentWindow(screen) != nullptr;
}

bool startDocument(QWidget &form, const QString &screen, Kind kind)
{
    if (!storesDocuments(screen))
        return false;
    // A stored document is changed after Edit, as the user does.
    if (auto *edit = form.findChild<QAbstractButton *>(QStringLiteral("qvbEdit")); edit && edit->isVisible() && edit->isEnabled()) {
        QTest::mouseClick(edit, Qt::LeftButton);
        return true;
    }
    // The payment's grid lists what the tenant owes on a payment; its boxes are walked on a prepayment.
    auto *prepayment = form.findChild<QAbstractButton *>(QStringLiteral("optPay0"));
    const bool paying = prepayment && isCell(kind);
    if (prepayment && !paying && prepayment->isEnabled())
        QTest::mouseClick(prepayment, Qt::LeftButton);
    nameTheTenant(form);
    chooseFirst(form.findChild<QComboBox *>(QStringLiteral("cboType")));
    // An amount and a number of its own, as every document needs before it is saved. A payment
    // whose applied amount is typed is more than the rent owes: its rest becomes a prepayment.
    const bool typesApplied = paying && kind != Kind::CheckCell;
    static int documents = 0;
    const QString number = QStringLiteral("W%1").arg(++documents);
    const QString amount = typesApplied ? QStringLiteral("10000") : QStringLiteral("200");
    for (const auto &[name, text] : {std::pair{"eqeAmount", amount}, std::pair{"txtCode", number}}) {
        auto *box = form.findChild<QLineEdit *>(QLatin1String(name));
        if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
            continue;
        typeInto(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The applied amount is typed for a ticked row only, with the rest put to a prepayment.
    if (typesApplied && tickIn(form, 0).isValid()) {
        if (auto *rest = form.findChild<QCheckBox *>(QStringLiteral("chkAutoPrepay")); rest && rest->isEnabled()) {
            rest->setFocus(Qt::TabFocusReason);
            QTest::keyClick(rest, Qt::Key_Space);
            QApplication::processEvents();
        }
    }
    return true;
}

QString storedDocument(data::Connection &c, const QString &screen, const Typed &typed)
{
    const DocumentWindow *window = documentWindow(screen);
    QString column;
    const QString where = isCell(typed.kind) ? typed.name + QLatin1Char('/') + QString::number(typed.column) : typed.name;
    if (const QString stored = storedDetail(c, window, where, typed); !stored.isNull())
        return stored;
    for (const auto &[editor, stored] : window ? window->columns : decltype(window->columns){}) {
        if (where == QLatin1String(editor))
            column = QLatin1String(stored);
    }
    if (column.isEmpty())
        return QStringLiteral("(%1 is stored nowhere)").arg(where);
    const QString table = QLatin1String(window->table);
    const QString last = movesTenancies(screen)
        ? QStringLiteral("SELECT MAX([ID]) FROM [TenantUnit] WHERE [MoveOut] IS NULL AND [MOReason] = -1")
        : QStringLiteral("SELECT MAX([ID]) FROM [%1]").arg(table);
    const QVariant value =
        dbtest::scalar(c, QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = (%3);").arg(column, table, last));
    if (value.isNull())
        return QStringLiteral("(nothing stored in %1)").arg(table);
    // A drop-down without choices of its own, the month, is read back by the month's name.
    if (typed.kind == Kind::Combo && typed.choice.isEmpty())
        return QLocale().monthName(QDate::fromString(value.toString().left(10), Qt::ISODate).month()).toUpper();
    if (typed.kind == Kind::Combo)
        return value.toString();
    return storedText(value, typed);
}

}
