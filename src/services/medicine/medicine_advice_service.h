#pragma once
// The doctor's advice memory as the advice sync sees it: his custom advice texts, the
// per-medicine advice usage counts, and the sync mark. Four per-doctor boxes:
//   "custom_medicine_advice"      automatic integer key -> one advice text
//   "medicine_advice_mapping_v2"  normalised medicine name -> JSON text of a mapping
//                                 {"medicine_name", "medicine_generic", "advice_usage":
//                                  {text: count}, "last_updated", "needs_sync"}
//   "advice_sync_meta"            "needs_sync" (bool), "last_sync" (ISO text), "device_id"
//   "custom_advice_groups"        advice section -> JSON text of {group: [texts]}
//
// While a box is not open reads answer empty and writes do nothing. Nothing opens a box
// without a signed-in doctor. One per process, owned by the composition root; event loop
// thread only.

#include "hoardex/box/box.h"
#include "services/database/store_deps.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace orvanta {

class MedicineAdviceService
{
public:
    explicit MedicineAdviceService(StoreDeps deps) : _deps(std::move(deps)) {}
    MedicineAdviceService(const MedicineAdviceService &) = delete;
    MedicineAdviceService &operator=(const MedicineAdviceService &) = delete;

    // The built-in advice that init adds when missing.
    static const QStringList &defaultInhalerAdvice();

    // Opens the four boxes and adds the built-in advice. Fails with "MedicineAdviceService:
    // no signed-in doctor" or the opener's error.
    QCoro::Task<void> init();
    // All four of the signed-in doctor's boxes are open.
    bool isOpen() const;

    // Every custom advice text, in key order.
    QStringList getCustomAdvice() const;
    // Adds the text unless an equal one is stored, and then marks sync needed.
    QCoro::Task<void> addCustomAdvice(QString text);
    // True exactly when the meta box holds true under "needs_sync".
    bool needsSync() const;
    // {"custom_advice": [texts], "medicine_advice_mappings": {key: mapping needing sync},
    //  "last_sync": text or null, "device_id": text or null}.
    QJsonObject getDataForSync() const;
    // Adds the payload's custom advice and merges its mappings (counts added to local ones;
    // not needing sync); stamps "last_sync". Throws on a payload of the wrong shape.
    QCoro::Task<void> importFromServer(QJsonObject payload);
    // Every mapping no longer needing sync; "last_sync" now, "needs_sync" false.
    QCoro::Task<void> markAllSynced();

    // A medicine's stored mapping (empty when none); the key rule is the name lower-cased,
    // trimmed, inner blanks one "_".
    QJsonObject getMedicineMapping(const QString &medicineName) const;
    static QString _normalizeKey(const QString &medicineName);

private:
    using ValueBox = hoardex::Box<hoardex::HoardexValue>;
    std::shared_ptr<ValueBox> boxOrNull(const char *baseName) const;
    std::shared_ptr<ValueBox> customBox() const;
    std::shared_ptr<ValueBox> mappingBox() const;
    std::shared_ptr<ValueBox> metaBox() const;
    std::shared_ptr<ValueBox> groupsBox() const;
    QString nowText() const;
    QCoro::Task<void> markSyncNeeded();

    StoreDeps _deps;
};

} // namespace orvanta
