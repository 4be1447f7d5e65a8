#include "widgets/clinical/clinical_item.h"

#include <QStringList>

namespace orvanta {

ClinicalItem ClinicalItem::copyWith(std::optional<QString> newValue, std::optional<QString> newForField,
                                    std::optional<QString> newDuration, std::optional<QString> newNote) const
{
    return ClinicalItem{text, newValue.value_or(value), newForField.value_or(forField), newDuration.value_or(duration),
                        newNote.value_or(note)};
}

QString ClinicalItem::toFormattedString() const
{
    QStringList parts{text};
    if (!value.isEmpty())
        parts.append(value);
    if (!forField.isEmpty()) {
        parts.append(QStringLiteral("for ") + forField);
        if (!duration.isEmpty())
            parts.append(duration);
    }
    if (!note.isEmpty())
        parts.append(QLatin1Char('(') + note + QLatin1Char(')'));
    return parts.join(QLatin1Char(' '));
}

} // namespace orvanta
