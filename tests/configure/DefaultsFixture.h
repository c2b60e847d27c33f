#pragma once

#include "ConfigureFixture.h"

#include "configure/frmDefaultNew.h"
#include "configure/modGeneral.h"
#include "platform/accounting/xapiSession.h"
#include "tests/support/AccountingTestCompany.h"

#include <QComboBox>
#include <QTest>
#include <memory>

// The Defaults dialog over a fresh company, opened the way Show_Defaults opens it.
struct DefaultsFixture : ConfigureFixture
{
    using ConfigureFixture::ConfigureFixture;
    std::unique_ptr<frmDefaultNew> dialog;

    frmDefaultNew &open()
    {
        dialog.reset();
        Get_Defaults();
        Get_MSDeductible();
        ChargeRevenueAccounts();
        dialog = std::make_unique<frmDefaultNew>();
        return *dialog;
    }

    template<class T>
    T *child(const QString &name)
    {
        T *found = dialog->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    // What a user typing into the box and leaving it does; false when leaving was refused.
    bool type(const QString &box, const QString &text)
    {
        auto *edit = child<QLineEdit>(box);
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
        return dialog->validate(edit);
    }

    // The dialog shown, and keys typed into a box that keeps the focus; null when the window
    // or the box could not be made active.
    QLineEdit *typeAndStay(const QString &box, const QString &text)
    {
        dialog->show();
        if (!QTest::qWaitForWindowActive(dialog.get()))
            return nullptr;
        auto *edit = child<QLineEdit>(box);
        edit->setFocus();
        if (!QTest::qWaitFor([edit] { return edit->hasFocus(); }))
            return nullptr;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        return edit;
    }

    void choose(const QString &list, int index)
    {
        auto *box = child<QComboBox>(list);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    QVariantList wholeRow()
    {
        data::Recordset row = database.connection().query(QStringLiteral("SELECT * FROM [Defaults]"));
        row.moveFirst();
        QVariantList values;
        for (int i = 0; i < row.fieldCount(); ++i)
            values.append(row.field(i).value());
        return values;
    }
};

struct LedgerDefaultsFixture : DefaultsFixture
{
    AccountingTestCompany company;
    std::unique_ptr<accounting::xapiSession> session = company.signOn();
    LedgerDefaultsFixture() { m_objSession = session.get(); }
};
