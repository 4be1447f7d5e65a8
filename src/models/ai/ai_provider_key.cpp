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

std::shared_ptr<AiProviderKey> AiProviderKeyAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("AiProviderKey"));
    auto k = std::make_shared<AiProviderKey>();
    k->id = f.text(0);
    k->provider = f.text(1);
    k->label = f.text(2);
    k->credential = f.text(3);
    k->baseUrl = f.optText(4);
    k->defaultModel = f.text(5);
    k->enabled = f.boolean(6);
    k->createdAt = f.dateTime(7);
    k->stampedAt = f.optDateTime(8);
    k->monthlyBudgetUsd = f.optNumber(9);
    k->tasks = f.optTextList(10);
    return k;
}

void AiProviderKeyAdapter::write(hoardex::BinaryWriter &writer, const AiProviderKey &k) const
{
    RecordFieldWriter w(writer, record_field_count::kAiProviderKey);
    w.field(0, HoardexValue(k.id));
    w.field(1, HoardexValue(k.provider));
    w.field(2, HoardexValue(k.label));
    w.field(3, HoardexValue(k.credential));
    w.field(4, HoardexValue(k.baseUrl));
    w.field(5, HoardexValue(k.defaultModel));
    w.field(6, HoardexValue(k.enabled));
    w.field(7, HoardexValue(k.createdAt));
    w.field(8, HoardexValue(k.stampedAt));
    w.field(9, HoardexValue(k.monthlyBudgetUsd));
    w.textList(10, k.tasks);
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
