/*
 * Menu commands of the main window that open the document lists: four differ only in the ListKind
 * they hand to one shared function, while arrears goes through its own.
 */
#include "program/documents/frmArrears.h"
#include "program/documents/frmShow.h"

#include "platform/ui/WaitCursor.h"
#include "program/session/frmMDI.h"

using documents::ListKind;

void frmMDI::mnuFileChargeView_Click()
{
    // A named local, so it lasts until the handler returns and spans the whole call below.
    WaitCursor wait;
    documents::Show_TransactionList(ListKind::Charges);
}

void frmMDI::mnuFileCreditView_Click()
{
    WaitCursor wait;
    documents::Show_TransactionList(ListKind::CreditNotes);
}

void frmMDI::mnuFilePaymentView_Click()
{
    WaitCursor wait;
    documents::Show_TransactionList(ListKind::Payments);
}

void frmMDI::mnuFilePrepayView_Click()
{
    WaitCursor wait;
    documents::Show_TransactionList(ListKind::Prepayments);
}

void frmMDI::mnuFileArrears_Click()
{
    WaitCursor wait;
    documents::Show_ArrearsList();
}
