#include "support/test_support.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "models/json_error.h"
#include "models/medicine/dose_default.h"

using namespace orvanta;

namespace {

QJsonObject parse(const char *text)
{
    QJsonParseError err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray(text), &err).object();
    EXPECT_EQ(err.error, QJsonParseError::NoError) << text;
    return o;
}

} // namespace

TEST(DoseDefault, OnlyScheduleGivesDefaults)
{
    const DoseDefault d = DoseDefault::fromJson(
        parse(R"({"schedule": {"type": "tablet", "timing": [1.0, 0.0, 1.0]}})"));
    EXPECT_TRUE(d.generic.isEmpty());
    EXPECT_TRUE(d.form.isEmpty());
    EXPECT_TRUE(d.advice.isEmpty());
    EXPECT_TRUE(d.diseaseVariants.isEmpty());
    EXPECT_EQ(d.ageBand, "adult");
    EXPECT_EQ(d.source, "ai_generated");
    EXPECT_TRUE(d.needsReview);
    EXPECT_EQ(d.version, 1);
    EXPECT_EQ(d.schedule.value("type"), "tablet");

    // Neither "advice" nor "disease_variants" is written, and the map reads back the same.
    const QJsonObject out = d.toJson();
    EXPECT_FALSE(out.contains("advice"));
    EXPECT_FALSE(out.contains("disease_variants"));
    EXPECT_EQ(out.size(), 7);
    EXPECT_EQ(DoseDefault::fromJson(out), d);
}

TEST(DoseDefault, NeedsReviewAndVersion)
{
    struct Case
    {
        const char *json;
        bool needsReview;
        int version;
    };
    const Case cases[] = {
        {R"({"schedule": {}, "needs_review": false})", false, 1},
        {R"({"schedule": {}, "needs_review": true})", true, 1},
        {R"({"schedule": {}, "needs_review": "false"})", true, 1},
        {R"({"schedule": {}, "needs_review": 0})", true, 1},
        {R"({"schedule": {}, "needs_review": null, "version": 2.9})", true, 2},
        {R"({"schedule": {}, "version": 3})", true, 3},
        {R"({"schedule": {}, "version": null})", true, 1},
    };
    for (const Case &c : cases) {
        const DoseDefault d = DoseDefault::fromJson(parse(c.json));
        EXPECT_EQ(d.needsReview, c.needsReview) << c.json;
        EXPECT_EQ(d.version, c.version) << c.json;
    }
}

TEST(DoseDefault, TextsTakeTheTextFormOfNumbers)
{
    const DoseDefault d = DoseDefault::fromJson(parse(R"({"generic": 5, "form": "tablet",
        "schedule": {}, "age_band": 12, "disease_variants": [{"label": 5, "label_bn": 2.5,
        "schedule": {"type": "tablet"}}]})"));
    EXPECT_EQ(d.generic, "5");
    EXPECT_EQ(d.ageBand, "12");
    ASSERT_EQ(d.diseaseVariants.size(), 1);
    EXPECT_EQ(d.diseaseVariants[0].label, "5");
    EXPECT_EQ(d.diseaseVariants[0].labelBn, "2.5");
}

TEST(DoseDefault, FullRoundTripKeepsSnakeCaseKeys)
{
    const QJsonObject in = parse(R"({
        "generic": "amoxicillin", "form": "tablet",
        "schedule": {"type": "tablet", "timing": [1.0, 1.0, 1.0], "schedule_count": 3,
                     "unit": "টি", "duration_value": "৭", "duration_unit": "দিন"},
        "advice": "খাবারের পরে",
        "disease_variants": [
            {"label": "H. pylori eradication", "label_bn": "এইচ. পাইলোরি",
             "schedule": {"type": "tablet", "timing": [1.0, 0.0, 1.0]}, "advice": "১৪ দিন"},
            {"label": "Otitis media", "label_bn": "কানের সংক্রমণ",
             "schedule": {"type": "tablet", "timing": [1.0, 1.0, 1.0]}}],
        "age_band": "adult", "source": "doctor_override", "needs_review": false, "version": 4})");
    const DoseDefault d = DoseDefault::fromJson(in);
    EXPECT_EQ(d.source, "doctor_override");
    EXPECT_FALSE(d.needsReview);
    ASSERT_EQ(d.diseaseVariants.size(), 2);
    EXPECT_EQ(d.diseaseVariants[0].advice, QStringLiteral("১৪ দিন"));
    EXPECT_EQ(d.toJson(), in);
    EXPECT_EQ(DoseDefault::fromJson(d.toJson()), d);

    const ResolvedDefault resolved{d, true};
    EXPECT_TRUE(resolved.isOverride);
    EXPECT_EQ(resolved.defaultDose.generic, "amoxicillin");
}

TEST(DoseDefault, WrongKindsFailAndCallerSkips)
{
    const char *cases[] = {
        R"({})",
        R"({"schedule": null})",
        R"({"schedule": "1+0+1"})",
        R"({"schedule": [1, 0, 1]})",
        R"({"schedule": {}, "disease_variants": ["x"]})",
        R"({"schedule": {}, "disease_variants": {"label": "x"}})",
        R"({"schedule": {}, "disease_variants": [{"label": "no schedule"}]})",
        R"({"schedule": {}, "version": "2"})",
    };
    for (const char *c : cases)
        EXPECT_THROW(DoseDefault::fromJson(parse(c)), FormatError) << c;

    // A damaged override counts as none: the caller keeps the good ones.
    const QJsonArray stored = QJsonDocument::fromJson(R"([
        {"generic": "a", "schedule": {}}, {"generic": "b"}, {"generic": "c", "schedule": {}}])")
                                  .array();
    QStringList kept;
    for (const QJsonValue &v : stored) {
        try {
            kept.append(DoseDefault::fromJson(v.toObject()).generic);
        } catch (const FormatError &) {
        }
    }
    EXPECT_EQ(kept, QStringList({"a", "c"}));
}

TEST(DoseDefault, BuiltInRowsRead)
{
    // The shape of the built-in data file, in a fixture of its own: the shipped table changes.
    const QJsonDocument doc = QJsonDocument::fromJson(R"([
        {"generic": "paracetamol", "form": "tablet", "schedule": {"type": "tablet", "timing": [1, 1, 1]}},
        {"generic": "amoxicillin", "form": "tablet", "schedule": {"type": "tablet", "timing": [1, 1, 1]},
         "source": "a formulary"},
        {"generic": "salbutamol", "form": "inhaler", "schedule": {"type": "inhaler"}, "needs_review": false}
    ])");
    ASSERT_TRUE(doc.isArray());
    QStringList sources;
    for (const QJsonValue &v : doc.array()) {
        const DoseDefault d = DoseDefault::fromJson(v.toObject());
        EXPECT_FALSE(d.generic.isEmpty());
        EXPECT_EQ(d.schedule.value("type").toString(), d.form) << d.generic.toStdString();
        sources.append(d.source);
    }
    EXPECT_EQ(sources, QStringList({"ai_generated", "a formulary", "ai_generated"}));
}
