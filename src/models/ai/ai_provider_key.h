#pragma once
// One AI provider credential the doctor supplies, kept by the key vault in the box
// "ai_provider_keys" under its id.
//
// `credential` is a secret. It may only be stored in that box opened with the master-key
// cipher: openAiProviderKeyBox refuses to open it without one. The record never prints it:
// the debug stream shows every other field and "<hidden>" in its place, and the adapter's
// read errors name field numbers and kinds, never values.

#include "models/record_adapter.h"
#include "models/record_type_ids.h"

#include "hoardex/hoardex.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class QDebug;

namespace orvanta {

class AiProviderKey : public hoardex::HoardexStorable
{
public:
    static constexpr const char *kBoxName = "ai_provider_keys";

    AiProviderKey() = default;

    QString id{""};
    QString provider{""};
    QString label{""};
    QString credential{""};
    // An empty entry is kept as absent.
    std::optional<QString> baseUrl{};
    QString defaultModel{""};
    bool enabled = true;
    QDateTime createdAt{};
    // Carried over on edits; nothing sets it.
    std::optional<QDateTime> stampedAt{};
    std::optional<double> monthlyBudgetUsd{};
    // Sorted ascending; absent, never empty, when no task is assigned.
    std::optional<QStringList> tasks{};

    // The stored forms of the wizard's entries: "" becomes absent, tasks are sorted and an
    // empty task list becomes absent.
    static std::optional<QString> normalizedBaseUrl(const QString &entry);
    static std::optional<QStringList> normalizedTasks(QStringList tasks);
};

// Every field but the credential.
QDebug operator<<(QDebug debug, const AiProviderKey &key);

class AiProviderKeyAdapter final : public RecordAdapter<AiProviderKey, record_type::kAiProviderKey>
{
public:
    // Every field but the optional ones (4, 8, 9, 10) is required; there are no read defaults.
    std::shared_ptr<AiProviderKey> read(hoardex::BinaryReader &reader) const override;
    void write(hoardex::BinaryWriter &writer, const AiProviderKey &value) const override;
};

// Opens the key box with the given cipher. Without a cipher it throws HoardexError at once
// (not through the task), before any file is touched, so credentials never reach a plain box.
QCoro::Task<std::shared_ptr<hoardex::Box<AiProviderKey>>>
openAiProviderKeyBox(hoardex::HoardexImpl &engine, std::shared_ptr<hoardex::HoardexCipher> cipher);

} // namespace orvanta
