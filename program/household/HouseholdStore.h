#pragma once

#include "program/household/HouseholdRecords.h"

#include "platform/data/Recordset.h"

namespace data { class Connection; }

// Loading and writing the household records, shared by the applicant and tenant screens.
// Every routine reports its own failure in the general error box under
// "modGeneral.<routine>" and then gives false; the arrays keep what they had got so far.
namespace household {

// The list loaders replace the array wholesale. With previous true the co-applicant and
// dependant lists include members who have moved out.
bool Get_CoAplicantInfo(data::Connection &connection, qint32 applicantId, QVector<CoApplicantInfo> &list, bool previous);
bool Get_DependantInfo(data::Connection &connection, qint32 applicantId, QVector<DependantInfo> &list, bool previous);
bool Get_ReferenceInfo(data::Connection &connection, qint32 applicantId, QVector<ReferenceInfo> &list);
bool Get_EmergContactInfo(data::Connection &connection, qint32 applicantId, QVector<EmergContactInfo> &list);

// Copies an existing person into the prepared element at index, which keeps its ID,
// Relationship_ID, MoveIn and MoveOut. A contact that does not exist changes nothing.
bool Get_NewCoApplicant(data::Connection &connection, qint32 contactId, QVector<CoApplicantInfo> &list, int index,
                        qint32 applicantId);
bool Get_NewDependant(data::Connection &connection, qint32 contactId, QVector<DependantInfo> &list, int index,
                      qint32 applicantId);

// The income fields (active ones only when activeOnly), in their stored order.
bool Get_IncomeField(data::Connection &connection, data::Recordset &fields, bool activeOnly);

// One IncomeInfo per row of fields, in its order, filled with the person's stored amounts.
bool Get_Income(data::Connection &connection, const data::Recordset &fields, qint32 contactId, qint32 applicantId,
                QVector<IncomeInfo> &list);

// The fourteen writers. Each writes the element at index; an insert stores the new key
// back into the element only after it has been read back. An update must change exactly
// one row; an element whose key is still 0 takes the insert path instead. Text longer than
// its column is refused. Stamps: the current date and the login's first 20 characters.
bool AddNew_CoApplContact(data::Connection &connection, QVector<CoApplicantInfo> &list, int index, const QString &login);
bool Update_CoApplContact(data::Connection &connection, QVector<CoApplicantInfo> &list, int index, const QString &login);
bool AddNew_CoApplicant(data::Connection &connection, QVector<CoApplicantInfo> &list, int index);
bool Update_CoApplicant(data::Connection &connection, QVector<CoApplicantInfo> &list, int index);
bool AddNew_DepContact(data::Connection &connection, QVector<DependantInfo> &list, int index, const QString &login);
bool Update_DepContact(data::Connection &connection, QVector<DependantInfo> &list, int index, const QString &login);
bool AddNew_Dependant(data::Connection &connection, QVector<DependantInfo> &list, int index);
bool Update_Dependant(data::Connection &connection, QVector<DependantInfo> &list, int index);
bool AddNew_Reference(data::Connection &connection, QVector<ReferenceInfo> &list, int index);
bool Update_Reference(data::Connection &connection, QVector<ReferenceInfo> &list, int index);
bool AddNew_EmergContact(data::Connection &connection, QVector<EmergContactInfo> &list, int index);
bool Update_EmergContact(data::Connection &connection, QVector<EmergContactInfo> &list, int index);
bool AddNew_Income(data::Connection &connection, QVector<IncomeInfo> &list, int index);
bool Update_Income(data::Connection &connection, QVector<IncomeInfo> &list, int index);

// A co-applicant or dependant whole: its Contact row, then its link row, in one transaction.
// On failure nothing stays written and the element keeps the keys it had.
bool Save_CoApplicantMember(data::Connection &connection, QVector<CoApplicantInfo> &list, int index, const QString &login);
bool Save_DependantMember(data::Connection &connection, QVector<DependantInfo> &list, int index, const QString &login);

// A reference or emergency contact: a new one is stored only once it has a name, so
// *stored says whether a row was written.
bool Save_ReferenceRow(data::Connection &connection, QVector<ReferenceInfo> &list, int index, bool *stored);
bool Save_EmergContactRow(data::Connection &connection, QVector<EmergContactInfo> &list, int index, bool *stored);

// One income amount: a new one is inserted whatever its amount; a stored one is updated
// while above zero and deleted otherwise, after which the element counts as new again.
bool Save_IncomeRow(data::Connection &connection, QVector<IncomeInfo> &list, int index);

// Removing a member from this household only: the link row by its own key and owner (for a
// co-applicant also the incomes stored under this household), in one transaction. The
// person's Contact row and their places in other households stay. Failures are reported
// under location.
bool Delete_CoApplicantMember(data::Connection &connection, qint32 applicantId, const CoApplicantInfo &member,
                              const QString &location);
bool Delete_DependantMember(data::Connection &connection, qint32 applicantId, const DependantInfo &member,
                            const QString &location);
bool Delete_ReferenceRow(data::Connection &connection, qint32 applicantId, const ReferenceInfo &row,
                         const QString &location);
bool Delete_EmergContactRow(data::Connection &connection, qint32 applicantId, const EmergContactInfo &row,
                            const QString &location);

}
