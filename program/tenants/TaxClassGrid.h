#pragma once

#include "common/AccountingCodes.h"

#include <QObject>
#include <array>

class FlexGrid;
class QWidget;

// The tax authorities of the tax-settings dialog's tax group, one row per authority position
// (rows 0 to 4 for positions 1 to 5), and the customer tax class the user gives each. Rows up
// to the last authority take a class, typed over the cell or chosen with the class finder; an
// accepted class goes at once into the program-wide class of its position.
class TaxClassGrid : public QObject
{
    Q_OBJECT
public:
    // The widgets Tab and Shift+Tab leave the grid for.
    TaxClassGrid(FlexGrid &grid, QWidget *after, QWidget *before, QObject *parent = nullptr);

    // Reads the group's authorities; a group that is not found keeps the entries and gives 0.
    void Load_Authorities(const QString &taxGroup);
    // Every authority starts with class 1, the other positions with none.
    void Save_TaxClasses();
    // Shows the authorities with the program-wide classes, or the company default class of a
    // position without one, and each class's description.
    void Fill_TaxGrid(const std::array<QString, 5> &defaultClasses);
    // The tax group was emptied: the cells go, the entries and the count stay.
    void Clear_TaxGrid();
    // Runs the class finder for a row.
    void Find_TaxClass(int row);

    const TaxAuthorities &authorities() const { return m_arrTaxAuthority; }
    int authorityCount() const { return m_intAuthorityCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checkTypedClass(int row, int column, const QString &text);
    void classCommitted(int row, int column, const QString &text);
    void classRefused(int row, int column);

    FlexGrid &m_grid;
    QWidget *m_after;
    QWidget *m_before;
    TaxAuthorities m_arrTaxAuthority;
    int m_intAuthorityCount = 0;
    int m_ignoreRow = -1;          // a class typed into an empty cell is not taken over
    bool m_fromFinder = false;
};
