// The decision-support dialog adds the drug it finds in the catalogue, as brand or generic,
// once, and says so.
#include "widgets/drug_reference/cdss_popup_dialog.h"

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
#include <QListWidget>

#include <gtest/gtest.h>

namespace orvanta::test {
namespace {

TEST(CdssPopupDialogTest, AddsTheFoundDrugAsBrandOrGeneric)
{
    TempDir dir;
    hoardex::HoardexImpl engine;
    engine.init(dir.path());
    registerAdapterOnce<MedicineDataAdapter>(engine);
    SafeHoardex opener(SafeHoardex::Deps{engine, std::nullopt});
    QDir(dir.path()).mkpath("assets/medicine_db");
    QFile f(dir.file("assets/medicine_db/medex_comprehensive_data.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QJsonObject napa{{"medicine_name", "Napa"}, {"generic_name", "Paracetamol"}, {"power_strength", "500 mg"},
                           {"company", "Beximco"}, {"category", "Brand"}, {"dosage_form", "Tablet"}};
    f.write(QJsonDocument(QJsonObject{{"generics_allopathic", QJsonArray{napa}}}).toJson());
    f.close();
    MedicineDatabaseService catalogue({opener, nullptr, dir.file("assets")});
    run(catalogue.loadDatabase());

    for (bool generic : {false, true}) {
        QList<Medicine> added;
        QStringList toasts;
        auto *dialog = new CdssPopupDialog(catalogue,
                                           {.onAdd = [&](const Medicine &m) { added.append(m); },
                                            .addGenericName = generic,
                                            .toast = [&](const QString &t) { toasts.append(t); },
                                            .clock = [] { return QDateTime::fromMSecsSinceEpoch(1700000000000); }});
        dialog->search("napa");
        dialog->add(0);
        dialog->add(7);
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(added.first().name, generic ? "Paracetamol" : "Napa 500 mg");
        EXPECT_EQ(added.first().id, "1700000000000");
        EXPECT_EQ(added.first().genericName, "Paracetamol");
        EXPECT_EQ(toasts, QStringList{"✅ " + added.first().name + " added to prescription"});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace orvanta::test
