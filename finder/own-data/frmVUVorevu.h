#pragma once

#include "finder/own-data/FinderKinds.h"
#include "finder/own-data/FinderQuery.h"

#include <QDialog>

class CommandButton;
class EditBox;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTableWidget;

// The finder's one dialog: criteria on top, one page of the result in the grid, the
// scroll bar beside it paging through the open result. Choices go to the library's
// result variables; closing saves the remembered criteria.
class frmVUVorevu : public QDialog
{
    Q_OBJECT
public:
    explicit frmVUVorevu(const finder::FormVariables &form, QWidget *parent = nullptr);
    ~frmVUVorevu() override;

    // What tests and the benchmark look at.
    int pageRows() const { return m_lngPageRows; }
    int startPos() const { return m_lngStartPos; }
    int recordCount() const { return m_result.recordCount(); }
    bool isActivated() const { return m_activated; }
    const finder::FinderResult &result() const { return m_result; }

    // The Find button's search with the criteria as they stand.
    void qvbFind_Click();

public Q_SLOTS:
    void done(int r) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // frame
    void buildControls();
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void saveSettings();
    int settingIndex(const QString &key, int defaultValue, int count) const;

    // criteria row
    void cboDescription_Click();
    void showCriteria(finder::ItemLayout layout);
    void autoSearchText();
    void autoSearchStatus();
    void autoSearchDates();
    void dateEdited(bool from);
    void openCalendar(bool from);
    void calendarClicked(const QDate &date);
    void keepDatesInOrder(bool fromChanged);
    QDate Return_EQEDate(const EditBox *box) const;
    QString shownDate(const QDate &date) const;
    finder::Criteria criteria(bool withText, bool withDates) const;
    bool autoSearches() const;

    // grid, paging and selection
    void runQuery(const finder::Criteria &criteria, bool layoutPass);
    void countResult(int generation);
    void setScrollRange();
    bool fillPage(int start);
    void showRows(data::Recordset &rows);
    void vsbFinder_Change(int value);
    void Size_GridColumns();
    void selectRow();
    void enableSelect();
    QString routineName() const;
    int headerWidth() const;

    finder::FormVariables m_form;
    finder::KindInfo m_info;
    finder::FinderResult m_result;

    bool m_bolLoading = false;
    bool m_bolNoRows = false;
    bool m_activated = false;
    bool m_gridLive = false;        // the grid shows rows of the current result
    bool m_settingRange = false;
    bool m_bolFromDate = true;
    bool m_bolDateChanged = false;
    qint32 m_lngPageRows = 1;
    qint32 m_lngStartPos = 0;
    qint32 m_lngPages = 0;
    int m_queryGeneration = 0;

    QLabel *lblFindBy = nullptr;
    QComboBox *cboDescription = nullptr;
    CommandButton *qvbFind = nullptr;
    QComboBox *cboCondition = nullptr;
    QCheckBox *chkAuto = nullptr;
    QLineEdit *txtSearch = nullptr;
    QComboBox *cboStatus = nullptr;
    QLabel *lblFrom = nullptr;
    QLabel *lblTo = nullptr;
    EditBox *eqeFrom = nullptr;
    EditBox *eqeTo = nullptr;
    CommandButton *qvbFrom = nullptr;
    CommandButton *qvbTo = nullptr;
    QCalendarWidget *mvwMSF = nullptr;
    QFrame *Shape1 = nullptr;
    QTableWidget *flgFinder = nullptr;
    QScrollBar *vsbFinder = nullptr;
    QCheckBox *chkSize = nullptr;
    CommandButton *qvbSelect = nullptr;
    CommandButton *qvbCancel = nullptr;
};
