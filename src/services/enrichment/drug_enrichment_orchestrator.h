#pragma once
// Fetches one drug the catalogue lacks from the drug monograph source (its address is a
// setting), and on a usable answer stores it as a catalogue row in the box
// "enriched_medicine_db" and has the catalogue merge it, so that the next search finds it.
//
//   GET <source>/monograph?name=<the name, trimmed, lower-cased, percent-encoded>
//       200 {"monograph": {"brand_name", "generic_name", "dosage_form", "strength",
//                          "manufacturer", "completeness": 0..100}}     404: not found
//
// What comes back is checked before it is stored: the expected shape, a brand and a generic
// name, every text at most kMaxTextLength characters without control characters, and a body
// of at most kMaxBodyBytes. Anything else stores nothing and the report says why. The doctor's
// identity and token are never sent: the source is not the maker's backend. Never throws.

#include "models/medicine/medicine_data.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace orvanta {

class MedicineDatabaseService;
class SafeHoardex;

struct DrugEnrichmentSweepReport
{
    bool ran = false;
    std::optional<QString> skipReason;
    int completed = 0;
    int partial = 0;
    int notOnMedex = 0;
    int failed = 0;
    // Why an answer was refused (bad shape, too long, control characters); none otherwise.
    std::optional<QString> problem;

    int added() const { return completed + partial + notOnMedex; }
    static DrugEnrichmentSweepReport skipped(QString reason);
};

class DrugEnrichmentOrchestrator
{
public:
    static constexpr int kMaxTextLength = 200;
    static constexpr qint64 kMaxBodyBytes = 64 * 1024;
    static constexpr int kCompleteScore = 70;
    static inline const QString kBoxesUnavailable = QStringLiteral("enrichment boxes unavailable");

    struct Deps
    {
        QNetworkAccessManager &http;
        SafeHoardex &opener;
        MedicineDatabaseService &catalogue;
        // The drug source's base address; empty: no source is configured.
        std::function<QString()> sourceUrl;
        std::chrono::milliseconds timeout = std::chrono::seconds(20);
    };

    explicit DrugEnrichmentOrchestrator(Deps deps) : _deps(std::move(deps)) {}

    QCoro::Task<DrugEnrichmentSweepReport> enrichSingleDrug(QString drugName);

    // The catalogue row of a monograph answer, or why it is refused.
    static std::variant<MedicineData, QString> readMonograph(const QByteArray &body);

private:
    struct Fetched
    {
        int status = 0;
        QByteArray body;
        std::optional<QString> error;
    };
    QCoro::Task<Fetched> fetch(QString name);
    QCoro::Task<bool> store(MedicineData row);

    Deps _deps;
};

} // namespace orvanta
