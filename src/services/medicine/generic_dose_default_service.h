#pragma once
// Default doses per generic and schedule type: the built-in table of
// "medicine_db/generic_default_doses.json" (rows that name their reference source only) and
// the signed-in doctor's own overrides in his encrypted box "generic_dose_overrides":
//
//   "override_" + generic key   the override's DoseDefault JSON map
//   "__tombstones__"            list of generic keys whose override the doctor deleted
//
// A missing or unreadable data file means no built-in default for the whole run; nothing is
// ever invented. Without a signed-in doctor, lookups fall back to the built-in table and
// setOverride / deleteOverride do nothing. Event loop thread only.

#include "models/medicine/dose_default.h"
#include "services/medicine/medicine_store_deps.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class GenericDoseDefaultService
{
public:
    static constexpr const char *kDataFile = "medicine_db/generic_default_doses.json";
    static inline const QString kTombstones = QStringLiteral("__tombstones__");

    struct Deps
    {
        MedicineStoreDeps store;
        // The data file's text; nothing when missing or unreadable.
        std::function<std::optional<QString>()> loadBuiltIns;
    };

    explicit GenericDoseDefaultService(Deps deps);
    GenericDoseDefaultService(const GenericDoseDefaultService &) = delete;
    GenericDoseDefaultService &operator=(const GenericDoseDefaultService &) = delete;

    // Opens the signed-in doctor's overrides box; a failure is logged and lookups go on
    // without overrides.
    QCoro::Task<void> init();

    std::optional<DoseDefault> getBuiltIn(const QString &genericName, const QString &form);
    QCoro::Task<std::optional<DoseDefault>> getOverride(QString genericName, QString form);
    QCoro::Task<std::optional<ResolvedDefault>> resolveDefaultFor(QString genericName, QString form);
    QCoro::Task<void> setOverride(QString genericName, QString form, QJsonObject schedule, QString advice);
    QCoro::Task<void> deleteOverride(QString genericName, QString form);
    bool matchesBuiltIn(const QString &genericName, const QString &form, const QJsonObject &schedule,
                        const QString &advice);
    QCoro::Task<QSet<QString>> tombstones();

    // The rows of a data file's text: every row with a named source, later rows replacing
    // earlier ones of the same generic and form. Throws on a text that is not a JSON list.
    static QHash<QString, DoseDefault> parseBuiltIns(const QString &text);

private:
    using ValueBox = hoardex::Box<hoardex::HoardexValue>;
    void ensureBuiltInsLoaded();
    // The doctor's overrides box, opened when needed; null without a doctor or when it
    // does not open (logged).
    QCoro::Task<std::shared_ptr<ValueBox>> overridesBox();

    Deps _deps;
    DoctorStoreBox<hoardex::HoardexValue> _box;
    std::optional<QHash<QString, DoseDefault>> _builtIns;
};

} // namespace orvanta
