#pragma once

#include "platform/accounting/Criteria.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace accounting { class xapiSession; class xapiView; }

class frmAPFinder;

// One grid column of the lookup: the view field it shows, its width in twips, its alignment.
struct FinderColumn
{
    QString fieldname;
    qint32 ColWidth = 0;
    qint16 Alignment = 1;
};

// What the dialog's grid shows: row 0 is the heading, rows from 1 hold one batch of records.
struct FinderGridRows
{
    QStringList heading;
    QList<QStringList> rows;            // grid row r is rows[r - 1]
    int currentRow = 1;
    int selectionEnd = 1;               // last row of the selected range
    int count() const { return static_cast<int>(rows.size()) + 1; }   // heading included
    QString text(int row, int col) const { return row >= 1 && row <= rows.size() ? rows.at(row - 1).value(col) : QString(); }
};

// Turns one accounting view into a browsable list for the lookup dialog. It never reads the
// whole view: it keeps the key texts of the first and last rows shown and of the ends of the
// filtered view, and asks for every further page with a key-range condition.
class Finder
{
public:
    Finder();
    ~Finder();
    Finder(const Finder &) = delete;
    Finder &operator=(const Finder &) = delete;

    QString FinderResult1;
    QString FinderResult2;
    QString ResultField1;
    QString ResultField2;
    QString FinderCaption;
    accounting::Criteria FinderPrepare;         // the lookup's fixed conditions
    qint16 FinderDefault = 0;                   // 0 no seed shown, 1 in the search box, 2 by name containing it
    QString FinderSeed;
    accounting::Criteria FinderSeedPrepare;     // conditions made from the seed by the caller
    bool SkipFirst = false;

    void SetFinderView(accounting::xapiSession *sess, accounting::xapiView *view, const QString &maxValue,
                       qint16 viewOrder);
    void SetFieldValue(const QString &Name, const QVariant &value);
    void AddFinderCol(const QString &fieldname, qint32 ColNum, qint32 ColWidth, qint16 Alignment);
    void ShowFinder();

    // Fills the Find By lists and the first page; the dialog runs it at every resize.
    void PrepareFinder(const QString &textboxStartingValue, qint16 ColNumOfOrderKey);
    // condition 0 "Starts with", 1 "Contains".
    void FindNow(const QString &Field, qint16 condition, QString searchString);

    void GOTOTOP();
    void GOTOBOT();
    void NEXTBATCH();
    void PREVBATCH();
    void NEXTLINE();
    void PREVLINE();
    bool atTop() const { return m_topKey == m_firstShownKey; }
    bool atBot() const { return m_bottomKey == m_lastShownKey; }

    // What the dialog shows and offers.
    const FinderGridRows &grid() const { return m_grid; }
    void setCurrentRow(int row, int selectionEnd = -1);
    const QList<FinderColumn> &columns() const { return m_cols; }
    QStringList findByFields() const { return m_findBy; }
    QStringList findByDescriptions() const { return m_findDesc; }
    // How many characters the search box takes for a Find By entry: the length of the field
    // it searches; 0 for none.
    int searchLength(int findBy) const;
    int batchRows() const { return m_batchRows; }
    bool columnsWiderThanGrid() const { return m_narrowGrid; }
    void setGridSize(int widthTwips, int heightTwips);

    // Set for the dialog while the lists are prepared: the search box text, Find By entry and condition.
    struct Preset
    {
        QString search;
        int findBy = 0;
        int condition = 0;
    };
    const Preset &preset() const { return m_preset; }

    // Hook for the dialog: called after each fill so it can place the scroll bar.
    void setDialog(frmAPFinder *dialog) { m_dialog = dialog; }

private:
    void FillFinderGrid(const accounting::Criteria &filter);
    void StartFinderWith(const accounting::Criteria &filter, const QString &startValue);
    void SetupFinderGrid();
    void ClearFinderGrid();
    QString Pickup_FieldText(int col) const;
    QString Pickup_Presentation_String(int col, int code) const;
    QString keyText() const { return Pickup_FieldText(m_orderKeyCol); }
    QStringList rowTexts() const;
    accounting::Criteria withKey(accounting::Criteria filter, accounting::Op op, const QString &key) const;
    bool browseFrom(const accounting::Criteria &filter, bool ascending, bool applyPreset);
    bool fetch();
    void selectLastRow();
    void updateScroll();
    bool report(const QString &location);

    accounting::xapiSession *m_session = nullptr;
    accounting::xapiView *m_view = nullptr;
    std::unique_ptr<accounting::xapiView> m_ownClasses;     // tax classes are browsed through our own pair
    std::unique_ptr<accounting::xapiView> m_ownClassLinks;
    QString m_maxKeyValue;
    int m_fitRows = 12;
    int m_batchRows = 12;
    bool m_narrowGrid = false;
    int m_gridWidth = 9255;
    int m_gridHeight = 3300;
    QString m_topKey;
    QString m_bottomKey;
    QString m_firstShownKey;
    QString m_lastShownKey;
    accounting::Criteria m_browseFilter;
    QString m_orderKeyField;
    int m_orderKeyCol = 0;
    accounting::Criteria m_preparedFilter;
    QList<FinderColumn> m_cols;
    QString m_presetFieldName;
    QVariant m_presetFieldValue;
    qint16 m_viewOrder = 0;
    FinderGridRows m_grid;
    QStringList m_findBy;
    QStringList m_findDesc;
    Preset m_preset;
    frmAPFinder *m_dialog = nullptr;
};
