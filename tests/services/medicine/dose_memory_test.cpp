// The dose memory, its lookup across storage keys and the default dose resolution, over a
// real encrypted box in a temporary folder.

#include "services/medicine/default_dose_resolver.h"
#include "services/medicine/derived_dose_store.h"
#include "services/medicine/dose_memory_service.h"
#include "services/medicine/generic_dose_default_service.h"
#include "services/medicine/medicine_dose_lookup.h"

#include "models/json_error.h"
#include "services/medicine/medicine_store_fixture.h"

#include <QJsonArray>

namespace orvanta::test {
namespace {

DoseMemory dose(QString id, QString dosage, int uses = 0, QDateTime at = QDateTime(QDate(2026, 1, 1), QTime(8, 0)))
{
    DoseMemory d;
    d.medicineId = id;
    d.medicineName = id;
    d.dosage = std::move(dosage);
    d.usageCount = uses;
    d.savedAt = at;
    return d;
}

QStringList dosagesOf(const QList<DoseMemory> &list)
{
    QStringList out;
    for (const DoseMemory &d : list)
        out.append(d.dosage);
    return out;
}

QJsonObject tabletSchedule(QJsonArray timing)
{
    return QJsonObject{
        {"type", "tablet"}, {"timing", timing}, {"unit", "টি"}, {"duration_value", "৭"}, {"duration_unit", "দিন"}};
}

class DoseMemoryTest : public MedicineStoreFixture
{
protected:
    void SetUp() override
    {
        MedicineStoreFixture::SetUp();
        build();
        openNames = {QStringLiteral("dose_memory_user_7"), QStringLiteral("derived_dose_defaults_user_7"),
                     QStringLiteral("generic_dose_overrides_user_7")};
    }

    void build()
    {
        doses = std::make_unique<DoseMemoryService>(deps());
        lookup = std::make_unique<MedicineDoseLookup>(MedicineDoseLookup::Deps{*doses, [this] { ++uploads; }});
        derived = std::make_unique<DerivedDoseStore>(deps());
        generics = std::make_unique<GenericDoseDefaultService>(
            GenericDoseDefaultService::Deps{deps(), [this] { return builtIns; }});
        resolver = std::make_unique<DefaultDoseResolver>(
            DefaultDoseResolver::Deps{*doses, *lookup, *derived, *generics, [this] { return now; }});
    }

    void restart()
    {
        resolver.reset();
        generics.reset();
        derived.reset();
        lookup.reset();
        doses.reset();
        reopenEngine();
        build();
    }

    std::optional<QString> builtIns = QStringLiteral(R"([
        {"generic": "paracetamol", "form": "tablet", "source": "a formulary",
         "schedule": {"type": "tablet", "timing": [1, 1, 1], "unit": "টি"}, "advice": "খাবার পরে"},
        {"generic": "ibuprofen", "form": "tablet", "schedule": {"type": "tablet", "timing": [1, 0, 1]}}
    ])");
    int uploads = 0;
    std::unique_ptr<DoseMemoryService> doses;
    std::unique_ptr<MedicineDoseLookup> lookup;
    std::unique_ptr<DerivedDoseStore> derived;
    std::unique_ptr<GenericDoseDefaultService> generics;
    std::unique_ptr<DefaultDoseResolver> resolver;
};

TEST_F(DoseMemoryTest, ElevenDosesKeepTenAcrossARestartAndTheBoxIsEncrypted)
{
    // The first saved is the oldest and least used: it is the one that goes.
    for (int i = 0; i < 11; ++i) {
        now = QDateTime(QDate(2026, 2, 1), QTime(8, i));
        run(doses->saveDose(
            dose(QStringLiteral("Tab._Napa 500 mg"), QStringLiteral("dose %1").arg(i), i == 5 ? 3 : 0, now)));
    }
    restart();
    const QList<DoseMemory> kept = run(doses->getDosesForMedicine(QStringLiteral("Tab._Napa 500 mg")));
    ASSERT_EQ(kept.size(), 10);
    EXPECT_EQ(kept.first().dosage, QStringLiteral("dose 5"));
    EXPECT_FALSE(dosagesOf(kept).contains(QStringLiteral("dose 0")));

    QFile file(fileOf(QStringLiteral("dose_memory_user_7")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("dose 5")) << "dose texts must not lie in the clear";
}

TEST_F(DoseMemoryTest, SavingARepeatCountsItAndLowValueDosesAreNotStored)
{
    const QString id = QStringLiteral("Tab._Napa");
    run(doses->saveDose(dose(id, QStringLiteral("1+0+1"))));
    now = now.addDays(1);
    run(doses->saveDose(dose(id, QStringLiteral("1+0+1"))));
    run(doses->saveDose(dose(id, QStringLiteral("  "))));
    run(doses->saveDose(dose(id, QStringLiteral("(৭ দিন)"))));
    DoseMemory scheduled = dose(id, QString());
    scheduled.scheduleData = {tabletSchedule({1, 0, 0})};
    run(doses->saveDose(scheduled));

    const QList<DoseMemory> list = run(doses->getDosesForMedicine(id));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).dosage, QStringLiteral("1+0+1"));
    EXPECT_EQ(list.at(0).usageCount, 1);
    EXPECT_EQ(list.at(0).savedAt, now);
    EXPECT_FALSE(list.at(1).dosage.isEmpty()) << "a blank dose with schedules stores their wording";
}

