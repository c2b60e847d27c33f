#pragma once

#include "tests/support/AccountingTestCompany.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Acts on the lookup dialog once it is up, as the user would; the lookup call returns when
// the action closes it.
inline void whenFinderShows(std::function<void(QDialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QDialog *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmAPFinder") && w->isVisible())
                dialog = qobject_cast<QDialog *>(w);
        }
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
        // A step that failed to close the dialog must not hang the run.
        QTimer::singleShot(3000, dialog, [dialog] { dialog->done(QDialog::Rejected); });
    });
    timer->start();
}

// Terms codes A01 to A<n>, a view whose two columns fit the grid, so a page is 12 rows.
inline bool addTermsCodes(AccountingTestCompany &company, int n)
{
    for (int i = 1; i <= n; ++i) {
        if (!company.setup().addTerms(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("Terms %1").arg(i), i))
            return false;
    }
    return true;
}
