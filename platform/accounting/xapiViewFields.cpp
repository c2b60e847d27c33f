// Fields of a view: values read and put by name, with the checks a put makes.
#include "platform/accounting/xapiView.h"

#include "platform/accounting/FieldValues.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace accounting {

// The return value tells only whether the lookup ran; whether the code was found comes back in
// exists, so a caller must test both.
bool xapiView::codeExists(const QString &lookup, const QVariant &value, bool &exists)
{
    QString error;
    if (!m_session->store().run(lookup, {value}, error, nullptr, &exists))
        return fail(error);
    return true;
}

// Each check comes before the record is touched, so a refused put leaves the old value and its
// dirty bit as they were.
bool xapiView::putValue(const QString &name, const QVariant &value, bool verify)
{
    if (!ready())
        return false;
    const int place = m_def->indexOf(name);
    if (place < 0)
        return fail(QStringLiteral("The field %1 is not in view %2.").arg(name, m_def->id));
    const FieldDef *f = &m_def->fields.at(place);
    QVariant given = value;
    // The finders put a run of Z as the highest possible key; it stands for the widest value.
    static const QRegularExpression highest(QStringLiteral("^Z+$"));
    // With a length of 6, eight Zs are cut to "ZZZZZZ". Any other text that is too long goes on to
    // toStored uncut.
    if (f->length > 0 && value.typeId() == QMetaType::QString && value.toString().size() > f->length
        && highest.match(value.toString()).hasMatch())
        given = value.toString().left(f->length);
    QVariant stored;
    QString why;
    if (!toStored(*f, given, stored, why))
        return fail(QStringLiteral("The value \"%1\" for %2 (%3) %4.")
                        .arg(value.toString(), f->description, f->name, why));
    // A blank code skips the lookup, so a reference can be cleared. The stored form is looked up
    // rather than the given one, since that is what the record will hold.
    if (verify && !f->refView.isEmpty() && !stored.toString().trimmed().isEmpty()) {
        bool exists = false;
        if (!codeExists(f->refLookup, stored, exists))
            return false;
        if (!exists)
            return fail(QStringLiteral("%1 \"%2\" does not exist.").arg(f->description, stored.toString()));
    }
    // Value and dirty bit share the field's place in the definition and are set together.
    m_values.set(place, stored);
    m_dirty.setBit(place);
    // This comes after the new value is set, so the recalculation works from it; it also follows a
    // put without verification.
    if (m_def->id == QLatin1String("AR0032")
        && (f->name == QLatin1String("TERMCODE") || f->name == QLatin1String("DATEINVC")))
        recomputeDueDate();
    return true;
}

bool xapiView::put(const QString &name, const QVariant &value)
{
    return putValue(name, value, true);
}

bool xapiView::putNoVerify(const QString &name, const QVariant &value)
{
    return putValue(name, value, false);
}

// RawAmount marks the number as raw currency units, so it takes the same path as other puts
// without passing through a floating value.
bool xapiView::putAmount(const QString &name, Currency value, bool verify)
{
    return putValue(name, QVariant::fromValue(RawAmount{value.raw()}), verify);
}

// An unknown field gives an invalid QVariant, and a message too while the view still has its
// session.
QVariant xapiView::value(const QString &name) const
{
    const int place = m_def->indexOf(name);
    if (place < 0) {
        if (m_session) {
            m_session->beginCall();
            m_session->fail(PriorityError, QStringLiteral("The field %1 is not in view %2.").arg(name, m_def->id),
                            m_def->id);
        }
        return {};
    }
    return toPublic(m_def->fields.at(place), m_values.at(place));
}

// Unlike value(), this gives a default Currency without a message when the field is unknown or is
// not an amount.
Currency xapiView::amount(const QString &name) const
{
    const int place = m_def->indexOf(name);
    if (place < 0 || m_def->fields.at(place).type != FieldType::Amount)
        return {};
    return Currency::fromRaw(m_values.at(place).toLongLong());
}

QStringList xapiView::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : m_def->fields)
        names.append(f.name);
    return names;
}

QString xapiView::fieldDescription(const QString &name) const
{
    const FieldDef *f = m_def->field(name);
    return f ? f->description : QString();
}

int xapiView::fieldLength(const QString &name) const
{
    const FieldDef *f = m_def->field(name);
    return f ? f->length : 0;
}

// Only the definition is consulted, not the database: a code accepted here may still not exist.
// Numbers, dates and amounts refuse every code.
bool xapiView::acceptsCode(const QString &name, const QString &code) const
{
    const FieldDef *f = m_def->field(name);
    return f && (f->type == FieldType::Code || f->type == FieldType::Text) && isCodeText(code)
           && code.size() <= f->length;
}

int xapiView::presentationKind(const QString &name) const
{
    const FieldDef *f = m_def->field(name);
    return f && !f->presentation.isEmpty() ? PresentationList : 0;
}

QList<PresentationEntry> xapiView::presentationList(const QString &name) const
{
    const FieldDef *f = m_def->field(name);
    return f ? f->presentation : QList<PresentationEntry>{};
}

}
