#include "services/prescription/prescription_version_service.h"

#include "utils/error_text.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace orvanta {

namespace {

QString encode(const QList<PrescriptionAmendment> &versions)
{
    QJsonArray list;
    for (const auto &v : versions)
        list.append(v.toJson());
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace

PrescriptionVersionService::PrescriptionVersionService(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.box.opened && _deps.box.open && _deps.doctorId && _deps.clock, "PrescriptionVersionService",
               "a dependency is missing");
}

QCoro::Task<DoctorBox<QString>::BoxPtr> PrescriptionVersionService::_ensuredBox(QString doctorId)
{
    if (doctorId.isEmpty())
        throw std::runtime_error("no signed-in doctor");
    if (auto box = _deps.box.opened(doctorId))
        co_return box;
    auto open = _deps.box.open(doctorId);
    co_return co_await open;
}

QCoro::Task<void> PrescriptionVersionService::init()
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensuredBox(_deps.doctorId().value_or(QString()));
        co_await ensure;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "⚠️ PrescriptionVersionService.init error: " + errorText(failure);
}

QList<PrescriptionAmendment> PrescriptionVersionService::_loadVersions(const hoardex::Box<QString> &box,
                                                                       const QString &id)
{
    const std::optional<QString> stored = box.get(hoardex::HoardexKey(id));
    if (!stored || stored->isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
    if (!doc.isArray())
        return {};
    QList<PrescriptionAmendment> out;
    try {
        for (const QJsonValue &v : doc.array()) {
            if (!v.isObject())
                return {};
            out.append(PrescriptionAmendment::fromJson(v.toObject()));
        }
    } catch (const std::exception &) {
        return {};
    }
    return out;
}

QList<PrescriptionAmendment> PrescriptionVersionService::history(const QString &prescriptionId) const
{
    const QString doctor = _deps.doctorId().value_or(QString());
    const auto box = doctor.isEmpty() ? nullptr : _deps.box.opened(doctor);
    return box && box->isOpen() ? _loadVersions(*box, prescriptionId) : QList<PrescriptionAmendment>{};
}

QCoro::Task<void> PrescriptionVersionService::recordVersion(QString prescriptionId, QJsonObject snapshot,
                                                            QString summary)
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensuredBox(_deps.doctorId().value_or(QString()));
        const auto box = co_await ensure;
        // From here to the put nothing waits: the read and the new value stay one step.
        QList<PrescriptionAmendment> versions = _loadVersions(*box, prescriptionId);
        const int number = versions.isEmpty() ? 1 : versions.last().version + 1;
        versions.append(PrescriptionAmendment{number, _deps.clock(), summary, snapshot});
        if (versions.size() > kMaxVersions)
            versions = versions.mid(versions.size() - kMaxVersions);
        auto put = box->put(hoardex::HoardexKey(prescriptionId), encode(versions));
        co_await put;
        qInfo().noquote()
            << QStringLiteral("📝 Version %1 recorded for prescription %2").arg(number).arg(prescriptionId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "⚠️ PrescriptionVersionService.recordVersion error: " + errorText(failure);
}

QCoro::Task<void> PrescriptionVersionService::clearHistory(QString prescriptionId)
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensuredBox(_deps.doctorId().value_or(QString()));
        const auto box = co_await ensure;
        auto remove = box->remove(hoardex::HoardexKey(prescriptionId));
        co_await remove;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "⚠️ PrescriptionVersionService.clearHistory error: " + errorText(failure);
}

} // namespace orvanta
