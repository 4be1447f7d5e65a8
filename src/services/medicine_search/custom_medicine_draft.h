#pragma once
// What the doctor typed into the add-medicine form, and the record it becomes. A medicine
// without a brand name or a dosage form is refused with a message (the upload skips rows
// without a form, so such a medicine would stay on this machine only); nothing typed is lost.

#include "models/medicine/medicine_data.h"

#include <QList>
#include <QPair>
#include <QString>

#include <variant>

namespace orvanta {

struct CustomMedicineDraft
{
    QString brandName;
    QString dosageForm;
    QString manufacturer;
    // Generic names in the order chosen, each with its strength as typed (may be blank).
    QList<QPair<QString, QString>> generics;

    static inline const QString kBrandRequired = QStringLiteral("Brand name is required");
    static inline const QString kFormRequired = QStringLiteral("Dosage form is required");

    // The record, or the message to show.
    std::variant<MedicineData, QString> build() const;
    // "Paracetamol 500 mg + Amlodipine".
    QString composition() const;
};

} // namespace orvanta
