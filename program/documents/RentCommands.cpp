/*
 * Menu handlers of the main window: each opens a document screen, and those for new documents
 * first fill a preset that tells a shared screen what to enter.
 */
#include "program/documents/frmCharge.h"
#include "program/documents/frmPayment.h"
#include "program/documents/frmRent.h"

#include "program/session/frmMDI.h"

#include <QApplication>

void frmMDI::mnuFileRents_Click()
{
    // Qt stacks override cursors, so every path out of here must restore this one or the wait
    // cursor stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    documents::Show_RentScreen();
    QApplication::restoreOverrideCursor();
}

// The main window's openers name no screen to refresh.
void frmMDI::mnuFileChargeNew_Click()
{
    documents::frmCharge::Preset preset;
    preset.kind = documents::ChargeKind::Charge;
    documents::Show_ChargeScreen(preset);
}

void frmMDI::mnufileCreditNew_Click()
{
    documents::frmCharge::Preset preset;
    // Only the kind separates this from a new charge.
    preset.kind = documents::ChargeKind::CreditNote;
    documents::Show_ChargeScreen(preset);
}

void frmMDI::mnuFilePaymentNew_Click()
{
    documents::frmPayment::Preset preset;
    preset.mode = documents::frmPayment::PaymentMode;
    documents::Show_PaymentScreen(preset);
}

void frmMDI::mnuFilePrepayNew_Click()
{
    documents::frmPayment::Preset preset;
    preset.mode = documents::frmPayment::PrepaymentMode;
    documents::Show_PaymentScreen(preset);
}
