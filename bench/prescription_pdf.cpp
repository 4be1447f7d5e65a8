// Building the prescription PDF with the fonts already loaded: a typical two-page prescription
// (12 medicines, every section filled), and the growth of the build with 10, 50 and 100
// medicine lines. The settings come from memory, so only the layout and the writing are timed.

#include "models/examination/custom_exam_item.h"
#include "models/medicine/schedules/schedule_factory.h"
#include "services/api/api_service.h"
#include "services/clinical/follow_up_display.h"
#include "services/config/preferences.h"
#include "services/config/secure_key_store.h"
#include "services/pdf/pdf_page_writer.h"
#include "services/prescription/prescription_print_service.h"
#include "services/prescription/print_settings_source.h"
#include "services/prescription/rx_header_service.h"
#include "services/print/prescription_layout_settings_service.h"
#include "utils/bangla_pdf_text.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace orvanta;

namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

class MemorySettings : public PrintSettingsSource
{
public:
    // A copy: QCoro's co_return moves from a non-const lvalue.
    QCoro::Task<StoredPrintSettings> load() override { co_return StoredPrintSettings(settings); }
    StoredPrintSettings settings;
};

class PlainFollowUp : public FollowUpDisplay
{
public:
    QString formatDisplay(const QString &stored, const QStringList &phrases) const override
    {
        return (QStringList{stored} + phrases).join(QStringLiteral(", "));
    }
};

class NoCustomItems : public CustomExamItemsCodec
{
public:
    QList<CustomExamItem> loadFromExamination(const QVariantMap &) const override { return {}; }
};

Medicine medicine(int i)
{
    Medicine m;
    m.id = QString::number(i);
    m.type = QStringLiteral("Tab.");
    m.name = QStringLiteral("Medicine %1 500 mg").arg(i + 1);
    if (i % 4 == 3) {
        m.dosage = u8("1+0+1|টি|৭ দিন");
        m.advice = u8("খাবারের আগে");
        return m;
    }
    m.schedules = {ScheduleFactory::fromJson(QJsonObject{{"type", "tablet"},
                                                         {"timing", QJsonArray{1, 0, 1}},
                                                         {"unit", u8("টি")},
                                                         {"duration_value", "7"},
                                                         {"duration_unit", u8("দিন")},
                                                         {"food_relation", "withFood"}})};
    return m;
}

PrescriptionPrintContent content(int medicines)
{
    PrescriptionPrintContent c;
    c.patientName = QStringLiteral("Rahim Uddin");
    c.age = QStringLiteral("45 Y");
    c.patientPhone = QStringLiteral("01700000000");
    c.patientId = QStringLiteral("P-1042");
    c.date = QStringLiteral("17/12/2026");
    c.address = u8("মিরপুর, ঢাকা");
    c.chiefComplaints = {QStringLiteral("Fever for 3 days"), u8("মাথা ব্যথা"), QStringLiteral("Dry cough")};
    c.history = QStringLiteral("Smoker for 10 years\nNo known drug allergy");
    c.examination.insert(QStringLiteral("Pulse"), QStringLiteral("88 bpm"));
    c.examination.insert(QStringLiteral("BP"), QStringLiteral("130/85 mmHg"));
    c.diagnoses = {QStringLiteral("Acute viral fever")};
    c.investigations = {QStringLiteral("CBC"), QStringLiteral("Chest X-ray PA view")};
    c.advice = {u8("প্রচুর পানি পান করবেন"), u8("পরীক্ষার খরচ ৳৫০০"), QStringLiteral("Take rest for 5 days")};
    c.followUpDate = QStringLiteral("7|days");
    c.notes = QStringList{QStringLiteral("Return at once if breathing gets difficult")};
    c.doctorName = QStringLiteral("Dr. Karim");
    c.prescriptionUuid = QStringLiteral("6f1c2a9e-4b7d-4e21-9a53-0c8d2f7b1e64");
    c.customDesignEnabled = false;
    for (int i = 0; i < medicines; ++i)
        c.medicines.append(medicine(i));
    return c;
}

struct Setup
{
    Setup()
    {
        PrintLayoutValues v;
        v.leftSectionOrder = PrescriptionLayoutSettingsService::defaultLeftSectionOrder();
        v.rightSectionOrder = PrescriptionLayoutSettingsService::defaultRightSectionOrder();
        settings.settings.layout = PrintLayoutConfig(v);
    }
    // The preferences file is chosen before anything keeps a reference to the store.
    static Preferences &preferencesIn(const QTemporaryDir &dir)
    {
        Preferences::useFileForTesting(dir.filePath(QStringLiteral("prefs.ini")));
        return Preferences::instance();
    }
    QTemporaryDir dir;
    Preferences &prefs = preferencesIn(dir);
    InMemoryKeyStore keychain;
    ApiService api{{prefs, keychain}};
    MemorySettings settings;
    PlainFollowUp followUp;
    NoCustomItems customItems;
    RxHeaderService header{{api, prefs, [](const QString &k) { return k; }}};
    PrescriptionPrintService service{{settings, header, followUp, customItems}};
};

Setup &setup()
{
    static Setup s;
    return s;
}

QByteArray build(const PrescriptionPrintContent &c)
{
    QCoro::Task<QByteArray> task = setup().service.generatePdfBytes(c);
    return QCoro::waitFor(task);
}

void BM_TypicalPrescription(benchmark::State &state)
{
    const PrescriptionPrintContent c = content(12);
    build(c); // fonts and the Rx mark loaded outside the timing
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = build(c).size();
    state.counters["pages"] = PdfPageWriter::lastPageCount();
    state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_TypicalPrescription)->Unit(benchmark::kMillisecond);

void BM_MedicineLines(benchmark::State &state)
{
    const PrescriptionPrintContent c = content(int(state.range(0)));
    build(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(build(c));
    state.counters["pages"] = PdfPageWriter::lastPageCount();
}
BENCHMARK(BM_MedicineLines)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false\n*.info=false"); // one line per build otherwise
    QGuiApplication app(argc, argv);
    QCoro::waitFor(SafeBanglaFont::ensure());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
