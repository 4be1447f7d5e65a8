#include "services/prescription/prescription_template_service.h"

#include "utils/error_text.h"

#include <QDebug>

#include <algorithm>
#include <stdexcept>

namespace orvanta {

namespace {

const char kNotInitialized[] = "PrescriptionTemplateService not initialized. Call init() first.";

QList<PrescriptionTemplateService::TemplatePtr> valuesOf(const PrescriptionTemplateService::TemplateBox &box)
{
    QList<PrescriptionTemplateService::TemplatePtr> out;
    for (auto &t : box.values())
        if (t)
            out.append(std::move(t));
    return out;
}

bool contains(const std::optional<QString> &text, const QString &needle)
{
    return text && text->toLower().contains(needle);
}

} // namespace

PrescriptionTemplateService::PrescriptionTemplateService(Deps deps) : _deps(std::move(deps))
{
    Q_ASSERT_X(_deps.box.opened && _deps.box.open && _deps.doctorId && _deps.clock, "PrescriptionTemplateService",
               "a dependency is missing");
}

// --- the box -------------------------------------------------------------------------------

std::shared_ptr<PrescriptionTemplateService::TemplateBox> PrescriptionTemplateService::_openedBox() const
{
    const QString doctor = _deps.doctorId().value_or(QString());
    if (doctor.isEmpty())
        return nullptr;
    auto b = _deps.box.opened(doctor);
    return b && b->isOpen() ? b : nullptr;
}

QCoro::Task<std::shared_ptr<PrescriptionTemplateService::TemplateBox>> PrescriptionTemplateService::_ensureBox()
{
    const QString doctor = _deps.doctorId().value_or(QString());
    if (doctor.isEmpty())
        throw std::runtime_error("no signed-in doctor");
    if (auto b = _deps.box.opened(doctor); b && b->isOpen())
        co_return b;
    auto open = _deps.box.open(doctor);
    co_return co_await open;
}

QCoro::Task<void> PrescriptionTemplateService::init()
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensureBox();
        co_await ensure;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "❌ PrescriptionTemplateService init failed: " + errorText(failure);
}

bool PrescriptionTemplateService::isInitialized() const { return _openedBox() != nullptr; }

std::shared_ptr<PrescriptionTemplateService::TemplateBox> PrescriptionTemplateService::box() const
{
    auto b = _openedBox();
    if (!b)
        throw std::runtime_error(kNotInitialized);
    return b;
}

// --- reads ---------------------------------------------------------------------------------

QList<PrescriptionTemplateService::TemplatePtr> PrescriptionTemplateService::getAllTemplates() const
{
    const auto b = _openedBox();
    if (!b)
        return {};
    QList<TemplatePtr> out = valuesOf(*b);
    std::stable_sort(out.begin(), out.end(), [](const TemplatePtr &a, const TemplatePtr &c) {
        if (a->usageCount != c->usageCount)
            return a->usageCount > c->usageCount;
        return a->createdAt > c->createdAt;
    });
    return out;
}

int PrescriptionTemplateService::templateCount() const
{
    const auto b = _openedBox();
    return b ? int(b->length()) : 0;
}

QList<PrescriptionTemplateService::TemplatePtr> PrescriptionTemplateService::searchTemplates(const QString &query) const
{
    if (query.isEmpty())
        return getAllTemplates();
    const QString needle = query.toLower().trimmed();
    QList<TemplatePtr> out;
    for (auto &t : valuesOf(*box()))
        if (t->name.toLower().contains(needle) || contains(t->description, needle) || contains(t->category, needle))
            out.append(std::move(t));
    std::stable_sort(out.begin(), out.end(), [&needle](const TemplatePtr &a, const TemplatePtr &c) {
        const bool aExact = a->name.toLower() == needle;
        const bool cExact = c->name.toLower() == needle;
        if (aExact != cExact)
            return aExact;
        return a->usageCount > c->usageCount;
    });
    return out;
}

PrescriptionTemplateService::TemplatePtr PrescriptionTemplateService::findExactByName(const QString &name) const
{
    const QString needle = name.trimmed().toLower();
    const auto b = _openedBox();
    if (needle.isEmpty() || !b)
        return nullptr;
    for (auto &t : valuesOf(*b))
        if (t->name.trimmed().toLower() == needle)
            return t;
    return nullptr;
}

PrescriptionTemplateService::TemplatePtr PrescriptionTemplateService::_find(const TemplateBox &box, const QString &id)
{
    if (id.isEmpty())
        return nullptr;
    if (auto t = box.get(hoardex::HoardexKey(id)))
        return t;
    for (auto &t : valuesOf(box))
        if (t->serverId && *t->serverId == id)
            return t;
    return nullptr;
}

PrescriptionTemplateService::TemplatePtr PrescriptionTemplateService::getTemplateById(const QString &id) const
{
    const auto b = _openedBox();
    return b ? _find(*b, id) : nullptr;
}

