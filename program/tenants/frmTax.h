#pragma once

#include "program/rules/CustomerExport.h"

#include <QDialog>

class CommandButton;
class EditBox;
class FlexGrid;
class QComboBox;
class QLabel;
class TaxClassGrid;

// "Accounting Tax Settings": the receivables settings a tenant would be created with as an
// accounting customer. It opens with the company's export defaults, checks every typed code
// against the ledger, and writes each accepted value at once into the program-wide tax-setting
// values. It writes nothing to the database; there is no cancel.
class frmTax : public QDialog
{
    Q_OBJECT
public:
    enum class Field { GroupCode, AccountSet, TermsCode, TaxGroup };

    explicit frmTax(const CustomerDefaults &defaults, QWidget *parent = nullptr);

    // Leaving a code field: true accepts the leave; false has shown the check's box, selected
    // the text and keeps the focus in the field.
    bool Leave_Field(Field field);
    // A finder button (or F5 in its field).
    void Click_Finder(Field field);

    EditBox *field(Field which) const;
    QLabel *description(Field which) const;
    TaxClassGrid &taxGrid() const { return *m_taxGrid; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void fitGridToColumns();
    void Form_Load();
    void accept(Field field);
    void clearTaxGroup();
    void loadTaxGroup(const QString &taxGroup);
    void Fetch_AccountSetDefault(const QString &groupCode);
    void Fetch_TermsCodeDefault(const QString &groupCode);
    // Keeps the tax group only when it fits the account set's currency.
    bool taxGroupFits(const QString &accountSet);

    CustomerDefaults m_defaults;
    EditBox *m_fields[4] = {};
    QLabel *m_descriptions[4] = {};
    CommandButton *m_finders[4] = {};
    QComboBox *m_cboCustType = nullptr;
    FlexGrid *m_flgTax = nullptr;
    CommandButton *m_qvbOK = nullptr;
    TaxClassGrid *m_taxGrid = nullptr;
    bool m_bolChanged = false;
    bool m_leaving = false;
};

// Opens the tax-settings dialog over owner, modal, with the company's export defaults.
void Show_TaxSettings(QWidget *owner, const CustomerDefaults &defaults);
