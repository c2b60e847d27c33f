#pragma once

#include "configure/AutoNumberRules.h"

#include <QDialog>

class CommandButton;
class QCheckBox;
class QLabel;
class QLineEdit;
namespace data { class Connection; }

// Whether each kind of record and document is numbered automatically, and from which
// prefix and next number. Modal: construct, then exec().
class frmAutoNum : public QDialog
{
    Q_OBJECT
public:
    frmAutoNum(data::Connection &connection, bool xpStyle, QWidget *parent = nullptr);

    void qvbOK_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showEntries();
    void applyRowLook(int k);
    void redrawPreview(int k);
    int kindOf(QObject *box, QLineEdit *const (&boxes)[autonum::KindCount]) const;

    data::Connection &m_connection;
    autonum::Entries m_working;
    autonum::Entries m_loaded;
    bool m_firstKey[autonum::KindCount] = {};
    bool m_changed = false;
    int m_conflict = -1;

    QCheckBox *chkUseAuto[autonum::KindCount];
    QLineEdit *txtPrefix[autonum::KindCount];
    QLineEdit *txtNumber[autonum::KindCount];
    QLabel *lblNext[autonum::KindCount];
    CommandButton *qvbOK, *qvbCancel;
};