// An edit replaces the dose where it stands: an edited default stays the default, and an edit
// that would leave no dose changes nothing.
TEST_F(DoseMemoryTest, EditingADoseReplacesItInOneWriteKeepingItsDefault)
{
    const QString id = QStringLiteral("Tab._Napa");
    run(doses->saveDose(dose(id, QStringLiteral("1+0+1"), 4)));
    run(doses->saveDose(dose(id, QStringLiteral("0+0+1"))));
    run(doses->setAsDefault(id, dose(id, QStringLiteral("1+0+1"))));
    now = now.addDays(2);

    using Result = DoseMemoryService::ReplaceResult;
    EXPECT_EQ(run(doses->replaceDose(id, dose(id, "1+0+1"), "1+1+1", "খাবার পরে")), Result::replaced);
    restart();
    QList<DoseMemory> list = run(doses->getDosesForMedicine(id));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).dosage, QStringLiteral("1+1+1"));
    EXPECT_EQ(list.at(0).advice, QStringLiteral("খাবার পরে"));
    EXPECT_TRUE(list.at(0).isDefault);
    EXPECT_EQ(list.at(0).usageCount, 4);
    EXPECT_EQ(list.at(0).savedAt, now);

    EXPECT_EQ(run(doses->replaceDose(id, list.at(0), "  ", "")), Result::emptyDose);
    EXPECT_EQ(run(doses->replaceDose(id, list.at(0), "(৭ দিন)", "")), Result::emptyDose);
    EXPECT_EQ(run(doses->replaceDose(id, dose(id, "9+9+9"), "1+0+0", "")), Result::notFound);
    // Edited into the other remembered dose: the two become one, keeping both histories.
    EXPECT_EQ(run(doses->replaceDose(id, list.at(1), "1+1+1", "খাবার পরে")), Result::replaced);
    list = run(doses->getDosesForMedicine(id));
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.at(0).isDefault);
    EXPECT_EQ(list.at(0).usageCount, 4);
}

TEST_F(DoseMemoryTest, ADoseUnderAnotherFormServesTheLineAndSetDefaultMovesItToTheCanonicalId)
{
    DoseMemory capsule = dose(QStringLiteral("Cap._Napa 500 mg"), QStringLiteral("1+1+1"));
    capsule.formType = QStringLiteral("Cap.");
    run(doses->saveDose(capsule));
    DoseMemory old = dose(QStringLiteral("Napa 500 mg"), QStringLiteral("0+0+1"));
    old.isDefault = true;
    run(doses->saveDose(old));
    run(doses->setAsDefault(QStringLiteral("Napa 500 mg"), old));

    const QList<DoseMemory> offered
        = run(lookup->resolveDoses(QStringLiteral("Tab. Napa 500 mg"), QStringLiteral("Tab.")));
    ASSERT_EQ(dosagesOf(offered), QStringList({"0+0+1", "1+1+1"}));

    run(lookup->setDefault(offered.at(1), QStringLiteral("Napa 500 mg"), QStringLiteral("Tab.")));
    restart();
    const QList<DoseMemory> canonical = run(doses->getDosesForMedicine(QStringLiteral("Tab._Napa 500 mg")));
    ASSERT_EQ(canonical.size(), 1);
    EXPECT_TRUE(canonical.first().isDefault);
    EXPECT_EQ(canonical.first().source, DoseMemory::kSourceDoctor);
    EXPECT_TRUE(run(doses->getDosesForMedicine(QStringLiteral("Cap._Napa 500 mg"))).isEmpty());

    int defaults = 0;
    for (const DoseMemory &d : run(lookup->resolveDoses(QStringLiteral("Napa 500 mg"), QStringLiteral("Tab."))))
        defaults += d.isDefault ? 1 : 0;
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(uploads, 1);
}

