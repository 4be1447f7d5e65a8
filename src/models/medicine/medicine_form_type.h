#pragma once
// The fixed catalogue of dosage forms: the formulation filter of the medicine search and the
// form picker of the medicine line editor list them in catalogue order. Constant data.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

struct MedicineFormType
{
    QString code; // short label compared with canonical dosage forms ("Tab.")
    QString nameEn; // "Tablet"
    QString nameBn;
    QString category; // one of categories()
    // The medicine line editor's panel category of the form ("tablet", "syrup", "injection",
    // "topical", "nasal", "inhaler", "suppository").
    QString panel;
    // The dose unit a line of this form starts with; the one unit table of the application.
    QString defaultUnit;

    // The 51 entries, in menu order.
    static const QList<MedicineFormType> &all();
    // "oral", "injection", "topical", "ophthalmic", "otic", "nasal", "respiratory", "rectal",
    // "vaginal".
    static const QStringList &categories();
    // The entries of the category in catalogue order; empty for an unknown category.
    static QList<MedicineFormType> getByCategory(const QString &category);
    // The first entry whose code or English name equals the text, ignoring case.
    static std::optional<MedicineFormType> getByCode(const QString &text);

    bool operator==(const MedicineFormType &) const = default;
};

} // namespace orvanta
