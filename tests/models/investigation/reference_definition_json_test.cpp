#include "models/investigation/investigation_form_schema.h"
#include "models/investigation/test_reference_definition.h"
#include "models/json_error.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QJsonObject parse(const char *json)
{
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray(json), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return o;
}

QList<qint64> orders(const QList<FormParameterSchema> &list)
{
    QList<qint64> out;
    for (const auto &p : list)
        out.append(p.order);
    return out;
}

} // namespace

TEST(InvestigationFormSchema, ReadingRules)
{
    const InvestigationFormSchema empty = InvestigationFormSchema::fromJson(QJsonObject());
    EXPECT_EQ(empty.kind, FormKind::qualitative);
    EXPECT_TRUE(empty.parameters.isEmpty() && empty.qualitativeFields.isEmpty() && empty.repeatingGroups.isEmpty());
    EXPECT_EQ(empty.toJson(), parse(R"({"kind": "qualitative"})"));
    EXPECT_EQ(InvestigationFormSchema::fromJson(parse(R"({"kind": "quantPanel"})")).kind, FormKind::qualitative);
    EXPECT_EQ(InvestigationFormSchema::fromJson(parse(R"({"kind": "quant_panel"})")).kind, FormKind::quantPanel);

    const struct
    {
        const char *order;
        qint64 expected;
    } ordersIn[] = {{"2.9", 2}, {"-2.9", -2}, {"\"3\"", 3}, {"\"3.5\"", 0}, {"true", 0}, {"null", 0}, {"[1]", 0}};
    for (const auto &c : ordersIn) {
        const QByteArray json = QByteArray(R"({"canonicalKey": "k", "order": )") + c.order + "}";
        EXPECT_EQ(FormParameterSchema::fromJson(parse(json.constData())).order, c.expected) << c.order;
    }

    const InvestigationFormSchema s = InvestigationFormSchema::fromJson(parse(R"({"kind": "quant_panel",
        "parameters": [{"canonicalKey": "c", "order": 3}, {"canonicalKey": "a", "order": 1, "required": "yes"},
                       {"canonicalKey": "b1", "order": 2}, 7, {"canonicalKey": "b2", "order": 2, "required": true}],
        "qualitativeFields": [{"id": "res", "type": "select", "order": 1, "options": ["", "Positive", 3],
                               "routeKeyByOption": {"Positive": 12, "Negative": "neg"}},
                              {"id": "ratio", "type": "computed", "canonicalKey": "", "formula": "a/b"},
                              {"id": "egfr", "type": "computed", "canonicalKey": "egfr", "unit": "mL/min"},
                              {"id": "n", "type": "number", "canonicalKey": "n"},
                              {"id": 5, "type": "Number"}],
        "repeatingGroups": [{"id": "g0", "minRows": 0}, {"id": "g1", "minRows": -1, "order": "4",
                             "columns": [{"id": "org", "type": "select", "options": ["S", ""]}, "x"]}]})"));
    EXPECT_EQ(orders(s.parametersSorted()), (QList<qint64> {1, 2, 2, 3}));
    EXPECT_EQ(s.parametersSorted()[1].canonicalKey, QStringLiteral("b1"));
    EXPECT_EQ(s.parametersSorted()[2].canonicalKey, QStringLiteral("b2"));
    EXPECT_EQ(s.parameters[0].canonicalKey, QStringLiteral("c"));  // stored order unchanged
    EXPECT_FALSE(s.parameters[1].required);
    EXPECT_TRUE(s.parameters[3].required);

    ASSERT_EQ(s.qualitativeFields.size(), 5);
    EXPECT_EQ(s.qualitativeFields[0].options, (QStringList {"Positive", "3"}));
    EXPECT_EQ(s.qualitativeFields[0].routeKeyByOption.value("Positive"), QStringLiteral("12"));
    EXPECT_FALSE(s.qualitativeFields[1].isMeasuredComputed());
    EXPECT_TRUE(s.qualitativeFields[2].isMeasuredComputed());
    EXPECT_FALSE(s.qualitativeFields[3].isMeasuredComputed());
    EXPECT_EQ(s.qualitativeFields[4].id, QStringLiteral("5"));
    EXPECT_EQ(s.qualitativeFields[4].type, FormFieldType::text);

    EXPECT_EQ(s.repeatingGroups[1].minRows, -1);
    EXPECT_FALSE(s.repeatingGroups[0].toJson().contains("minRows"));
    EXPECT_FALSE(s.repeatingGroups[1].toJson().contains("minRows"));
    EXPECT_EQ(s.repeatingGroups[1].order, 4);
    ASSERT_EQ(s.repeatingGroups[1].columns.size(), 1);
    EXPECT_EQ(s.repeatingGroups[1].columns[0].options, QStringList {"S"});

    // Text-or-null keys refuse other kinds, wherever they sit.
    for (const char *bad : {R"({"kind": 1})", R"({"parameters": [{"group": 2}]})",
                            R"({"qualitativeFields": [{"unit": ["mg"]}]})",
                            R"({"qualitativeFields": [{"type": true}]})",
                            R"({"repeatingGroups": [{"columns": [{"unit": {}}]}]})"})
        EXPECT_THROW(InvestigationFormSchema::fromJson(parse(bad)), FormatError) << bad;
}

