#include "models/investigation/investigation_history_catalog.h"
#include "models/investigation/investigation_name_matcher.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvanta;
using Catalog = InvestigationHistoryCatalog;

namespace {

QJsonObject obj(const char *json)
{
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray(json), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return o;
}

QJsonArray arr(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// OCR JSON as an attachment's "result_value" text.
QString ocr(const char *json)
{
    return QString::fromUtf8(json);
}

QStringList ids(const QList<InvestigationReportSnapshot> &list)
{
    QStringList out;
    for (const auto &s : list)
        out.append(s.id);
    return out;
}

QJsonObject withResult(QJsonObject attachment, const QString &resultValue)
{
    attachment.insert("result_value", resultValue);
    return attachment;
}

const QString kSheet = ocr(R"({"reports": [
    {"report_type": "CBC", "matched_investigation": " Complete Blood Count ",
     "parameters": [{"name": "Hemoglobin", "value": "12.1"}]},
    {"report_type": "LIPID_PROFILE", "parameters": [{"name": "LDL", "value": "130"}]},
    {"parameters": []}]})");

} // namespace

TEST(InvestigationHistoryCatalog, ReadsReportDates)
{
    const QDateTime march5(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime);
    const struct
    {
        const char *text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"5/3/2024", march5},
        {"05-03-2024", march5},
        {"05.03.2024", march5},
        {" 2024-03-05 ", march5},
        {"20240305", march5},
        {"2024-03-05T14:30:00", QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::LocalTime)},
        {"2024-03-05T14:30:00.250Z", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0, 250), Qt::UTC)},
        {"20240305T143000Z", QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC)},
        {"20240305T2030+0600", QDateTime(QDate(2024, 3, 5), QTime(14, 30), Qt::UTC)},
        // A day its month does not have is refused, not rolled into the next month.
        {"31/02/2024", std::nullopt},
        {"29/02/2023", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"20240230", std::nullopt},
        {"29/02/2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::LocalTime)},
        {"13/13/2024", std::nullopt},
        {"0/3/2024", std::nullopt},
        {"5/3/24", std::nullopt},
        {"5 March 2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalog::readDate(QJsonValue(QString::fromUtf8(c.text))), c.expected) << c.text;
    EXPECT_FALSE(Catalog::readDate(QJsonValue()));
    EXPECT_FALSE(Catalog::readDate(QJsonValue(20240305.5)));

    EXPECT_EQ(Catalog::visitLabel(march5, QStringLiteral("abc")), QStringLiteral("05/03/2024 \u00B7 Rx abc"));
    EXPECT_EQ(Catalog::visitLabel(march5, QString()), QStringLiteral("05/03/2024"));
    EXPECT_EQ(Catalog::visitLabel(std::nullopt, QStringLiteral("abc")), QStringLiteral("Rx abc"));
    EXPECT_EQ(Catalog::visitLabel(std::nullopt, QString()), QStringLiteral("Previous visit"));
}

TEST(InvestigationHistoryCatalog, NamesAndMatching)
{
    EXPECT_EQ(Catalog::normalizeName(QStringLiteral("\u2022 2) Lipid-Profile")), QStringLiteral("lipid profile"));
    EXPECT_EQ(Catalog::normalizeName(QStringLiteral("  *- S. Creatinine (serum) ")), QStringLiteral("s creatinine serum"));
    EXPECT_EQ(Catalog::normalizeName(QStringLiteral("রক্ত পরীক্ষা!")), QStringLiteral("রক্ত পরীক্ষা"));
    EXPECT_TRUE(InvestigationNameMatcher::matches(QStringLiteral("CBC"), QStringLiteral("Haemogram")));
    EXPECT_TRUE(InvestigationNameMatcher::matches(QStringLiteral("USG of whole abdomen"), QStringLiteral("Ultrasonogram")));
    EXPECT_TRUE(InvestigationNameMatcher::matches(QStringLiteral("Lipid profile"), QStringLiteral("lipid")));
    EXPECT_FALSE(InvestigationNameMatcher::matches(QStringLiteral("HbA1c"), QStringLiteral("CBC")));
    EXPECT_FALSE(InvestigationNameMatcher::matches(QStringLiteral("ECG"), std::nullopt));
    EXPECT_TRUE(InvestigationNameMatcher::parameterBelongsTo(QStringLiteral("Hemoglobin"), QStringLiteral("CBC")));
    EXPECT_TRUE(InvestigationNameMatcher::parameterBelongsTo(QStringLiteral("S. Creatinine"), QStringLiteral("RFT")));
    EXPECT_FALSE(InvestigationNameMatcher::parameterBelongsTo(QStringLiteral("LDL"), QStringLiteral("CBC")));
}

TEST(InvestigationHistoryCatalog, SheetsSectionsAndRepeatedListings)
{
    // The viewed investigation lists the whole sheet a1; the backend lists a1 again (expanded
    // into its sections), a whole sheet a2 without sections, and the viewed report r1 again.
    const QJsonObject viewed = obj(R"({"name": "CBC", "visitDate": "2024-03-05", "prescription_uuid": "rx1",
        "attachments": [{"id": "a1"}, {"id": "r1", "section_index": "1"}, "junk"]})");
    QJsonArray backend;
    backend.append(withResult(obj(R"({"id": "a1", "created_at": "2024-03-06T10:00:00"})"), kSheet));
    backend.append(obj(R"({"id": "a2", "name": "ECG", "report_date": "01/01/2024"})"));
    backend.append(obj(R"({"id": "r1", "section_index": 1, "investigation_name": "CBC"})"));

    const auto list = Catalog::build(viewed, QStringLiteral("r1"), 1, backend, QJsonArray());
    EXPECT_EQ(ids(list), (QStringList {"api-a1-section-0", "api-a1-section-1", "api-a1-section-2", "r1-section-1",
                                       "api-a2"}));
    const auto &current = list[3];
    EXPECT_TRUE(current.isCurrent);
    EXPECT_EQ(current.visitLabel, QStringLiteral("05/03/2024 \u00B7 Rx rx1"));
    EXPECT_EQ(current.attachment->value("investigation_name").toString(), QStringLiteral("CBC"));
    EXPECT_EQ(list[0].name, QStringLiteral("Complete Blood Count"));
    EXPECT_EQ(list[1].name, QStringLiteral("Lipid Profile"));
    EXPECT_EQ(list[2].name, QStringLiteral("Unassigned report"));
    EXPECT_EQ(list[2].attachment->value("section_report_type").toString(), QStringLiteral("OTHER"));
    ASSERT_TRUE(list[1].ocr);
    EXPECT_EQ(list[1].ocr->parameters.first().name, QStringLiteral("LDL"));
    EXPECT_TRUE(list[1].hasOcr());
    EXPECT_FALSE(list[2].hasOcr());
    EXPECT_EQ(list[4].date, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime));

    // Another opened section does not mark r1 current.
    auto r1Current = [&](std::optional<qint64> section) {
        for (const auto &s : Catalog::build(viewed, QStringLiteral("r1"), section, QJsonArray(), QJsonArray()))
            if (s.id == QStringLiteral("r1-section-1"))
                return s.isCurrent;
        ADD_FAILURE() << "r1 not listed";
        return false;
    };
    EXPECT_FALSE(r1Current(2));
    EXPECT_TRUE(r1Current(std::nullopt));
    // The stored investigation is left as it was.
    EXPECT_FALSE(viewed.value("attachments").toArray()[0].toObject().contains("investigation_name"));
}

