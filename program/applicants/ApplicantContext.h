#pragma once

#include "program/applicants/ApplicantRecord.h"
#include "program/applicants/OfferAcceptance.h"
#include "program/rules/ProposedRent.h"

#include <QIcon>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
namespace accounting { class xapiSession; }
namespace data { class Connection; }

namespace applicants {

// What the Applicant screen takes from the program: the connection, the accounting session,
// the user, the company options, the finders and the main window's pictures and menu items.
// Tests give their own.
struct ApplicantContext
{
    data::Connection *connection = nullptr;
    accounting::xapiSession *session = nullptr;
    QString login;
    qint32 userLevel = 0;               // 0 Administrator
    bool autoSave = false;              // G_AutoSave
    bool autoDate = false;              // A_AutoDate
    bool editDateTime = false;          // A_EditDT
    bool mapping = false;               // A_Mapping
    qint32 accMethod = 0;               // G_AccMethod, 0 accrual
    int dateFormat = 11;                // G_DateFormat
    QVariant gOption;                   // G_Option
    qint32 provinceId = 0;              // G_Province_ID
    qint32 countryId = 0;               // G_Country_ID
    QList<QIcon> treeImages;            // the main window's tree pictures, from picture 1
    QList<QIcon> gridImages;            // the main window's grid pictures: 1 marked, 2 not
    RentOptions rentOptions;            // what the proposed rent of a unit reads
    RentScales rentScales;
    AcceptanceSettings acceptance;      // the company options an acceptance reads
    QVariant offerDays;                 // A_OfferDays; Null: offers without expiry
    // The day the Wait List and Offers pages list, check and record offers on.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // The offer sheet of an offer, of kind 1 market rent, 2 social assistance, 3 income-geared.
    std::function<void(qint32 offerId, int kind)> printOfferSheet;

    // The applicant and contact finders: the chosen ID, -1 when none was chosen.
    std::function<qint32(QWidget *parent)> findApplicant;
    std::function<qint32(QWidget *parent)> findContact;
    // The property and unit finders of the Offers page, within the applicant's wait-list
    // criteria: the chosen ID, 0 or less when none was chosen.
    std::function<qint32(QWidget *parent, const ApplicantInfo &applicant)> findPropertyOffer;
    std::function<qint32(QWidget *parent, const ApplicantInfo &applicant, qint32 propertyId,
                         const QString &propertyName)> findUnitOffer;
    // The accounting customer finder (type 0 without a search, 1 from the typed number):
    // the chosen number and name, empty when none.
    std::function<std::pair<QString, QString>(QWidget *parent, qint16 type, const QString &seed)> findCustomer;
    // The accounting customer checks.
    std::function<bool(const QString &number)> customerExists;
    std::function<QString(const QString &number)> customerName;
    // Panel 1 of the main window's status bar.
    std::function<void(const QString &text)> statusText;
    // Whether the signed-on user may delete applicants, asked at the moment of the deletion.
    std::function<bool()> deletePermitted;
    // Whether the signed-on user may remove an offer, asked at the moment of the removal.
    std::function<bool()> removeOfferPermitted;
    // Allows or greys one of the main window's record commands ("mnuApplicantSub5", "...Sub7").
    std::function<void(const QString &command, bool enabled)> setCommandEnabled;

    // The program's own: g_cnnDatabase, g_objSession, g_strLogin, g_rsDefaults, the finders.
    static ApplicantContext fromProgram();
};

}
