#pragma once
// The rows of the group editor, checked before the group is stored: blank rows are dropped,
// and a row that carries a dose or a duration but no medicine name is refused with a message
// (it would be stored as a medicine nobody can add).

#include "models/medicine/medicine_group_item.h"

#include <QList>
#include <QString>

#include <memory>
#include <variant>

namespace orvanta {

class MedicineGroupDraft
{
public:
    using Items = QList<std::shared_ptr<MedicineGroupItem>>;

    static inline const QString kNameRequired = QStringLiteral("Please enter a group name");

    // "Row 2 has a dose or duration but no medicine name".
    static QString unnamedRowMessage(int rowNumber);

    // The rows to store, or the message to show.
    static std::variant<Items, QString> checkRows(const Items &rows);
};

} // namespace orvanta
