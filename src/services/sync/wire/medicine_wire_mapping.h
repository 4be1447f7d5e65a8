#pragma once
// One medicine line as the backend's prescription endpoints carry it, both ways. Pure
// functions of their arguments; nothing here touches a store or the network.

#include "models/prescription/saved_prescription.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace orvanta {

class MedicineWireMapping
{
public:
    // The medicine object of the upload body. The 20-character fields go through
    // syncMedicineVarchar20 with "has schedules" = the line's schedules text is not empty.
    static QJsonObject savedMedicineToJson(const SavedMedicine &m);
    // The backend keeps some fields in 20-character columns: trimmed; nothing for an empty
    // text or "?"; a longer text is cut without schedules and left out with them (the
    // schedules then carry it in full).
    static std::optional<QString> syncMedicineVarchar20(const QString &text, bool hasSchedules);
    // For the download: the local text when the server's is the same text cut to its
    // 20-character column, so a download never shortens a full local text.
    static QString keepFullMedicineText(const QString &local, const QString &server);
    // One downloaded medicine object as a line; a missing id becomes the current time in
    // milliseconds.
    static std::shared_ptr<SavedMedicine> medicineFromJson(const QJsonObject &m);
};

} // namespace orvanta
