#pragma once
// A small medicine catalogue file in a temporary assets folder, loaded by a real
// MedicineDatabaseService over a store of its own, for the search dialog's tests.

#include "hoardex/hoardex.h"
#include "models/medicine/medicine_data.h"
#include "services/database/medicine_database_service.h"
#include "services/database/safe_hoardex.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <vector>

namespace orvanta::test {

class MedicineCatalogueFixture
{
public:
    explicit MedicineCatalogueFixture(const QString &folder) : _folder(folder)
    {
        QDir().mkpath(folder);
        engine.init(folder);
        registerAdapterOnce<MedicineDataAdapter>(engine);
        opener = std::make_unique<SafeHoardex>(SafeHoardex::Deps{engine, std::nullopt});
        QDir(folder).mkpath(QStringLiteral("assets/medicine_db"));
        catalogue = std::make_unique<MedicineDatabaseService>(
            MedicineDatabaseService::Deps{*opener, [](const QString &) { return false; }, folder + "/assets"});
    }

    // Writes the rows as the shipped catalogue file; loadDatabase reads it.
    void write(const std::vector<MedicineData> &rows) const
    {
        QJsonArray items;
        for (const auto &r : rows)
            items.append(QJsonObject{{"medicine_name", r.medicineName},
                                     {"generic_name", r.genericName},
                                     {"power_strength", r.powerStrength},
                                     {"company", r.company},
                                     {"category", QStringLiteral("Brand")},
                                     {"dosage_form", r.dosageForm}});
        QFile f(_folder + "/assets/medicine_db/medex_comprehensive_data.json");
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(QJsonObject{{"generics_allopathic", items}}).toJson());
    }

    // Napa as tablets from two companies and as syrup, a few neighbours.
    static std::vector<MedicineData> smallRows()
    {
        return {
            {"Tablet", "Napa", "Paracetamol", "500 mg", "Beximco", ""},
            {"Tablet", "Napa", "Paracetamol", "500 mg", "Other Pharma", ""},
            {"Syrup", "Napa", "Paracetamol", "120 mg/5 ml", "Beximco", ""},
            {"Tablet", "Napa Extra", "Paracetamol + Caffeine", "500 mg+65 mg", "Beximco", ""},
            {"Tablet", "Ace", "Paracetamol", "500 mg", "Square", ""},
            {"Capsule", "Seclo", "Omeprazole", "20 mg", "Square", ""},
            {"Tablet", "Fexo", "Fexofenadine", "120 mg", "Square", ""},
        };
    }

    hoardex::HoardexImpl engine;
    std::unique_ptr<SafeHoardex> opener;
    std::unique_ptr<MedicineDatabaseService> catalogue;

private:
    QString _folder;
};

} // namespace orvanta::test
