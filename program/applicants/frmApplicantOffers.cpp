// The Offers page: the applicant's offers side by side, answered or removed here, accepted
// through the one acceptance both screens share.
#include "program/applicants/frmApplicant.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/OfferAcceptance.h"
#include "program/applicants/OfferScreenRules.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QPalette>

namespace applicants {

namespace {

enum OfferRow_ { rowProperty, rowPropertyName, rowUnit, rowStatus, rowOffered, rowExpires, rowStatusChanged, rowAvailable,
                 rowMoveIn, rowRent, rowMarketRent, rowComment };

QVector<grid::DropDownItem> statusItems()
{
    QVector<grid::DropDownItem> items;
    for (qint32 status = offerOffered; status <= offerRefused; ++status)
        items.append({offerStatusText(status), status});
    return items;
}

}

void frmApplicant::connectOffers()
{
    // Only the status of an open offer is chosen here.
    m_msfgOffer->setCellRule([this](int row, int column) {
        grid::Column c = m_msfgOffer->columnDefinitions().value(column);
        if (row == rowStatus && column < m_storedOffers.size() && m_storedOffers[column].status == offerOffered)
            return grid::Column::dropDown(c.title, c.widthTwips, statusItems());
        return c;
    });
    connect(m_msfgOffer, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &, qint32 id) {
        if (row == rowStatus && !m_bolLoading)
            offerStatusChosen(column, id);
    });
    connect(m_msfgOffer, &QTableWidget::currentCellChanged, this, [this](int, int column) { msfgOffer_EnterCell(column); });
    connect(m_qvbOfferPrint, &QAbstractButton::clicked, this, [this] { qvbOfferPrint_Click(); });
}

