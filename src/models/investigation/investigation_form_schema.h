#pragma once
// The entry form of one test: its kind, numeric parameter rows, descriptive fields and
// repeating tables. Part of a test's reference definition and read from the same data files.
// All types are immutable values. `fromJson` throws FormatError when a key that must hold
// text or null holds another kind of value.

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "models/investigation/wire_enum.h"

namespace orvanta {

enum class FormKind {
    quantPanel, quantSingle, imaging, hybrid, histopath, cytology, ihc, procedure, microbiology, qualitative
};

enum class FormFieldType { text, number, select, note, date, computed };

template<>
struct WireEnumTraits<FormKind>
{
    using E = FormKind;
    static constexpr const char *kTypeName = "FormKind";
    static constexpr E kDefault = E::qualitative;
    static constexpr std::array<WireEnumEntry<E>, 10> kEntries {{
        {E::quantPanel, "quantPanel", "quant_panel"},
        {E::quantSingle, "quantSingle", "quant_single"},
        {E::imaging, "imaging", "imaging"},
        {E::hybrid, "hybrid", "hybrid"},
        {E::histopath, "histopath", "histopath"},
        {E::cytology, "cytology", "cytology"},
        {E::ihc, "ihc", "ihc"},
        {E::procedure, "procedure", "procedure"},
        {E::microbiology, "microbiology", "microbiology"},
        {E::qualitative, "qualitative", "qualitative"},
    }};
};

template<>
struct WireEnumTraits<FormFieldType>
{
    using E = FormFieldType;
    static constexpr const char *kTypeName = "FormFieldType";
    static constexpr E kDefault = E::text;
    static constexpr std::array<WireEnumEntry<E>, 6> kEntries {{
        {E::text, "text", "text"},
        {E::number, "number", "number"},
        {E::select, "select", "select"},
        {E::note, "note", "note"},
        {E::date, "date", "date"},
        {E::computed, "computed", "computed"},
    }};
};

// One numeric parameter row; its units and range come from `canonicalKey`'s definition.
struct FormParameterSchema
{
    QString canonicalKey;
    QString label;
    qint64 order = 0;
    std::optional<QString> group;
    bool required = false;

    static FormParameterSchema fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// One descriptive field.
struct FormQualitativeField
{
    QString id;
    QString label;
    FormFieldType type = FormFieldType::text;
    qint64 order = 0;
    std::optional<QString> unit;
    QStringList options;
    std::optional<QString> group;
    std::optional<QString> vocabulary;
    std::optional<QString> placeholder;
    // For a computed field: the expression over other fields' values.
    std::optional<QString> formula;
    // For a computed field: the test whose measured value the field yields.
    std::optional<QString> canonicalKey;
    // For a select field: the test key under which results are filed for each option.
    QMap<QString, QString> routeKeyByOption;

    // A computed field that yields a measured test value (flagged against that test's range).
    bool isMeasuredComputed() const
    {
        return type == FormFieldType::computed && canonicalKey && !canonicalKey->isEmpty();
    }

    static FormQualitativeField fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct FormRepeatingColumn
{
    QString id;
    QString label;
    FormFieldType type = FormFieldType::text;
    QStringList options;
    std::optional<QString> unit;

    static FormRepeatingColumn fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// One repeating table.
struct FormRepeatingGroup
{
    QString id;
    QString label;
    qint64 order = 0;
    QList<FormRepeatingColumn> columns;
    // Fewest rows the table keeps; 0 (or less) means no minimum.
    qint64 minRows = 0;

    static FormRepeatingGroup fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

struct InvestigationFormSchema
{
    FormKind kind = FormKind::qualitative;
    QList<FormParameterSchema> parameters;
    QList<FormQualitativeField> qualitativeFields;
    QList<FormRepeatingGroup> repeatingGroups;

    // New lists sorted by `order`; equal orders keep their stored order.
    QList<FormParameterSchema> parametersSorted() const;
    QList<FormQualitativeField> qualitativeFieldsSorted() const;
    QList<FormRepeatingGroup> repeatingGroupsSorted() const;

    // The form of a quantitative test whose definition has units but no schema.
    static InvestigationFormSchema quantSingleDefault(const QString &canonicalKey, const QString &label);

    static InvestigationFormSchema fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

} // namespace orvanta