QList<PrescriptionTemplateService::TemplatePtr> PrescriptionTemplateService::getUnsyncedTemplates() const
{
    const auto b = _openedBox();
    QList<TemplatePtr> out;
    if (b)
        for (auto &t : valuesOf(*b))
            if (!t->isSynced)
                out.append(std::move(t));
    return out;
}

// --- writes --------------------------------------------------------------------------------

QString PrescriptionTemplateService::_newId(const TemplateBox &box) const
{
    qint64 ms = _deps.clock().toMSecsSinceEpoch();
    // Two templates made within one millisecond must not share a key.
    while (box.containsKey(hoardex::HoardexKey(QString::number(ms))))
        ++ms;
    return QString::number(ms);
}

QCoro::Task<void> PrescriptionTemplateService::_store(std::shared_ptr<TemplateBox> box, TemplatePtr t)
{
    const std::optional<hoardex::HoardexKey> storedUnder = t->isInBox() ? t->key() : std::nullopt;
    auto put = box->put(storedUnder.value_or(hoardex::HoardexKey(t->id)), t);
    co_await put;
}

QCoro::Task<void> PrescriptionTemplateService::saveTemplate(TemplatePtr t)
{
    std::exception_ptr failure;
    try {
        auto ensure = _ensureBox();
        const auto b = co_await ensure;
        auto put = b->put(hoardex::HoardexKey(t->id), t);
        co_await put;
        qInfo().noquote() << "✅ Template saved: " + t->name;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qWarning().noquote() << "❌ Error saving template: " + errorText(failure);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<PrescriptionTemplateService::TemplatePtr> PrescriptionTemplateService::createTemplate(
    PrescriptionTemplate::PrescriptionData content, std::optional<QDateTime> followUpDate)
{
    auto ensure = _ensureBox();
    const auto b = co_await ensure;
    const QDateTime now = _deps.clock();
    content.id = _newId(*b);
    if (followUpDate)
        content.followUpInDays = followUpDaysFor(followUpDate, now);
    TemplatePtr t = PrescriptionTemplate::fromPrescriptionData(content);
    t->createdAt = now;
    auto save = saveTemplate(t);
    co_await save;
    co_return t;
}

QCoro::Task<void> PrescriptionTemplateService::updateTemplate(TemplatePtr t)
{
    auto ensure = _ensureBox();
    const auto b = co_await ensure;
    t->updatedAt = _deps.clock();
    auto store = _store(b, t);
    co_await store;
}

QCoro::Task<PrescriptionTemplateService::TemplatePtr> PrescriptionTemplateService::cloneTemplate(QString id,
                                                                                                 QString newName)
{
    auto ensure = _ensureBox();
    const auto b = co_await ensure;
    const TemplatePtr source = _find(*b, id);
    if (!source)
        throw std::runtime_error("Template not found: " + id.toStdString());
    // A copy is a new object in no box; its lists and maps are values.
    auto copy = std::make_shared<PrescriptionTemplate>(*source);
    copy->id = _newId(*b);
    copy->name = newName;
    copy->createdAt = _deps.clock();
    copy->updatedAt.reset();
    copy->usageCount = 0;
    copy->isSynced = false;
    copy->serverId.reset();
    auto save = saveTemplate(copy);
    co_await save;
    qInfo().noquote() << QStringLiteral("📋 Template cloned: \"%1\" → \"%2\"").arg(source->name, newName);
    co_return copy;
}

QCoro::Task<void> PrescriptionTemplateService::deleteTemplate(QString id)
{
    auto ensure = _ensureBox();
    const auto b = co_await ensure;
    auto remove = b->remove(hoardex::HoardexKey(id));
    co_await remove;
}

QCoro::Task<void> PrescriptionTemplateService::incrementUsage(QString id)
{
    auto ensure = _ensureBox();
    const auto b = co_await ensure;
    const TemplatePtr t = _find(*b, id);
    if (!t)
        co_return;
    t->incrementUsage();
    t->updatedAt = _deps.clock();
    auto store = _store(b, t);
    co_await store;
}

QCoro::Task<void> PrescriptionTemplateService::markAsSynced(QString id, std::optional<QString> serverId)
{
    auto ensure = _ensureBox();
    const auto b = co_await ensure;
    const TemplatePtr t = _find(*b, id);
    if (!t)
        co_return;
    t->isSynced = true;
    if (serverId && !serverId->isEmpty())
        t->serverId = serverId;
    auto store = _store(b, t);
    co_await store;
}

// --- follow-up days ------------------------------------------------------------------------

std::optional<qint64> PrescriptionTemplateService::followUpDaysFor(const std::optional<QDateTime> &followUpDate,
                                                                   const QDateTime &now)
{
    if (!followUpDate || !followUpDate->isValid())
        return std::nullopt;
    return now.toLocalTime().date().daysTo(followUpDate->toLocalTime().date());
}

std::optional<QDateTime> PrescriptionTemplateService::followUpDateFor(const std::optional<qint64> &days,
                                                                      const QDateTime &now)
{
    if (!days || *days <= 0)
        return std::nullopt;
    return now.addDays(*days);
}

} // namespace orvanta
