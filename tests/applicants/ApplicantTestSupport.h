#pragma once

#include "program/applicants/ApplicantContext.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QWidget>

class QWidget;
namespace data { class Connection; }

// The Applicant screen's context for tests and the rows its tests start from.
namespace appltest {

// The test database, a login, month/day/year dates, no finders unless given. The record
// commands the screen allows or greys are kept in *commands when given.
applicants::ApplicantContext context(data::Connection &connection, QHash<QString, bool> *commands = nullptr);

// A stored applicant with its person: received on the date at 10:30, Applied unless told.
int addApplicant(data::Connection &connection, const QString &number, const QString &lastName,
                 const QString &firstName, int status = 0, const QDate &received = QDate(2026, 3, 2));

// An offer of a fresh unit to the applicant.
int addOffer(data::Connection &connection, int applicantId, int status);

template <class T = QWidget>
T *child(QWidget &screen, const QString &name)
{
    return screen.findChild<T *>(name);
}

}
