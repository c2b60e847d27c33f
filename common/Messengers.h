#pragma once

#include "common/DialogService.h"

#include <QString>

namespace data { class Errors; class Connection; }
namespace accounting { class ErrorList; }

// How one deliverable words its error boxes. The program and every library show the
// same kinds of box; only these texts and counts differ between them.
struct MessengerStyle
{
    QString generalTitle;
    QString databaseTitle;
    QString accountingTitle;
    QString locationPrefix;            // printed between "In Procedure: " and the location
    QString numberSeparator;           // between number and description in the general box
    Dialogs::Icon generalIcon = Dialogs::Icon::Exclamation;
    bool generalShowsZero = false;     // the setup library shows its box for error 0 as well
    int accountingHead = 5;            // a long accounting list shows this many from its start
    int accountingTail = 2;            // and this many from its end
    bool databaseNumberLine = true;    // the "(Number ...)" line of a database error
    QString databaseContactBreak;      // between the location line and the contact line
    bool retriesLockedDatabase = false;
    QString messengerLocation;         // named when the general box itself cannot be shown
    QString databaseLocation;          // named when the database messenger fails
    QString accountingLocation;        // named when the accounting messenger fails
};

namespace Messengers {

const MessengerStyle &program();
const MessengerStyle &report();
const MessengerStyle &configure();
const MessengerStyle &ownDataFinder();
const MessengerStyle &accountingFinder();
const MessengerStyle &companySetup();

// Whether the entry at `index` (from 0) of a list of `count` is shown when only the
// first `head` and the last `tail` entries of a long list are.
bool showsEntry(int index, int count, int head, int tail);

}

// The general error box: shown when number is not 0; the current error is cleared
// in every case. Never fails towards the caller.
void ErrorMessenger(qint32 number, const QString &description, const QString &location,
                    const MessengerStyle &style = Messengers::program());

// One box per entry of the connection's error collection, which is cleared afterwards;
// an empty collection shows the caller's error through ErrorMessenger instead.
// A null collection stands for a connection that does not exist yet.
void ErrorADO(qint32 number, const QString &description, const QString &location,
              data::Errors *errors, const MessengerStyle &style = Messengers::program());

// The same for a failed database call whose own error is the connection's first entry
// (a generic failure when the collection is empty).
void ErrorADO(data::Connection &connection, const QString &location,
              const MessengerStyle &style = Messengers::program());

// One box for each entry shown of the accounting session's error list, which is cleared
// afterwards; an empty list shows the caller's error through ErrorMessenger instead.
// A null list stands for a session that is not open yet. Returns true when the caller
// should run the failed operation again: only for a style that retries a locked
// database, while retryCount is below 3.
bool ErrorACCPAC(qint32 number, const QString &description, const QString &location,
                 accounting::ErrorList *errors, const MessengerStyle &style = Messengers::program(),
                 int retryCount = 0);
