#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ScreenFixture;

// Screens that save, each brought through its own widgets to an unsaved entry whose last box
// is still being typed in (the cursor still in it): what a save must take, or refuse.
namespace edited {

enum class Screen {
    Tenant, Applicant, ApplicantName, Property, Unit, Charge, CreditNote, Rent, RentAmount, Payment, Prepayment,
    DocumentDetails, TenantHousehold, ApplicantHousehold, ApplicantHouseholdDate, Offers,
    PropertyOptionalField, UnitOptionalField, PropertyAsset
};

struct Entry
{
    QPointer<QWidget> screen;
    QString typedBox;                 // the box the cursor is still in
    QPointer<QWidget> box;            // that box (a grid's floating editor has no name of its own)
    QString typed;                    // what the save stores, when the box takes it
    QString refusal;                  // the box's refusal, when it refuses the entry
    QString saveButton = QStringLiteral("qvbSave");
    Qt::Key altKey = Qt::Key_S;
    QString question;                 // the close question's title; empty: the screen asks none
    QString menuCommand;              // a command that asks the question before it shows another entry
    std::function<QString()> stored;  // what the company database holds for the box
    QString before;                   // what it held before the typing
};

const char *name(Screen screen);
// Opens the screen in the fixture's main window and types its last box; an empty screen when
// the company could not be made.
Entry make(ScreenFixture &f, Screen screen);

}
