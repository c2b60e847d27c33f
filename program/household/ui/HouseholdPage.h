#pragma once

#include "program/household/HouseholdFields.h"
#include "program/household/ui/HouseholdHost.h"

#include "common/OptionLists.h"
#include "platform/data/Recordset.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <array>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace household {

// The household page: six categories ("optDetail0".."optDetail5"), the people of the chosen
// one in a scrolling list ("msfgName") and the details of the person chosen in a grid of
// fields ("msfgDetail") edited through floating editors; in the Income category the
// person's social-assistance settings and monthly totals. A change is written when the
// person, the category or the cell's row is left, or on the screen's Save; a member is
// removed from this household only.
class HouseholdPage : public QWidget
{
    Q_OBJECT
public:
    HouseholdPage(const PageDescription &description, HouseholdHost &host, QWidget *parent = nullptr);
    ~HouseholdPage() override;

    // Loading: the owner's members read afresh; the income fields are the active ones the
    // screen read on activation. Both rebuild the page on category 0.
    bool loadMembers(qint32 ownerId);
    void clear();
    void setIncomeFields(const data::Recordset &fields);

    Members &members() { return m_members; }
    const Members &members() const { return m_members; }
    const QVector<IncomeInfo> &incomes() const { return m_incomes; }
    int category() const { return m_category; }
    int personRow() const { return m_personRow; }
    bool hasChanges() const { return m_detailChanged || !m_benefitsPending.isEmpty(); }

    // Commands of the page, public for the screen and the tests.
    void optDetail_Click(int category);
    void msfgName_EnterCell(int row);
    void insertMember();
    void deleteMember();
    void findMember();
    // Copies the open editor into the records; false when its entry was refused.
    bool Copy_DetailInfo();
    // Writes what the page holds for the person shown; false when a write failed.
    bool Save_DetailInfo();
    // Rebuilds the grids for the category shown, on its first person.
    void Setup_DetailGrids();
    void Hide_Floaters();
    // The owner's incomes shown again (after the owner was first stored).
    void reloadOwnerIncome();
    // Co-applicants or dependants listed with (previous) or without the members who moved
    // out, after what the page holds is written; false when that write was refused.
    bool showPreviousMembers(int category, bool previous);
    bool previousShown(int category) const { return m_previousShown.contains(category); }
    // A household paying market rent takes no social assistance: the settings are cleared
    // and closed while it does.
    void setSocialAssistanceAllowed(bool allowed);

    FlexGrid *detailGrid() const { return m_msfgDetail; }
    QTableWidget *nameList() const { return m_msfgName; }
    QToolButton *finderButton() const { return m_picFloat; }
    QRadioButton *categoryButton(int category) const { return m_optDetail[category]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPage();
    void showIncomeControls(bool visible);
    const QVector<DetailRow> &rowsOf(int category) const;
    DetailRow detailRow(int row) const;
    QVariant valueAt(int row) const;
    void setValueAt(int row, const QVariant &value);
    QString optionText(qint32 kind, qint32 id);
    const QList<OptionRow> &optionRows(qint32 kind);
    void Fill_NameGrid();
    void Fill_DetailGrid();
    void fillDetailCell(int row);
    void highlightPerson(int row);
    void placeFinder();
    void startMember();
    void markChanged();
    bool saveMember(int category, int index);
    bool saveIncomeRow(int row);
    bool saveBenefits();
    bool ownerStoredFirst();
    void detailCommitted(int row, const QString &text, qint32 id);
    void detailRefused(int row);
    void checkedClicked(int row);
    void nameCellChanged(int row);
    void afterDelete(int category);
    bool confirmMoveOut(int row, const QDate &date);
    void leaveMovedOut();

    // Income (HouseholdPageIncome.cpp)
    void Get_Income(qint32 contactId, qint32 ownerId);
    void Calculate_IncomeTotals();
    Benefits shownBenefits() const;
    void setShownBenefits(const Benefits &benefits);
    void showBenefits(const Benefits &benefits);
    void chkODSP_Click(bool on);
    void chkOW_Click(bool on);
    void cboOW_Click(int index);
    void txtIndiv_LostFocus();
    bool incomeOwnerShown() const { return m_personRow <= 0; }
    qint32 incomeContact() const;

    PageDescription m_description;
    HouseholdHost &m_host;
    Members m_members;
    QVector<IncomeInfo> m_incomes;
    data::Recordset m_incomeFields;
    QHash<qint32, QList<OptionRow>> m_options;

    int m_category = catOwner;
    int m_personRow = 0;
    bool m_loading = false;
    bool m_detailChanged = false;
    QSet<int> m_incomeRowsChanged;
    QSet<int> m_benefitsPending;            // co-applicants whose settings wait to be written
    bool m_indivChanged = false;
    bool m_assistanceAllowed = true;
    QSet<int> m_previousShown;              // categories listing members who moved out

    std::array<QRadioButton *, CategoryCount> m_optDetail{};
    QTableWidget *m_msfgName = nullptr;
    FlexGrid *m_msfgDetail = nullptr;
    QToolButton *m_picFloat = nullptr;
    QPushButton *m_qvbAddMember = nullptr;
    QFrame *m_incomeBox = nullptr;
    QCheckBox *m_chkOW = nullptr;
    QCheckBox *m_chkODSP = nullptr;
    QComboBox *m_cboOW = nullptr;
    QLabel *m_lblIndiv = nullptr;
    QLineEdit *m_txtIndiv = nullptr;
    QLabel *m_lblDMIncome = nullptr;
    QLabel *m_lblDTIncome = nullptr;
};

}
