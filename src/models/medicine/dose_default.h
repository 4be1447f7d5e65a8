#pragma once
// Default doses for a generic and dosage form: the built-in ones of
// "medicine_db/generic_default_doses.json" (a JSON list of DoseDefault maps) and the doctor's
// own overrides, stored as the same maps. snake_case JSON.

#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvanta {

// A variant of a default for one disease or situation.
struct DoseVariant
{
    QString label{};
    QString labelBn{};
    // A dose schedule in its JSON form, with or without its "type" key.
    QJsonObject schedule{};
    QString advice{};

    // "advice" only when not empty.
    QJsonObject toJson() const;
    // Texts take their value's text form (a number as its decimal text). Throws FormatError
    // when "schedule" is missing or not a map.
    static DoseVariant fromJson(const QJsonObject &json);

    bool operator==(const DoseVariant &) const = default;
};

struct DoseDefault
{
    // The normalised generic name.
    QString generic{};
    // The schedule type of the dosage form, such as "tablet".
    QString form{};
    // A dose schedule in its JSON form, with or without its "type" key.
    QJsonObject schedule{};
    QString advice{};
    QList<DoseVariant> diseaseVariants{};
    QString ageBand = QStringLiteral("adult");
    // "ai_generated" for the built-in file, "doctor_override" for the doctor's own.
    QString source = QStringLiteral("ai_generated");
    // The default awaits clinical review.
    bool needsReview = true;
    int version = 1;

    // "advice" and "disease_variants" only when not empty.
    QJsonObject toJson() const;
    // Texts take their value's text form; "needs_review" is false only for the boolean false;
    // "version" is a number truncated to an integer. Throws FormatError when "schedule" is
    // missing or not a map, a variant is not a map, or "version" is not a number.
    static DoseDefault fromJson(const QJsonObject &json);

    bool operator==(const DoseDefault &) const = default;
};

// The answer of a default lookup.
struct ResolvedDefault
{
    DoseDefault defaultDose{};
    // The doctor's own override rather than the built-in default.
    bool isOverride = false;

    bool operator==(const ResolvedDefault &) const = default;
};

} // namespace orvanta