TEST(InvestigationFormSchema, JsonRoundTripAndDefault)
{
    const QJsonObject full = parse(R"({"kind": "hybrid",
        "parameters": [{"canonicalKey": "wbc", "label": "WBC", "order": 1, "group": "Count", "required": true}],
        "qualitativeFields": [{"id": "f", "label": "F", "type": "computed", "order": 2, "unit": "%",
            "options": ["a"], "group": "G", "vocabulary": "V", "placeholder": "P", "formula": "x*2",
            "canonicalKey": "k", "routeKeyByOption": {"a": "ka"}}],
        "repeatingGroups": [{"id": "sens", "label": "Sensitivity", "order": 3, "minRows": 2,
            "columns": [{"id": "drug", "label": "Drug", "type": "text"},
                        {"id": "mic", "label": "MIC", "type": "number", "options": ["S", "R"], "unit": "mg/L"}]}]})");
    const InvestigationFormSchema schema = InvestigationFormSchema::fromJson(full);
    EXPECT_EQ(schema.toJson(), full);
    EXPECT_EQ(InvestigationFormSchema::fromJson(schema.toJson()).toJson(), full);

    EXPECT_EQ(InvestigationFormSchema::quantSingleDefault(QStringLiteral("hb"), QStringLiteral("Hemoglobin")).toJson(),
              parse(R"({"kind": "quant_single",
                        "parameters": [{"canonicalKey": "hb", "label": "Hemoglobin", "order": 1}]})"));
}

