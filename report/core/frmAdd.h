#pragma once

#include <QDialog>

class CommandButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

// Add Report: one layout file added to the current group's report list, custom or data pipe.
class frmAdd : public QDialog
{
    Q_OBJECT
public:
    // lstReports is the selector's list, which gets the new entry's line.
    explicit frmAdd(QListWidget *lstReports = nullptr, QWidget *parent = nullptr);

    QString m_strReportFile;
    QString m_strReportName;
    bool m_blnFileEdited = false;
    // The kind the visible choice stands for: 0 custom, else the picked data-pipe kind.
    int reportType() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void optCustom_Click();
    void optPipe_Click();
    void qvbBrowse_Click();
    void qvbOK_Click();
    QListWidget *m_lstReports;
    QLineEdit *txtFile;
    CommandButton *qvbBrowse;
    QRadioButton *optCustom;
    QRadioButton *optPipe;
    QComboBox *cboPipe;
    CommandButton *qvbOK;
    CommandButton *qvbCancel;
};
