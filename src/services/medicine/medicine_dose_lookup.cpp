#include "services/medicine/medicine_dose_lookup.h"

#include "models/medicine/medicine_form_helpers.h"
#include "services/medicine/dose_memory_service.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace orvanta {

const QStringList &MedicineDoseLookup::storagePrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("Tab."),  QStringLiteral("Cap."),      QStringLiteral("Syp."),   QStringLiteral("Susp."),
        QStringLiteral("Inj."),  QStringLiteral("Drops"),     QStringLiteral("Oint."),  QStringLiteral("Cream"),
        QStringLiteral("Gel"),   QStringLiteral("Lotion"),    QStringLiteral("Tablet"), QStringLiteral("Capsule"),
        QStringLiteral("Syrup"), QStringLiteral("Injection"),
    };
    return prefixes;
}

QString MedicineDoseLookup::strippedName(const QString &name)
{
    return MedicineFormHelpers::stripFormPrefix(name.trimmed());
}

QString MedicineDoseLookup::medicineId(const QString &form, const QString &name)
{
    const QString f = form.trimmed();
    const QString stripped = strippedName(name);
    return f.isEmpty() ? stripped : f + QLatin1Char('_') + stripped;
}

QStringList MedicineDoseLookup::storageKeys(const QString &form, const QString &name)
{
    const QString stripped = strippedName(name);
    QStringList keys;
    if (stripped.isEmpty())
        return keys;
    const auto add = [&keys](const QString &k) {
        if (!keys.contains(k))
            keys.append(k);
    };
    if (!form.trimmed().isEmpty())
        add(medicineId(form, name));
    for (const QString &prefix : storagePrefixes())
        add(prefix + QLatin1Char('_') + stripped);
    add(stripped);
    return keys;
}

QString MedicineDoseLookup::syncKey(const QString &form, const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString namePart = strippedName(name).toLower().replace(blanks, QStringLiteral(" ")).trimmed();
    if (namePart.isEmpty())
        return {};
    QString formPart = form.trimmed().toLower();
    while (formPart.endsWith(QLatin1Char('.')))
        formPart.chop(1);
    return formPart + QLatin1Char('|') + namePart;
}

QCoro::Task<QList<DoseMemory>> MedicineDoseLookup::resolveDoses(QString name, QString form)
{
    QList<DoseMemory> out;
    if (strippedName(name).isEmpty())
        co_return out;
    QSet<QString> seen;
    // storageKeys skips a prefix equal to the form already: it is the canonical id then.
    for (const QString &id : storageKeys(form, name)) {
        const QList<DoseMemory> doses = co_await _deps.doses.getDosesForMedicineAnyCase(id);
        for (const DoseMemory &d : doses) {
            if (d.isLowValueEntry() || seen.contains(d.identity()))
                continue;
            seen.insert(d.identity());
            out.append(d);
        }
    }
    std::stable_sort(out.begin(), out.end(), &DoseMemory::ranksBefore);
    co_return out;
}

QCoro::Task<void> MedicineDoseLookup::setDefault(DoseMemory dose, QString name, QString form)
{
    const QString canonical = medicineId(form, name);
    if (canonical.isEmpty())
        co_return;
    const QString keepForm = dose.formType.isEmpty() ? form : dose.formType;
    DoseMemory normalised = dose;
    normalised.formType = keepForm;
    if (dose.dosage.trimmed().isEmpty())
        normalised.dosage = DoseMemory::formatScheduleDataForDisplay(dose.scheduleData, keepForm);

    // Every place this medicine's doses may lie, in any letter case: one default over all.
    QStringList cleared = storageKeys(form, name);
    if (!dose.medicineId.isEmpty() && !cleared.contains(dose.medicineId))
        cleared.append(dose.medicineId);
    for (const QString &id : cleared) {
        // removeDefault works on one exact key; an entry stored under another letter case
        // of the same id is reached through its own stored id.
        const QList<DoseMemory> stored = co_await _deps.doses.getDosesForMedicineAnyCase(id);
        QSet<QString> ids{id};
        for (const DoseMemory &d : stored)
            ids.insert(d.medicineId);
        for (const QString &exact : ids)
            co_await _deps.doses.removeDefault(exact);
    }

    const QList<DoseMemory> underCanonical = co_await _deps.doses.getDosesForMedicine(canonical);
    const bool present
        = std::any_of(underCanonical.cbegin(), underCanonical.cend(), [&normalised](const DoseMemory &d) {
              return d.dosage == normalised.dosage && d.advice == normalised.advice;
          });
    if (!present) {
        DoseMemory moved = normalised;
        moved.medicineId = canonical;
        moved.medicineName = name;
        moved.isDefault = false;
        co_await _deps.doses.saveDose(moved);
        if (!dose.medicineId.isEmpty() && dose.medicineId != canonical)
            co_await _deps.doses.deleteDose(dose.medicineId, normalised);
    }
    co_await _deps.doses.setAsDefault(canonical, normalised);
    if (_deps.startUpload)
        _deps.startUpload();
}

QCoro::Task<void> MedicineDoseLookup::clearDefault(QString currentId, QString name, QString form)
{
    for (const QString &id : storageKeys(form, name))
        co_await _deps.doses.removeDefault(id);
    if (!currentId.isEmpty())
        co_await _deps.doses.removeDefault(currentId);
}

} // namespace orvanta
