#include "services/prescription/prescription_template_service.h"

#include "services/database/box_catalogue.h"
#include "services/database/database_links.h"
#include "services/database/safe_hoardex.h"

#include <QDebug>

namespace orvanta {

namespace {

using TemplateBox = hoardex::Box<PrescriptionTemplate>;

std::optional<QString> boxName()
{
    const auto user = DatabaseLinks::userId();
    if (!user)
        return std::nullopt;
    return BoxCatalogue::nameFor(QString::fromLatin1(box_names::kPrescriptionTemplates), user);
}

std::shared_ptr<TemplateBox> openBoxOrNull()
{
    const auto name = boxName();
    if (!name || !SafeHoardex::engine().isBoxOpen(*name))
        return nullptr;
    return SafeHoardex::engine().box<PrescriptionTemplate>(*name);
}

std::shared_ptr<TemplateBox> requireBox()
{
    auto box = openBoxOrNull();
    if (!box)
        throw std::runtime_error("PrescriptionTemplateService not initialized. Call init() first.");
    return box;
}

} // namespace

QCoro::Task<void> PrescriptionTemplateService::init()
{
    std::optional<QString> failure;
    try {
        const auto user = DatabaseLinks::userId();
        if (!user)
            throw std::runtime_error("no signed-in doctor");
        auto &engine = SafeHoardex::engine();
        if (!engine.isAdapterRegistered(record_type::kPrescriptionTemplate))
            engine.registerAdapter(std::make_shared<PrescriptionTemplateAdapter>());
        auto keyTask = DatabaseLinks::key();
        const QByteArray key = co_await keyTask;
        auto open = BoxCatalogue::open<PrescriptionTemplate>(QString::fromLatin1(box_names::kPrescriptionTemplates),
                                                             user, key);
        co_await open;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure)
        qWarning().noquote() << "❌ PrescriptionTemplateService init failed: " + *failure;
}

bool PrescriptionTemplateService::isInitialized() { return openBoxOrNull() != nullptr; }

QList<std::shared_ptr<PrescriptionTemplate>> PrescriptionTemplateService::getAllTemplates()
{
    QList<std::shared_ptr<PrescriptionTemplate>> out;
    if (const auto box = openBoxOrNull())
        for (const auto &t : box->values())
            if (t)
                out.append(t);
    return out;
}

std::shared_ptr<PrescriptionTemplate> PrescriptionTemplateService::getTemplateById(const QString &id)
{
    const auto box = openBoxOrNull();
    if (!box || id.isEmpty())
        return nullptr;
    if (auto t = box->get(hoardex::HoardexKey(id)))
        return t;
    for (const auto &t : box->values())
        if (t && t->serverId == id)
            return t;
    return nullptr;
}

QList<std::shared_ptr<PrescriptionTemplate>> PrescriptionTemplateService::getUnsyncedTemplates()
{
    QList<std::shared_ptr<PrescriptionTemplate>> out;
    for (const auto &t : getAllTemplates())
        if (!t->isSynced)
            out.append(t);
    return out;
}

QCoro::Task<void> PrescriptionTemplateService::saveTemplate(std::shared_ptr<PrescriptionTemplate> t)
{
    auto box = requireBox();
    auto put = box->put(hoardex::HoardexKey(t->id), t);
    co_await put;
}

QCoro::Task<void> PrescriptionTemplateService::markAsSynced(QString templateId, std::optional<QString> serverId)
{
    const auto box = openBoxOrNull();
    const auto t = box ? box->get(hoardex::HoardexKey(templateId)) : nullptr;
    if (!t)
        co_return;
    t->isSynced = true;
    if (serverId && !serverId->isEmpty())
        t->serverId = serverId;
    auto put = box->put(hoardex::HoardexKey(templateId), t);
    co_await put;
}

} // namespace orvanta