TEST_F(DoseMemoryTest, AnotherMedicinesDosesAndDefaultAreNeverTakenForOnesWhoseNameItContains)
{
    DoseMemory extra = dose(QStringLiteral("Tab._Napa Extra"), QStringLiteral("1+0+1"));
    extra.formType = QStringLiteral("Tab.");
    run(doses->saveDose(extra));
    run(doses->setAsDefault(extra.medicineId, extra));
    // A key that differs only in letter case is the same medicine.
    run(doses->saveDose(dose(QStringLiteral("tab._napa"), QStringLiteral("0+1+0"))));

    EXPECT_EQ(dosagesOf(run(lookup->resolveDoses(QStringLiteral("Napa"), QStringLiteral("Tab.")))),
              QStringList({"0+1+0"}));
    EXPECT_FALSE(run(resolver->resolve(QString(), QStringLiteral("Napa"), QStringLiteral("Tab."))).has_value());
}

TEST_F(DoseMemoryTest, AValueOfTheWrongShapeFailsOnlyThatCallNamingItsKeyAndStaysUnwritten)
{
    run(doses->init());
    auto box = engine->box<hoardex::HoardexValue>(QStringLiteral("dose_memory_user_7"));
    run(box->put(hoardex::HoardexKey(QStringLiteral("med_Tab__Bad")), QStringLiteral("not a list")));
    try {
        run(doses->saveDose(dose(QStringLiteral("Tab._Bad"), QStringLiteral("1+0+0"))));
        FAIL() << "the save must fail";
    } catch (const FormatError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("med_Tab__Bad")));
    }
    EXPECT_EQ(box->get(hoardex::HoardexKey(QStringLiteral("med_Tab__Bad"))).toString(), QStringLiteral("not a list"));
    run(doses->saveDose(dose(QStringLiteral("Tab._Good"), QStringLiteral("1+0+0"))));
}

TEST_F(DoseMemoryTest, EachDoctorHasHisOwnDoses)
{
    run(doses->saveDose(dose(QStringLiteral("Tab._Napa"), QStringLiteral("1+0+1"))));
    doctor = QStringLiteral("8");
    EXPECT_TRUE(run(doses->getDosesForMedicine(QStringLiteral("Tab._Napa"))).isEmpty());
    doctor.reset();
    EXPECT_THROW(run(doses->getDosesForMedicine(QStringLiteral("Tab._Napa"))), NoDoctorError);
}

