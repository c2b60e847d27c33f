#pragma once

#include <QDate>
#include <QLineEdit>
#include <QTime>

// The entry box for text, numbers, amounts, codes, dates and times, also used as the
// floating grid editor. Give it the system's control name ("eqeAmount") as objectName.
// Keys that would make the text something its type cannot become are refused as typed;
// whether a finished entry is complete is asked with isAcceptable().
class EditBox : public QLineEdit
{
    Q_OBJECT
public:
    // Numbered as the screens and the company date-format option name them.
    enum class EditType {
        Text = 0,
        Number = 1,   // whole or decimal number with decimals()
        DateMDY = 4,  // "MM/DD/YYYY"
        Time = 5,
        Amount = 6,   // money, decimals() places (2 unless set)
        Currency = 7, // money as shown in the currency format
        Code = 9,     // accounting codes: upper case
        Date = 11,    // the workstation's short date
    };

    explicit EditBox(QWidget *parent = nullptr);
    explicit EditBox(const QString &objectName, QWidget *parent = nullptr);

    EditType editType() const { return m_type; }
    void setEditType(EditType type);
    // For a stored edit-type number; unknown numbers give Text.
    static EditType editTypeFromCode(int code);
    // The date type the company's date format option asks for: 4 month/day/year, any other
    // value (11, or 0 for none chosen) the workstation's short date.
    static EditType dateType(int companyDateFormat);

    // Places after the decimal point; -1 means as many as typed (Number) or 2 (money).
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    bool isDateType() const { return m_type == EditType::Date || m_type == EditType::DateMDY; }
    bool isMoneyType() const { return m_type == EditType::Amount || m_type == EditType::Currency; }

    // Empty, or a complete entry of the box's type.
    bool isAcceptable() const;
    // The typed date or time; invalid when empty or incomplete.
    QDate date() const;
    QTime time() const;

    static QDate parseDate(const QString &text, EditType type);
    static QTime parseTime(const QString &text);
    // The pattern a date type shows dates in.
    static QString dateFormat(EditType type);

Q_SIGNALS:
    // F5 in a date box: the screen opens its calendar.
    void calendarRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyType();

    EditType m_type = EditType::Text;
    int m_decimals = -1;
};
