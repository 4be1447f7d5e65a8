#include "models/ai/ai_provider_key.h"

#include <QDebug>

#include <algorithm>

namespace orvanta {

using hoardex::HoardexValue;

std::optional<QString> AiProviderKey::normalizedBaseUrl(const QString &entry)
{
    if (entry.isEmpty())
        return std::nullopt;
    return entry;
}

std::optional<QStringList> AiProviderKey::normalizedTasks(QStringList tasks)
{
    if (tasks.isEmpty())
        return std::nullopt;
    std::sort(tasks.begin(), tasks.end());
    return tasks;
}

QDebug operator<<(QDebug debug, const AiProviderKey &k)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "AiProviderKey(id=" << k.id << ", provider=" << k.provider << ", label=" << k.label
                    << ", credential=<hidden>, baseUrl=" << k.baseUrl.value_or(QStringLiteral("-"))
                    << ", defaultModel=" << k.defaultModel << ", enabled=" << k.enabled
                    << ", createdAt=" << k.createdAt << ", tasks=" << k.tasks.value_or(QStringList()) << ')';
    return debug;
}

namespace {

enum class AiProviderKeyField : quint8 {
    id = 0,
    provider = 1,
    label = 2,
    credential = 3,
    baseUrl = 4,
    defaultModel = 5,
    enabled = 6,
    createdAt = 7,
    stampedAt = 8,
    monthlyBudgetUsd = 9,
    tasks = 10,
};

} // namespace

std::shared_ptr<AiProviderKey> AiProviderKeyAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AiProviderKey"));
    auto k = std::make_shared<AiProviderKey>();
    k->id = f.text(AiProviderKeyField::id);
    k->provider = f.text(AiProviderKeyField::provider);
    k->label = f.text(AiProviderKeyField::label);
    k->credential = f.text(AiProviderKeyField::credential);
    k->baseUrl = f.optText(AiProviderKeyField::baseUrl);
    k->defaultModel = f.text(AiProviderKeyField::defaultModel);
    k->enabled = f.boolean(AiProviderKeyField::enabled);
    k->createdAt = f.dateTime(AiProviderKeyField::createdAt);
    k->stampedAt = f.optDateTime(AiProviderKeyField::stampedAt);
    k->monthlyBudgetUsd = f.optNumber(AiProviderKeyField::monthlyBudgetUsd);
    k->tasks = f.optTextList(AiProviderKeyField::tasks);
    return k;
}

void AiProviderKeyAdapter::write(hoardex::BinaryWriter &writer, const AiProviderKey &k) const
{
    RecordFieldWriter w(writer, record_field_count::kAiProviderKey);
    w.field(AiProviderKeyField::id, HoardexValue(k.id));
    w.field(AiProviderKeyField::provider, HoardexValue(k.provider));
    w.field(AiProviderKeyField::label, HoardexValue(k.label));
    w.field(AiProviderKeyField::credential, HoardexValue(k.credential));
    w.field(AiProviderKeyField::baseUrl, HoardexValue(k.baseUrl));
    w.field(AiProviderKeyField::defaultModel, HoardexValue(k.defaultModel));
    w.field(AiProviderKeyField::enabled, HoardexValue(k.enabled));
    w.field(AiProviderKeyField::createdAt, HoardexValue(k.createdAt));
    w.field(AiProviderKeyField::stampedAt, HoardexValue(k.stampedAt));
    w.field(AiProviderKeyField::monthlyBudgetUsd, HoardexValue(k.monthlyBudgetUsd));
    w.textList(AiProviderKeyField::tasks, k.tasks);
}

QCoro::Task<std::shared_ptr<hoardex::Box<AiProviderKey>>>
openAiProviderKeyBox(hoardex::HoardexImpl &engine, std::shared_ptr<hoardex::HoardexCipher> cipher)
{
    if (!cipher)
        throw hoardex::HoardexError(QStringLiteral("The box \"%1\" holds provider credentials and must be "
                                                   "opened with an encryption cipher.")
                                        .arg(QLatin1String(AiProviderKey::kBoxName)));
    registerAdapterOnce<AiProviderKeyAdapter>(engine);
    return engine.openBox<AiProviderKey>(QLatin1String(AiProviderKey::kBoxName), std::move(cipher));
}

} // namespace orvanta
