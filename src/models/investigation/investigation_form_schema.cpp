#include "models/investigation/investigation_form_schema.h"

#include <algorithm>

#include <QJsonArray>

#include "models/investigation/reference_json.h"

namespace orvanta {

namespace rj = reference_json;

namespace {

template<typename T>
QList<T> sortedByOrder(QList<T> list)
{
    std::stable_sort(list.begin(), list.end(), [](const T &a, const T &b) { return a.order < b.order; });
    return list;
}

template<typename T>
void insertObjects(QJsonObject &o, const char *key, const QList<T> &list)
{
    if (list.isEmpty())
        return;
    QJsonArray out;
    for (const T &item : list)
        out.append(item.toJson());
    o.insert(QLatin1String(key), out);
}

FormFieldType fieldType(const QJsonObject &json, const char *record)
{
    return fromWire<FormFieldType>(rj::textOrNull(json, "type", record));
}

} // namespace

FormParameterSchema FormParameterSchema::fromJson(const QJsonObject &json)
{
    constexpr const char *kRecord = "FormParameterSchema";
    FormParameterSchema p;
    p.canonicalKey = rj::textForm(json, "canonicalKey");
    p.label = rj::textForm(json, "label");
    p.order = rj::integerRule(json, "order");
    p.group = rj::textOrNull(json, "group", kRecord);
    p.required = rj::isTrue(json, "required");
    return p;
}

QJsonObject FormParameterSchema::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("canonicalKey"), canonicalKey);
    o.insert(QStringLiteral("label"), label);
    o.insert(QStringLiteral("order"), order);
    rj::insertIfPresent(o, "group", group);
    if (required)
        o.insert(QStringLiteral("required"), true);
    return o;
}

FormQualitativeField FormQualitativeField::fromJson(const QJsonObject &json)
{
    constexpr const char *kRecord = "FormQualitativeField";
    FormQualitativeField f;
    f.id = rj::textForm(json, "id");
    f.label = rj::textForm(json, "label");
    f.type = fieldType(json, kRecord);
    f.order = rj::integerRule(json, "order");
    f.unit = rj::textOrNull(json, "unit", kRecord);
    f.options = rj::textList(json, "options", true);
    f.group = rj::textOrNull(json, "group", kRecord);
    f.vocabulary = rj::textOrNull(json, "vocabulary", kRecord);
    f.placeholder = rj::textOrNull(json, "placeholder", kRecord);
    f.formula = rj::textOrNull(json, "formula", kRecord);
    f.canonicalKey = rj::textOrNull(json, "canonicalKey", kRecord);
    f.routeKeyByOption = rj::textMap(json, "routeKeyByOption");
    return f;
}

QJsonObject FormQualitativeField::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("label"), label);
    o.insert(QStringLiteral("type"), wireOf(type));
    o.insert(QStringLiteral("order"), order);
    rj::insertIfPresent(o, "unit", unit);
    rj::insertIfNotEmpty(o, "options", options);
    rj::insertIfPresent(o, "group", group);
    rj::insertIfPresent(o, "vocabulary", vocabulary);
    rj::insertIfPresent(o, "placeholder", placeholder);
    rj::insertIfPresent(o, "formula", formula);
    rj::insertIfPresent(o, "canonicalKey", canonicalKey);
    rj::insertIfNotEmpty(o, "routeKeyByOption", routeKeyByOption);
    return o;
}

FormRepeatingColumn FormRepeatingColumn::fromJson(const QJsonObject &json)
{
    constexpr const char *kRecord = "FormRepeatingColumn";
    FormRepeatingColumn c;
    c.id = rj::textForm(json, "id");
    c.label = rj::textForm(json, "label");
    c.type = fieldType(json, kRecord);
    c.options = rj::textList(json, "options", true);
    c.unit = rj::textOrNull(json, "unit", kRecord);
    return c;
}

QJsonObject FormRepeatingColumn::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("label"), label);
    o.insert(QStringLiteral("type"), wireOf(type));
    rj::insertIfNotEmpty(o, "options", options);
    rj::insertIfPresent(o, "unit", unit);
    return o;
}

FormRepeatingGroup FormRepeatingGroup::fromJson(const QJsonObject &json)
{
    FormRepeatingGroup g;
    g.id = rj::textForm(json, "id");
    g.label = rj::textForm(json, "label");
    g.order = rj::integerRule(json, "order");
    g.columns = rj::objectList<FormRepeatingColumn>(json, "columns", &FormRepeatingColumn::fromJson);
    g.minRows = rj::integerRule(json, "minRows");
    return g;
}

QJsonObject FormRepeatingGroup::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("label"), label);
    o.insert(QStringLiteral("order"), order);
    insertObjects(o, "columns", columns);
    if (minRows > 0)
        o.insert(QStringLiteral("minRows"), minRows);
    return o;
}

QList<FormParameterSchema> InvestigationFormSchema::parametersSorted() const
{
    return sortedByOrder(parameters);
}

QList<FormQualitativeField> InvestigationFormSchema::qualitativeFieldsSorted() const
{
    return sortedByOrder(qualitativeFields);
}

QList<FormRepeatingGroup> InvestigationFormSchema::repeatingGroupsSorted() const
{
    return sortedByOrder(repeatingGroups);
}

InvestigationFormSchema InvestigationFormSchema::quantSingleDefault(const QString &canonicalKey,
                                                                    const QString &label)
{
    InvestigationFormSchema s;
    s.kind = FormKind::quantSingle;
    FormParameterSchema p;
    p.canonicalKey = canonicalKey;
    p.label = label;
    p.order = 1;
    s.parameters.append(p);
    return s;
}

InvestigationFormSchema InvestigationFormSchema::fromJson(const QJsonObject &json)
{
    InvestigationFormSchema s;
    s.kind = fromWire<FormKind>(rj::textOrNull(json, "kind", "InvestigationFormSchema"));
    s.parameters = rj::objectList<FormParameterSchema>(json, "parameters", &FormParameterSchema::fromJson);
    s.qualitativeFields =
        rj::objectList<FormQualitativeField>(json, "qualitativeFields", &FormQualitativeField::fromJson);
    s.repeatingGroups = rj::objectList<FormRepeatingGroup>(json, "repeatingGroups", &FormRepeatingGroup::fromJson);
    return s;
}

QJsonObject InvestigationFormSchema::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), wireOf(kind));
    insertObjects(o, "parameters", parameters);
    insertObjects(o, "qualitativeFields", qualitativeFields);
    insertObjects(o, "repeatingGroups", repeatingGroups);
    return o;
}

} // namespace orvanta
