/*
 * Declares a dialog built for one user id that shows the user's print settings in widgets, with
 * one method to load them, one to save them and a recordset held between the two.
 */
#pragma once

#include "platform/data/Recordset.h"

#include <QDialog>

class CommandButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

// Report Defaults: the user's printer, preview and the default report of each document kind.
class frmPrinter : public QDialog
{
    Q_OBJECT
public:
    // Sizes the four parallel arrays below, so index k, from 0 to 14, means the same document kind
    // in lblReport, txtReport, qvbBrowse and chkReport. A new kind needs its widgets in all four.
    static constexpr int Kinds = 15;
    explicit frmPrinter(bool defaultTab, qint32 userId, QWidget *parent = nullptr);

    bool m_bolDefault = false;
    qint32 m_lngUserID = 0;

    void LoadPrinterInfo();
    bool Save_PrinterInfo();

private:
    void Form_Load();
    void Load_Printers();
    void chkDefault_Click();
    void lstNames_Click();
    void chkReport_Click(int index);
    void qvbBrowse_Click(int index);
    void qvbOK_Click();
    QWidget *kindBlock(int k, QWidget *between = nullptr, QLabel *betweenLabel = nullptr);

    data::Recordset m_rsPrintInfo;
    QString m_pickedPrinter;        // set only by a pick in the list
    QTabWidget *sstPrint;
    QLabel *lblPrinter;
    QListWidget *lstNames;
    QCheckBox *chkDefault;
    QCheckBox *chkPreview;
    QCheckBox *chkState[2];
    QLabel *lblReport[Kinds];
    QLineEdit *txtReport[Kinds];
    CommandButton *qvbBrowse[Kinds];
    QCheckBox *chkReport[Kinds];
    QLabel *lblOrder;
    QComboBox *cboRentOrder;
    QComboBox *cboTentRange;
    CommandButton *qvbOK;
    CommandButton *qvbClose;
};