TEST_F(DoseMemoryTest, DefaultResolutionTakesBrandThenDerivedThenGeneric)
{
    const QString tab = QStringLiteral("Tab.");
    DoseMemory syrup = dose(QStringLiteral("Syp._Ace"), QStringLiteral("2 চামচ"));
    syrup.formType = QStringLiteral("Syp.");
    run(doses->saveDose(syrup));
    run(doses->setAsDefault(syrup.medicineId, syrup));
    DoseMemory tablet = dose(QStringLiteral("Tab._Fenac"), QStringLiteral("1+0+1"));
    tablet.formType = tab;
    run(doses->saveDose(tablet));
    run(doses->setAsDefault(tablet.medicineId, tablet));
    DoseMemory derivedEntry = dose(QString(), QStringLiteral("0+0+1"), 4);
    derivedEntry.medicineName = QStringLiteral("Rolac 10 mg");
    derivedEntry.scheduleData = {tabletSchedule({0, 0, 1})};
    derivedEntry.formType = tab;
    run(derived->merge({derivedEntry}));
    run(generics->setOverride(QStringLiteral("Ibuprofen"), QStringLiteral("Cap."), tabletSchedule({1, 1, 1}),
                              QString()));

    struct Case
    {
        const char *what;
        QString generic, name, form;
        QString dosage; // "-" for no result
        QString source;
    };
    const QList<Case> cases{
        {"own brand default", "", "Fenac", tab, "1+0+1", DoseMemory::kSourceDoctor},
        {"brand default of another schedule type is skipped", "", "Ace", tab, "-", ""},
        {"brand default fits a line without form", "", "Syp. Ace", "", "2 চামচ", DoseMemory::kSourceDoctor},
        {"derived default of another strength", "", "Rolac 20 mg", tab, "0+0+1", DoseMemory::kSourceDerived},
        {"generic override", "Ibuprofen", "Brufen", tab, "", ""},
        {"built-in generic default", "Paracetamol", "Ace Plus", tab, "", ""},
        {"unsourced built-in row is not offered", "Ibuprofen hcl", "X", "Syp.", "-", ""},
        {"nothing without a generic", "", "Unknown", tab, "-", ""},
    };
    for (const Case &c : cases) {
        const auto got = run(resolver->resolve(c.generic, c.name, c.form));
        if (c.dosage == QLatin1String("-")) {
            EXPECT_FALSE(got.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(got.has_value()) << c.what;
        EXPECT_EQ(got->dosage, c.dosage) << c.what;
        EXPECT_EQ(got->source, c.source) << c.what;
        if (c.source != DoseMemory::kSourceDoctor) {
            EXPECT_EQ(got->medicineId, MedicineDoseLookup::medicineId(c.form, c.name)) << c.what;
        }
    }
    const auto builtIn = run(resolver->resolve(QStringLiteral("Paracetamol"), QStringLiteral("Ace Plus"), tab));
    ASSERT_TRUE(builtIn && builtIn->scheduleData.size() == 1);
    EXPECT_EQ(builtIn->advice, QStringLiteral("খাবার পরে"));
    EXPECT_FALSE(builtIn->isDefault);
}

TEST_F(DoseMemoryTest, AMissingDataFileMeansNoGenericDefault)
{
    builtIns.reset();
    build();
    EXPECT_FALSE(run(resolver->resolve(QStringLiteral("Paracetamol"), QStringLiteral("Ace"), QStringLiteral("Tab."))));
}

TEST(DoseMemoryText, LegacyPipeRowsAndCellCodes)
{
    EXPECT_EQ(DoseMemoryService::_singlePipeRowToDisplay(QStringLiteral("1+0+1|~|7 দিন")),
              QStringLiteral("১+০+১ টি (7 দিন)"));
    EXPECT_EQ(DoseMemoryService::_singlePipeRowToDisplay(QStringLiteral("-2+0+-20")), QStringLiteral("১/২+০+৪ ১/২ টি"));
    // A -8 cell is the doctor's own text, which a pipe row does not carry.
    EXPECT_EQ(DoseMemoryService::_singlePipeRowToDisplay(QStringLiteral("-8+1+0|চামচ")), QStringLiteral("+১+০ চামচ"));
    EXPECT_EQ(DoseMemoryService::_singlePipeRowToDisplay(QStringLiteral("0|ml|5 দিন|||||||||| IV|২ এম্পুল|1")),
              QStringLiteral("২ এম্পুল 1 ml ( IV) (5 দিন)"));
    EXPECT_EQ(DoseMemoryService::_pipeDosageToDisplay(QStringLiteral("1+0+0||0+0+1|ট্যাবলেট")),
              QStringLiteral("১+০+০ টি\n০+০+১ ট্যাবলেট"));
    EXPECT_EQ(DoseMemoryService::_intToBangla(-9), QStringLiteral("-৯"));
}

TEST(DoseMemoryText, IdsAndSyncKeys)
{
    EXPECT_EQ(MedicineDoseLookup::medicineId(QStringLiteral(" Tab. "), QStringLiteral("Tab. Napa 500 mg")),
              QStringLiteral("Tab._Napa 500 mg"));
    EXPECT_TRUE(MedicineDoseLookup::storageKeys(QStringLiteral("Tab."), QStringLiteral(" Tab. ")).isEmpty() == false);
    EXPECT_TRUE(MedicineDoseLookup::storageKeys(QStringLiteral("Tab."), QStringLiteral("  ")).isEmpty());
    EXPECT_EQ(MedicineDoseLookup::storageKeys(QStringLiteral("Tab."), QStringLiteral("Napa")).size(), 15);
    EXPECT_EQ(MedicineDoseLookup::syncKey(QStringLiteral("Tab.."), QStringLiteral("Tab. Paracetamol  500   mg")),
              QStringLiteral("tab|paracetamol 500 mg"));
    EXPECT_EQ(DoseMemoryService::_getMedicineKey(QStringLiteral("Tab._Napa 500 mg")),
              QStringLiteral("med_Tab__Napa_500_mg"));
}

} // namespace
} // namespace orvanta::test
