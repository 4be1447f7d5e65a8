#include "services/database/box_catalogue.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

using namespace orvanta;
using orvanta::test::run;
using orvanta::test::TempDir;

namespace {

TEST(BoxCatalogue, PerUserNames)
{
    struct Case
    {
        const char *base;
        std::optional<QString> user;
        QString expected;
    };
    const Case cases[] = {
        {"prescriptions", QStringLiteral("42"), QStringLiteral("prescriptions_user_42")},
        {"medicine_history", QStringLiteral("7"), QStringLiteral("medicine_history_user_7")},
        // The engine folds names to lower case, so the name is made lower-case here too.
        {"prescriptions", QStringLiteral("AbC-9"), QStringLiteral("prescriptions_user_abc-9")},
        {"prescriptions", std::nullopt, QStringLiteral("prescriptions")},
        {"prescriptions", QString(), QStringLiteral("prescriptions")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BoxCatalogue::perUserBoxName(QString::fromLatin1(c.base), c.user), c.expected) << c.base;
}

// A user id is data from the backend: whatever it holds, the name stays a valid box name
// inside the store folder, and distinct ids keep distinct names.
TEST(BoxCatalogue, UnusualUserIdsGiveDistinctSafeNames)
{
    const QStringList ids{QStringLiteral("../../etc"), QStringLiteral("a/b"), QStringLiteral("a_b"),
                          QStringLiteral("a_005fb"), QStringLiteral("dr ahmed"), QStringLiteral("ডাক্তার"),
                          QString(300, QLatin1Char('x')), QString(300, QLatin1Char('x')) + QLatin1Char('y')};
    QSet<QString> names;
    for (const QString &id : ids) {
        const QString name = BoxCatalogue::perUserBoxName(QStringLiteral("prescriptions"), id);
        EXPECT_NO_THROW(hoardex::HoardexImpl::normalizeBoxName(name)) << name.toStdString();
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), ids.size());
}

TEST(BoxCatalogue, NamesAndFlags)
{
    QSet<QString> seen;
    for (const BoxCatalogueEntry &e : BoxCatalogue::entries()) {
        EXPECT_FALSE(seen.contains(e.name)) << "duplicate " << e.name.toStdString();
        seen.insert(e.name);
        EXPECT_NO_THROW(hoardex::HoardexImpl::normalizeBoxName(e.name));
    }
    // Boxes that hold patient-derived content are encrypted.
    for (const char *name : {"patients", "prescriptions", "sync_metadata", "sync_settings", "clinical_context_cache",
                             "ai_prompt_cache", "scrivet_semantic_cache", "rag_custom_knowledge", "vaccine_history",
                             "medicine_history", "ai_call_log", "prescription_versions", "investigation_results"})
        EXPECT_TRUE(BoxCatalogue::isEncrypted(QString::fromLatin1(name))) << name;
    for (const char *name : {"enriched_medicine_db", "drug_info_cache", "cached_interactions"})
        EXPECT_FALSE(BoxCatalogue::isEncrypted(QString::fromLatin1(name))) << name;

    // Per-user names resolve back to their entry.
    EXPECT_EQ(BoxCatalogue::baseNameOf(QStringLiteral("prescriptions_user_42")), QStringLiteral("prescriptions"));
    EXPECT_TRUE(BoxCatalogue::isEncrypted(QStringLiteral("Prescriptions_User_42")));
    EXPECT_FALSE(BoxCatalogue::find(QStringLiteral("no_such_box")).has_value());
    EXPECT_EQ(BoxCatalogue::pinnedInvestigationsBoxName(QStringLiteral("42")), QStringLiteral("pinned_investigations_42"));
    EXPECT_FALSE(BoxCatalogue::hiddenDefaultInvestigationsBoxName(std::nullopt).has_value());
}

TEST(BoxCatalogue, TwoDoctorsGetDisjointPerUserBoxesAndShareReferenceData)
{
    const auto a = QStringLiteral("11");
    const auto b = QStringLiteral("12");
    EXPECT_NE(BoxCatalogue::nameFor(QStringLiteral("prescriptions"), a),
              BoxCatalogue::nameFor(QStringLiteral("prescriptions"), b));
    EXPECT_NE(BoxCatalogue::nameFor(QStringLiteral("patients"), a), BoxCatalogue::nameFor(QStringLiteral("patients"), b));
    EXPECT_EQ(BoxCatalogue::nameFor(QStringLiteral("enriched_medicine_db"), a),
              BoxCatalogue::nameFor(QStringLiteral("enriched_medicine_db"), b));
}

class BoxCatalogueOpen : public ::testing::Test
{
protected:
    void SetUp() override { engine.init(dir.path()); }
    TempDir dir;
    hoardex::HoardexImpl engine;
    SafeHoardex opener{{engine, std::nullopt}};
};

TEST_F(BoxCatalogueOpen, EncryptedBoxNeedsTheMasterKeyAndNeverHoldsPlainText)
{
    EXPECT_THROW(
        run(BoxCatalogue::open<QString>(opener, QStringLiteral("patients"), QStringLiteral("5"), QByteArray())),
        MissingMasterKeyError);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QByteArray key(32, '\x2a');
    auto box = run(BoxCatalogue::open<QString>(opener, QStringLiteral("patients"), QStringLiteral("5"), key));
    EXPECT_EQ(box->name(), QStringLiteral("patients_user_5"));
    run(box->put(QStringLiteral("p1"), QStringLiteral("Rahima Begum, diabetic")));
    run(box->close());
    QFile file(dir.file(QStringLiteral("patients_user_5.hoardex")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Rahima"));

    EXPECT_THROW(run(BoxCatalogue::open<QString>(opener, QStringLiteral("not_catalogued"), std::nullopt, key)),
                 std::invalid_argument);
}

TEST_F(BoxCatalogueOpen, PlainBoxOpensWithoutKey)
{
    auto box = run(
        BoxCatalogue::open<QString>(opener, QStringLiteral("drug_info_cache"), QStringLiteral("5"), QByteArray()));
    EXPECT_EQ(box->name(), QStringLiteral("drug_info_cache"));
}

} // namespace