void frmApplicant::fillOfferGrid()
{
    FlexGrid::FillGuard guard(*m_msfgOffer);
    m_msfgOffer->setRows(12);
    const auto date = [this](const QDate &d) { return d.isValid() && d.year() >= 1900 ? Display_Date(d, m_context.dateFormat) : QString(); };
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < m_storedOffers.size() && column < m_msfgOffer->columnCount(); ++column) {
        const StoredOffer &o = m_storedOffers[column];
        const QStringList cells = {o.propertyNumber, o.propertyName, o.unitNumber, offerStatusText(o.status),
                                   date(o.offerDate), date(o.expires), date(o.statusChange), date(o.dateAvail),
                                   date(o.proMoveIn), o.rent.toCurrencyString(), o.marketRent.toCurrencyString(), o.comment};
        for (int row = 0; row < cells.size(); ++row) {
            m_msfgOffer->setCellText(row, column, cells[row]);
            if (QTableWidgetItem *item = m_msfgOffer->item(row, column)) {
                if (o.status != offerOffered)
                    item->setForeground(grey);
                if (row == rowRent || row == rowMarketRent)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }
    m_offerColumn = -1;
    m_qvbOfferPrint->setEnabled(false);
}

void frmApplicant::msfgOffer_EnterCell(int column)
{
    if (m_bolLoading)
        return;
    m_offerColumn = column;
    const bool stored = column >= 0 && column < m_storedOffers.size();
    const bool open = stored && m_storedOffers[column].status == offerOffered;
    setCommand(QStringLiteral("mnuApplicantSub7"), open);
    m_qvbOfferPrint->setEnabled(stored);
}

void frmApplicant::offerStatusChosen(int column, qint32 status)
{
    if (column < 0 || column >= m_storedOffers.size() || m_storedOffers[column].status != offerOffered)
        return;
    if (status == offerAccepted)
        Accept_Offer(column);
    else if (status >= offerDeclined && status <= offerRefused)
        Decline_Offer(column, status);
}

void frmApplicant::Accept_Offer(int column)
{
    const StoredOffer offer = m_storedOffers[column];
    AcceptanceRequest request;
    request.offerId = offer.id;
    request.firstName = m_udtApplicant.FirstName;
    request.lastName = m_udtApplicant.LastName;
    request.accpacId = m_udtApplicant.AccpacID;
    request.property = offer.propertyNumber;
    request.unit = offer.unitNumber;
    request.location = QStringLiteral("frmApplicant.Accept_Offer");
    const auto backToOffered = [this] { fillOfferGrid(); };
    if (Dialogs::message(QStringLiteral("Are you sure that ") + request.firstName + QLatin1Char(' ') + request.lastName
                             + QStringLiteral(" has accepted\r\nthe Offer for ") + request.property + QStringLiteral(" - ")
                             + request.unit + QLatin1Char('.'),
                         Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Accept Offer"), 2)
        != Dialogs::Answer::Yes) {
        backToOffered();
        return;
    }
    // The tenant is made from the applicant as stored.
    if (isChanged() && !qvbSave_Click()) {
        backToOffered();
        return;
    }
    const std::optional<QString> number = chooseTenantNumber(*m_context.connection, m_udtApplicant.AccpacID);
    if (!number) {
        backToOffered();
        return;
    }
    AcceptanceContext context{m_context.connection, m_context.session, m_context.login, m_context.acceptance,
                              QDate::currentDate()};
    const AcceptOutcome outcome = acceptOffer(context, offer.id, *number, request.location);
    if (outcome.status != AcceptStatus::Accepted) {
        backToOffered();
        return;
    }
    const bool was = m_bolLoading;
    m_bolLoading = true;
    m_udtApplicant.Status = Rented;
    m_udtApplicant.StatusChange = context.today;
    m_cboStatus->setCurrentIndex(1);
    m_eqeStatusChange->setText(Display_Date(QVariant(context.today), m_context.dateFormat));
    m_bolLoading = was;
    Get_Offers(m_udtApplicant.ID);
    m_bolChanged = false;
    m_bolOfferChanged = false;
    m_qvbSave->setEnabled(false);
    Enable_ApplicantControls(false);
}

void frmApplicant::Decline_Offer(int column, qint32 status)
{
    const StoredOffer offer = m_storedOffers[column];
    const QString word = offerStatusText(status);
    const QString phrase = status == offerDeclined   ? QStringLiteral("has declined the Offer")
                           : status == offerExpired ? QStringLiteral("let the offer expire")
                                                    : QStringLiteral("was refused the offer");
    const Dialogs::Answer answer = Dialogs::message(
        QStringLiteral("Are you sure that ") + m_udtApplicant.FirstName + QLatin1Char(' ') + m_udtApplicant.LastName
            + QLatin1Char(' ') + phrase + QStringLiteral("\r\nfor ") + offer.propertyName + QStringLiteral(" - ")
            + offer.unitNumber + QLatin1Char('.'),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, word + QStringLiteral(" Offer"), 2);
    if (answer == Dialogs::Answer::Yes) {
        switch (closeOffer(*m_context.connection, offer.id, status, m_context.login)) {
        case OfferWrite::Written:
            break;
        case OfferWrite::NotOpen:
            Dialogs::message(QStringLiteral("This offer has been changed at another workstation."), Dialogs::Buttons::Ok,
                             Dialogs::Icon::Exclamation, word + QStringLiteral(" Offer"));
            break;
        default:
            ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Decline_Offer"));
            break;
        }
    }
    Get_Offers(m_udtApplicant.ID);
}

void frmApplicant::Delete_OfferOne()
{
    setCommand(QStringLiteral("mnuApplicantSub7"), false);
    // The level is asked again here: the menu is not the only way in.
    if (m_context.removeOfferPermitted && !m_context.removeOfferPermitted())
        return;
    if (m_offerColumn < 0 || m_offerColumn >= m_storedOffers.size() || !m_context.connection)
        return;
    const StoredOffer offer = m_storedOffers[m_offerColumn];
    switch (removeOffer(*m_context.connection, offer.id)) {
    case OfferWrite::Written:
        break;
    case OfferWrite::NotOpen:
        Dialogs::message(QStringLiteral("Only an open offer can be removed."), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Remove Offer"));
        break;
    default:
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Delete_OfferOne"));
        return;
    }
    qint32 count = 0;
    if (countOffers(*m_context.connection, m_udtApplicant.ID, &count))
        m_udtApplicant.OffersMade = count;
    Get_Offers(m_udtApplicant.ID);
}

void frmApplicant::qvbOfferPrint_Click()
{
    if (m_offerColumn < 0 || m_offerColumn >= m_storedOffers.size() || !m_context.printOfferSheet)
        return;
    m_context.printOfferSheet(m_storedOffers[m_offerColumn].id,
                              offerSheetKind(m_udtApplicant.MarketRent, m_udtApplicant.ODSP, m_udtApplicant.OW));
}

}
