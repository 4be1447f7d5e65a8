#pragma once
// The doctor's advice memory: his custom advice texts, the per-medicine advice usage counts,
// his advice groups per advice section, and the sync mark. Four per-doctor encrypted boxes
// (boxes written in the clear by earlier versions are moved into them once by init):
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
#include <QMap>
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
    // Adds the payload's custom advice and merges its mappings, each count the larger of the
    // local and the server's, so that importing the same payload again changes nothing; a
    // mapping stays marked for sync while a local count is above the server's. Stamps
    // "last_sync". A payload whose members have the wrong shape throws before anything is
    // applied; a single mapping of the wrong shape, or under a key too long to store, is
    // skipped and logged.
    QCoro::Task<void> importFromServer(QJsonObject payload);
    // Every mapping no longer needing sync; "last_sync" now, "needs_sync" false.
    QCoro::Task<void> markAllSynced();

    // A medicine's stored mapping (empty when none); the key rule is the name lower-cased,
    // trimmed, inner blanks one "_".
    QJsonObject getMedicineMapping(const QString &medicineName) const;
    static QString _normalizeKey(const QString &medicineName);

    // The custom advice box and the groups box are open.
    bool isReady() const;
    // The medicine's advice texts, most used first.
    QStringList getMedicineAdvice(const QString &medicineName) const;
    // One more use of the advice with the medicine; a non-empty generic replaces the stored one.
    QCoro::Task<void> recordAdviceUsage(QString medicineName, QString advice, QString genericName);
    QCoro::Task<void> removeAdviceFromMedicine(QString medicineName, QString advice);
    // An advice section's groups: group name -> advice texts; empty when unreadable.
    QMap<QString, QStringList> getCustomGroups(const QString &section) const;
    QMap<QString, QMap<QString, QStringList>> getAllCustomGroups() const;
    QCoro::Task<void> addAdviceToGroup(QString section, QString group, QString advice);
    // Removes the first occurrence; a group left empty is removed.
    QCoro::Task<void> removeAdviceFromGroup(QString section, QString group, QString advice);

private:
    using ValueBox = hoardex::Box<hoardex::HoardexValue>;
    std::shared_ptr<ValueBox> boxOrNull(const char *baseName) const;
    std::shared_ptr<ValueBox> customBox() const;
    std::shared_ptr<ValueBox> mappingBox() const;
    std::shared_ptr<ValueBox> metaBox() const;
    std::shared_ptr<ValueBox> groupsBox() const;
    QString nowText() const;
    // A server mapping merged into the local one; throws on a mapping of the wrong shape.
    QJsonObject mergedMapping(const QString &key, const QJsonValue &value) const;
    QCoro::Task<void> markSyncNeeded();

    StoreDeps _deps;
};

} // namespace orvanta
