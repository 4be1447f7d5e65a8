#pragma once
// The prescription PDF builder wired for tests: stored settings given directly, the custom
// header from the fake backend, fakes for the follow-up text and the custom examination items,
// and a typical prescription.

#include "services/api/backend_fixture.h"

#include "models/examination/custom_exam_item.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/clinical/follow_up_display.h"
#include "services/prescription/prescription_print_service.h"
#include "services/prescription/print_settings_source.h"
#include "services/prescription/rx_header_service.h"
#include "services/print/prescription_layout_settings_service.h"
#include "support/backend/fake_backend_rx_header.h"
#include "utils/bangla_pdf_text.h"

#include "pdf_test_support.h"

#include <QJsonArray>

namespace orvanta::test {

// Stored settings as the test sets them.
class FixedPrintSettings : public PrintSettingsSource
{
public:
    QCoro::Task<StoredPrintSettings> load() override
    {
        ++loads;
        // A copy: QCoro's co_return moves from a non-const lvalue.
        co_return StoredPrintSettings(settings);
    }
    StoredPrintSettings settings;
    int loads = 0;
};

// "<value> · <phrases>": enough to see what was asked.
class FakeFollowUp : public FollowUpDisplay
{
public:
    QString formatDisplay(const QString &stored, const QStringList &phrases) const override
    {
        QStringList parts;
        if (!stored.isEmpty())
            parts.append(stored);
        parts += phrases;
        return parts.join(QStringLiteral(", "));
    }
};

// One item per non-blank line of "custom_exam".
class FakeCustomExamItems : public CustomExamItemsCodec
{
public:
    QList<CustomExamItem> loadFromExamination(const QVariantMap &examination) const override
    {
        QList<CustomExamItem> items;
        for (const QString &line : examination.value(QStringLiteral("custom_exam")).toString().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                items.append({line.trimmed(), QString()});
        return items;
    }
};

inline QString u8(const char *s) { return QString::fromUtf8(s); }

// A tablet line with a dose grid ({1,0,1} and the like), a duration and a food relation.
inline Medicine tablet(const QString &id, const QString &name, QJsonArray timing, const char *days,
                       const char *food = "withFood")
{
    Medicine m;
    m.id = id;
    m.type = QStringLiteral("Tab.");
    m.name = name;
    m.schedules = {ScheduleFactory::fromJson(QJsonObject{{"type", "tablet"},
                                                         {"timing", timing},
                                                         {"unit", u8("টি")},
                                                         {"duration_value", u8(days)},
                                                         {"duration_unit", u8("দিন")},
                                                         {"food_relation", QLatin1String(food)}})};
    return m;
}

// Twelve medicines (phases and legacy strings), every section filled.
inline PrescriptionPrintContent typicalPrescription()
{
    PrescriptionPrintContent c;
    c.patientName = QStringLiteral("Rahim Uddin");
    c.age = QStringLiteral("45 Y");
    c.patientPhone = QStringLiteral("01700000000");
    c.patientId = QStringLiteral("P-1042");
    c.date = QStringLiteral("17/12/2026");
    c.gender = QStringLiteral("Male");
    c.address = u8("মিরপুর, ঢাকা");
    c.chiefComplaints = {QStringLiteral("Fever for 3 days"), u8("মাথা ব্যথা"), QStringLiteral("Dry cough")};
    c.history = QStringLiteral("Smoker for 10 years\nNo known drug allergy");
    c.examination.insert(QStringLiteral("Pulse"), QStringLiteral("88 bpm"));
    c.examination.insert(QStringLiteral("BP"), QStringLiteral("130/85 mmHg"));
    c.examination.insert(QStringLiteral("Chest"), QStringLiteral("Clear"));
    c.diagnoses = {QStringLiteral("Acute viral fever"), QStringLiteral("Upper respiratory tract infection")};
    c.investigations = {QStringLiteral("CBC"), QStringLiteral("Chest X-ray PA view"), QStringLiteral("Dengue NS1")};
    c.advice = {u8("প্রচুর পানি পান করবেন"), u8("পরীক্ষার খরচ ৳৫০০"), QStringLiteral("Take rest for 5 days")};
    c.followUpDate = QStringLiteral("7|days");
    c.notes = QStringList{QStringLiteral("Return at once if breathing gets difficult")};
    c.referralText = QStringLiteral("Medicine OPD");
    c.doctorName = QStringLiteral("Dr. Karim");
    c.doctorRegistration = QStringLiteral("BMDC A-12345");
    const char *names[] = {"Napa",   "Fexo",  "Seclo", "Montair",  "Ace Plus", "Monas",
                           "Cetrin", "Zimax", "Rupa",  "Ecosprin", "Tusca",    "Losectil"};
    for (int i = 0; i < 12; ++i) {
        if (i % 4 == 3) {
            // A legacy line: the dose pattern and duration in the stored string.
            Medicine m;
            m.id = QString::number(i);
            m.type = QStringLiteral("Cap.");
            m.name = QLatin1String(names[i]) + QStringLiteral(" 20 mg");
            m.dosage = u8("1+0+1|টি|৭ দিন");
            m.advice = u8("খাবারের আগে");
            c.medicines.append(m);
            continue;
        }
        c.medicines.append(
            tablet(QString::number(i), QLatin1String(names[i]) + QStringLiteral(" 500 mg"), QJsonArray{1, 0, 1}, "7"));
    }
    return c;
}

class PrintFixture : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend.install(registerFakeBackendRxHeader);
        signIn();
        run(SafeBanglaFont::ensure());
        // The section orders as the stored layout gives them.
        PrintLayoutValues v;
        v.leftSectionOrder = PrescriptionLayoutSettingsService::defaultLeftSectionOrder();
        v.rightSectionOrder = PrescriptionLayoutSettingsService::defaultRightSectionOrder();
        settings.settings.layout = PrintLayoutConfig(v);
        rxHeader = std::make_unique<RxHeaderService>(
            RxHeaderService::Deps{api, Preferences::instance(), [](const QString &k) { return k; }});
        service = std::make_unique<PrescriptionPrintService>(
            PrescriptionPrintService::Deps{settings, *rxHeader, followUp, customItems});
    }

    QByteArray print(PrescriptionPrintContent content) { return run(service->generatePdfBytes(std::move(content))); }

    FixedPrintSettings settings;
    FakeFollowUp followUp;
    FakeCustomExamItems customItems;
    std::unique_ptr<RxHeaderService> rxHeader;
    std::unique_ptr<PrescriptionPrintService> service;
};

} // namespace orvanta::test
