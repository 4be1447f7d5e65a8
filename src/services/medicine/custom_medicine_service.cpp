#include "services/medicine/custom_medicine_service.h"

#include "services/database/safe_hoardex.h"

#include <QCryptographicHash>
#include <QDebug>

namespace orvanta {

namespace {
constexpr int kMaxKeyBytes = 255;
}

CustomMedicineService::CustomMedicineService(MedicineStoreDeps deps)
    : _deps(std::move(deps)), _box(box_names::kCustomMedicines, &_deps)
{}

QString CustomMedicineService::identityKey(const MedicineData &m)
{
    return m.medicineName.trimmed().toLower() + QLatin1Char('|') + m.dosageForm.trimmed().toLower() + QLatin1Char('|')
        + m.powerStrength.trimmed().toLower();
}

QString CustomMedicineService::stableLocalId(const MedicineData &m)
{
    const QByteArray digest = QCryptographicHash::hash(identityKey(m).toUtf8(), QCryptographicHash::Md5).toHex();
    return QStringLiteral("med_") + QString::fromLatin1(digest.left(16));
}

QCoro::Task<void> CustomMedicineService::init()
{
    registerAdapterOnce<MedicineDataAdapter>(_deps.opener->engine());
    auto opening = _box.open();
    co_await opening;
}

QCoro::Task<CustomMedicineService::Rows> CustomMedicineService::getAllCustomMedicines()
{
    auto opening = init();
    co_await opening;
    Rows out;
    for (const auto &m : _box.peek()->values())
        if (m)
            out.append(m);
    co_return out;
}

QCoro::Task<CustomMedicineService::Rows> CustomMedicineService::searchMedicines(QString query)
{
    Rows out;
    if (query.isEmpty())
        co_return out;
    auto all = getAllCustomMedicines();
    const Rows rows = co_await all;
    const QString q = query.toLower();
    for (const auto &m : rows)
        if (m->medicineName.toLower().contains(q) || m->genericName.toLower().contains(q))
            out.append(m);
    co_return out;
}

QCoro::Task<bool> CustomMedicineService::saveMedicine(MedicineData medicine)
{
    auto opening = init();
    co_await opening;
    const QString key = identityKey(medicine);
    if (key.toUtf8().size() > kMaxKeyBytes) {
        qWarning().noquote() << "CustomMedicineService.saveMedicine: identity key too long to store; not saved";
        co_return false;
    }
    auto put = _box.peek()->put(hoardex::HoardexKey(key), std::make_shared<MedicineData>(std::move(medicine)));
    co_await put;
    co_return true;
}

} // namespace orvanta
