#include "tests/screens/DocumentWalk.h"

#include "tests/database/DatabaseTestSupport.h"
#include "tests/screens/EditorWalk.h"
#include "tests/tenants/TenantTestSupport.h"

#include "platform/types/Currency.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
    std::vector<std::pair<const char *, const char *>> columns;  // editor, column
};

const std::vector<DocumentWindow> &documentWindows()
{
    static const std::vector<DocumentWindow> windows = {
        {"frmCharge", "Charges",
         {{"txtCode", "ChargeNum"}, {"txtComment", "Comment"}, {"eqeChDate", "ChargeDate"}, {"eqeDueDate", "DueDate"},
          {"eqeAmount", "Amount"}, {"cboType", "ChargeType_ID"}}},
        // Opened on the tenant, the payment screen is given a prepayment: it saves with nothing owed.
        {"frmPayment", "Prepayments",
         {{"txtCode", "PrePayNumber"}, {"txtComment", "Comment"}, {"eqePayDate", "PrePayDate"}, {"eqeAmount", "Amount"},
          {"txtPayor", "Payor"}, {"cboType", "PaymentType_ID"}}},
        // A move stores the tenancy in its new unit, the one current.
        {"frmMoveTenant", "TenantUnit", {{"eqeMoveIn", "MoveIn"}}},
    };
    return windows;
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

bool seedDocuments(data::Connection &c)
{
    return dbtest::optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("MAINT"), QStringLiteral("Maintenance")) > 0
        && dbtest::optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("PARK"), QStringLiteral("Parking")) > 0
        && dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque")) > 0
        && dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CASH"), QStringLiteral("Cash")) > 0;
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

bool startDocument(QWidget &form, const QString &screen)
{
    if (!storesDocuments(screen))
        return false;
    auto *prepayment = form.findChild<QAbstractButton *>(QStringLiteral("optPay0"));
    if (prepayment && prepayment->isEnabled())
        QTest::mouseClick(prepayment, Qt::LeftButton);
    nameTheTenant(form);
    chooseFirst(form.findChild<QComboBox *>(QStringLiteral("cboType")));
    // An amount and a number of its own, as every document needs before it is saved.
    static int documents = 0;
    const QString number = QStringLiteral("W%1").arg(++documents);
    for (const auto &[name, text] : {std::pair{"eqeAmount", QStringLiteral("200")}, std::pair{"txtCode", number}}) {
        auto *box = form.findChild<QLineEdit *>(QLatin1String(name));
        if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
            continue;
        typeInto(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    return true;
}

QString storedDocument(data::Connection &c, const QString &screen, const Typed &typed)
{
    const DocumentWindow *window = documentWindow(screen);
    QString column;
    for (const auto &[editor, stored] : window ? window->columns : decltype(window->columns){}) {
        if (typed.name == QLatin1String(editor))
            column = QLatin1String(stored);
    }
    if (column.isEmpty())
        return QStringLiteral("(%1 is stored nowhere)").arg(typed.name);
    const QString table = QLatin1String(window->table);
    const QString last = movesTenancies(screen)
        ? QStringLiteral("SELECT MAX([ID]) FROM [TenantUnit] WHERE [MoveOut] IS NULL AND [MOReason] = -1")
        : QStringLiteral("SELECT MAX([ID]) FROM [%1]").arg(table);
    const QVariant value =
        dbtest::scalar(c, QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = (%3);").arg(column, table, last));
    if (value.isNull())
        return QStringLiteral("(nothing stored in %1)").arg(table);
    switch (typed.kind) {
    case Kind::Combo: return value.toString();
    case Kind::Date: return value.toString().left(10);
    case Kind::Number: return QString::number(Currency::fromRaw(value.toLongLong()).toDouble(), 'f', 2);
    default: return value.toString().trimmed().toUpper();
    }
}

}