TEST(InvestigationHistoryCatalog, DuplicateUploadsAndSnapshotsWithoutIds)
{
    const QString cbc = ocr(R"({"parameters": [{"name": "Hemoglobin", "value": "12.1 G/DL"}]})");
    QJsonArray backend;
    backend.append(withResult(obj(R"({"id": "u1", "name": "CBC", "report_date": "2024-03-05",
                                      "created_at": "2024-03-05T09:00:00"})"), cbc));
    backend.append(withResult(obj(R"({"id": "u2", "name": " cbc.", "report_date": "05/03/2024",
                                      "created_at": "2024-03-05T11:00:00"})"), cbc));
    backend.append(withResult(obj(R"({"id": "u3", "name": "CBC", "report_date": "2024-03-05",
                                      "created_at": "2024-03-05T11:00:00"})"), cbc));
    backend.append(withResult(obj(R"({"id": "u4", "name": "CBC", "report_date": "2024-03-06",
                                      "created_at": "2024-03-06T08:00:00"})"), cbc));
    // Neither date nor first value: no signature, so never taken for a duplicate.
    backend.append(obj(R"({"id": "u5", "name": "CBC"})"));
    backend.append(obj(R"({"id": "u6", "name": "CBC"})"));
    EXPECT_EQ(ids(Catalog::build(QJsonObject(), std::nullopt, std::nullopt, backend, QJsonArray())),
              (QStringList {"api-u4", "api-u2", "api-u5", "api-u6"}));

    // No id and no OCR: not listed. No id but OCR: listed under the investigation's name.
    const QJsonArray previous = arr(R"([
        {"name": "Lipid profile", "date": "2024-01-10", "attachments": [{"name": "scan.jpg"}]},
        {"name": "Lipid profile", "created_at": "2024-01-11", "attachments": [
            {"result_value": "{\"findings\": \"Normal\"}"}]},
        {"attachments": "not a list"},
        "not an investigation"])");
    const auto list = Catalog::build(QJsonObject(), std::nullopt, std::nullopt, QJsonArray(), previous);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list[0].id.startsWith(QStringLiteral("Lipid profile-"))) << list[0].id.toStdString();
    EXPECT_EQ(list[0].visitLabel, QStringLiteral("11/01/2024"));
}

TEST(InvestigationHistoryCatalog, ReportListedInAPreviousVisitAndByTheBackendOnce)
{
    const QJsonArray previous = arr(R"([{"name": "X-ray chest", "visitDate": "2024-02-01",
        "attachments": [{"id": "x9", "section_index": 0}]}])");
    const QJsonArray backend = arr(R"([{"id": "x9", "section_index": 0, "investigation_name": "CXR"},
                                       {"id": "x10", "investigation_name": "ECG"},
                                       {"id": "x11", "investigation_name": "Echo", "created_at": "1969-06-01"}])");
    const auto list = Catalog::build(QJsonObject(), std::nullopt, std::nullopt, backend, previous);
    // Newest first; the undated ECG after every dated snapshot since 1970.
    EXPECT_EQ(ids(list), (QStringList {"x9-section-0", "api-x10", "api-x11"}));
    EXPECT_EQ(list[0].name, QStringLiteral("X-ray chest"));

    EXPECT_EQ(ids(Catalog::forSameTest(list, QStringLiteral("  "))), ids(list));
    EXPECT_TRUE(Catalog::forRelatedTest(list, QStringLiteral(" - ")).isEmpty());
    EXPECT_EQ(ids(Catalog::forSameTest(list, QStringLiteral("x-ray CHEST"))), QStringList {"x9-section-0"});
    EXPECT_EQ(ids(Catalog::forRelatedTest(list, QStringLiteral("ECG"))), QStringList {"api-x10"});
    EXPECT_EQ(ids(Catalog::forRelatedTest(list, QStringLiteral("Chest radiograph"))), QStringList {"x9-section-0"});
    EXPECT_EQ(ids(Catalog::forRelatedTest(list, QStringLiteral("echocardiogram"))), QStringList {"api-x11"});
    EXPECT_EQ(ids(Catalog::otherTests(list, QStringLiteral("ECG"))), (QStringList {"x9-section-0", "api-x11"}));

    // Related through a parameter row of the report.
    const QJsonArray withRows = arr(R"([{"id": "p1", "investigation_name": "Blood report",
        "result_value": "{\"parameters\": [{\"name\": \"Platelets\", \"value\": \"250\"}]}"}])");
    const auto rows = Catalog::build(QJsonObject(), std::nullopt, std::nullopt, withRows, QJsonArray());
    EXPECT_EQ(ids(Catalog::forRelatedTest(rows, QStringLiteral("CBC"))), QStringList {"api-p1"});
}

