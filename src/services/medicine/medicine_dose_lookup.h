#pragma once
// Where the doses of one medicine may lie in the dose memory, and the operations that span
// those places: gathering a medicine's doses and moving its default.
//
// A medicine line is named by its form label and its name (with or without a leading form
// word). Its doses may lie under the canonical id (form + "_" + stripped name), under any of
// the 14 storage prefixes + "_" + stripped name, or under the stripped name alone, each
// matched exactly (ignoring case). Keys of other medicines that merely contain the name
// (a longer brand beginning with it) are never read.

#include "models/medicine/dose_memory.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvanta {

class DoseMemoryService;

class MedicineDoseLookup
{
public:
    struct Deps
    {
        DoseMemoryService &doses;
        // Starts the upload of the doctor's defaults without waiting (after setDefault).
        std::function<void()> startUpload;
    };

    explicit MedicineDoseLookup(Deps deps) : _deps(std::move(deps)) {}

    static const QStringList &storagePrefixes();
    static QString strippedName(const QString &name);
    // Form first: the canonical id.
    static QString medicineId(const QString &form, const QString &name);
    static QStringList storageKeys(const QString &form, const QString &name);
    // "tab|paracetamol 500 mg": the key under which the backend knows a default.
    static QString syncKey(const QString &form, const QString &name);

    // Name first: the medicine's own doses, low-value entries and repeats dropped, ranked.
    QCoro::Task<QList<DoseMemory>> resolveDoses(QString name, QString form);
    // Makes the dose the one default of the medicine, moving it under the canonical id.
    QCoro::Task<void> setDefault(DoseMemory dose, QString name, QString form);
    // Removes the default under every storage key and under the current id.
    QCoro::Task<void> clearDefault(QString currentId, QString name, QString form);

private:
    Deps _deps;
};

} // namespace orvanta