TEST(TestReferenceDefinition, ReadingRulesAndDerivedUnits)
{
    const TestReferenceDefinition bare = TestReferenceDefinition::fromJson(parse(R"({"canonicalKey": "usg"})"));
    EXPECT_FALSE(bare.isQuantitative());
    EXPECT_FALSE(bare.canonicalVariant());
    EXPECT_FALSE(bare.defaultUnit());
    EXPECT_EQ(bare.category, InvestigationCategory::other);
    EXPECT_EQ(bare.toJson(), parse(R"({"canonicalKey": "usg", "displayName": "", "category": "other"})"));

    const TestReferenceDefinition glucose = TestReferenceDefinition::fromJson(parse(R"({
        "canonicalKey": "glucose", "category": "Quantitative_lab",
        "units": [{"unit": "mg/dL", "ranges": []}, {"unit": "mmol/L", "aliases": ["mmol", ""], "ranges": 3},
                  {"unit": "mg/dL", "aliases": ["mmol"], "ranges": []}, "junk"],
        "aliases": ["FBS", ""], "reportingVocabulary": ["Reactive", "", 3], "markerPanel": "ER",
        "defaultUnitByLocale": {"US": "mg/dL"}, "formSchema": "not an object"})"));
    EXPECT_EQ(glucose.category, InvestigationCategory::other);
    ASSERT_EQ(glucose.units.size(), 3);
    EXPECT_EQ(glucose.canonicalVariant()->unit, QStringLiteral("mg/dL"));
    EXPECT_EQ(glucose.defaultUnit(), QStringLiteral("mg/dL"));
    EXPECT_EQ(glucose.units[1].aliases, (QStringList {"mmol", ""}));
    EXPECT_EQ(glucose.variantForUnit(QStringLiteral("MMOL"))->unit, QStringLiteral("mmol/L"));  // earlier wins
    EXPECT_EQ(glucose.aliases, (QStringList {"FBS", ""}));
    EXPECT_EQ(glucose.reportingVocabulary, (QStringList {"Reactive", "3"}));
    EXPECT_TRUE(glucose.markerPanel.isEmpty());
    EXPECT_FALSE(glucose.formSchema);

    const TestReferenceDefinition bd = TestReferenceDefinition::fromJson(parse(R"({"canonicalKey": "x",
        "units": [{"unit": "a"}, {"unit": "b", "isCanonical": true}], "defaultUnitByLocale": {"BD": "c"}})"));
    EXPECT_EQ(bd.canonicalVariant()->unit, QStringLiteral("b"));
    EXPECT_EQ(bd.defaultUnit(), QStringLiteral("c"));

    EXPECT_EQ(TestReferenceDefinition::normaliseUnit(QStringLiteral(" \u00B5mol / L. ")), QStringLiteral("umol/l"));

    const UnitVariant v = UnitVariant::fromJson(parse(R"({"unit": "mg", "toCanonicalFactor": "2.5",
                                                           "toCanonicalOffset": "abc"})"));
    EXPECT_EQ(v.toCanonicalFactor, 2.5);
    EXPECT_EQ(v.toCanonicalOffset, 0);
    EXPECT_EQ(UnitVariant::fromJson(parse(R"({"unit": "mg", "toCanonicalFactor": "x"})")).toCanonicalFactor, 1);
    EXPECT_EQ(UnitVariant::fromJson(parse(R"({"unit": "mg", "aliases": ["MG"], "isCanonical": "true"})")).toJson(),
              parse(R"({"unit": "mg", "aliases": ["MG"], "ranges": []})"));

    const ReferenceRange exclusive = ReferenceRange::fromJson(parse(R"({"criticalLowInclusive": false,
        "criticalHighInclusive": null, "normalLow": "4.5", "normalHigh": "n/a"})"));
    EXPECT_FALSE(exclusive.criticalLowInclusive);
    EXPECT_TRUE(exclusive.criticalHighInclusive);
    EXPECT_EQ(exclusive.normalLow, 4.5);
    EXPECT_FALSE(exclusive.normalHigh);
    EXPECT_EQ(exclusive.toJson(), parse(R"({"normalLow": 4.5, "criticalLowInclusive": false})"));
    EXPECT_TRUE(ReferenceRange::fromJson(parse(R"({"criticalLowInclusive": true})")).toJson().isEmpty());

    for (const char *bad : {R"({"group": 1})", R"({"category": ["x"]})", R"({"notes": false})",
                            R"({"units": [{"unit": "a", "ranges": [{"sex": ["m"]}]}]})",
                            R"({"formSchema": {"kind": 3}})"})
        EXPECT_THROW(TestReferenceDefinition::fromJson(parse(bad)), FormatError) << bad;
}

TEST(TestReferenceDefinition, JsonRoundTripAndCopy)
{
    const QJsonObject full = parse(R"({"canonicalKey": "tsh", "displayName": "TSH", "category": "quantitative_lab",
        "group": "Blood Tests", "aliases": ["Thyrotropin"], "defaultUnitByLocale": {"BD": "mIU/L"},
        "units": [{"unit": "mIU/L", "isCanonical": true, "aliases": ["uIU/mL"], "ranges": [
            {"guideline": "ATA", "sex": "female", "ageMinYears": 18, "ageMaxYears": 50.5, "normalLow": 0.4,
             "normalHigh": 4.5, "borderlineLow": 0.1, "borderlineHigh": 10, "criticalLow": 0.01,
             "criticalHigh": 100, "criticalLowInclusive": false, "criticalHighInclusive": false, "notes": "n"}]},
                  {"unit": "pmol/L", "toCanonicalFactor": 0.5, "toCanonicalOffset": -1, "ranges": []}],
        "notes": "fasting", "sourceCitation": "Lab", "lastReviewed": "2024-01",
        "reportingVocabulary": ["Low"], "markerPanel": ["ER"], "markerResults": ["Positive"],
        "formSchema": {"kind": "quant_single", "parameters": [{"canonicalKey": "tsh", "label": "TSH", "order": 1}]}})");
    const TestReferenceDefinition def = TestReferenceDefinition::fromJson(full);
    EXPECT_EQ(def.toJson(), full);

    const TestReferenceDefinition same = def.copyWith(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(same.toJson(), full);
    const TestReferenceDefinition changed = def.copyWith(QStringList {QStringLiteral("A")}, QStringLiteral("Thyroid"),
                                                         InvestigationFormSchema());
    EXPECT_EQ(changed.aliases, QStringList {"A"});
    EXPECT_EQ(changed.displayName, QStringLiteral("Thyroid"));
    EXPECT_EQ(changed.formSchema->kind, FormKind::qualitative);
    EXPECT_EQ(changed.units.size(), 2);
    EXPECT_EQ(changed.sourceCitation, QStringLiteral("Lab"));
}