TEST(ParsedOcrResult, SectionsAndKeys)
{
    const QJsonObject sheet = withResult(obj(R"({"id": "s1", "ocr_engine": "vision"})"), kSheet);
    const auto sections = ParsedOcrResult::expandCombinedSheetSections(sheet);
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[1].value("section_index").toInteger(), 1);
    EXPECT_EQ(sections[1].value("section_report_type").toString(), QStringLiteral("LIPID_PROFILE"));
    EXPECT_EQ(ParsedOcrResult::catalogKey(sections[1]), QStringLiteral("att:s1:section:1"));
    EXPECT_EQ(ParsedOcrResult::catalogKey(sheet), QStringLiteral("att:s1"));
    EXPECT_EQ(ParsedOcrResult::catalogKey(obj(R"({"id": ""})")), QString());

    const auto section = ParsedOcrResult::tryParseAttachment(sections[1], std::nullopt);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->investigationName, QStringLiteral("Lipid Profile"));
    EXPECT_EQ(section->reportType, QStringLiteral("LIPID_PROFILE"));
    EXPECT_EQ(section->ocrEngine, QStringLiteral("vision"));
    EXPECT_EQ(ParsedOcrResult::tryParseAttachment(sections[0], QStringLiteral("CBC"))->investigationName,
              QStringLiteral("CBC"));

    // Already a section, merged into another upload, one report, or no OCR JSON: left whole.
    for (const QJsonObject &whole :
         {withResult(obj(R"({"id": "a", "section_index": 0})"), kSheet),
          withResult(obj(R"({"id": "a"})"), ocr(R"({"merged_into": "b", "reports": [{}, {}]})")),
          withResult(obj(R"({"id": "a"})"), ocr(R"({"reports": [{"report_type": "CBC"}]})")),
          withResult(obj(R"({"id": "a"})"), ocr("not json"))}) {
        const auto out = ParsedOcrResult::expandCombinedSheetSections(whole);
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out[0], whole);
    }
    EXPECT_FALSE(ParsedOcrResult::tryParseAttachment(withResult(obj("{}"), QStringLiteral("  ")), std::nullopt));
    EXPECT_FALSE(ParsedOcrResult::tryParseAttachment(withResult(obj("{}"), ocr("[1]")), std::nullopt));
}
