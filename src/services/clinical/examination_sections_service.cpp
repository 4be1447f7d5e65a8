#include "services/clinical/examination_sections_service.h"

#include "services/config/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace orvanta {

namespace {

std::optional<QStringList> storedList(const Preferences &prefs, const QString &key)
{
    const auto text = prefs.getString(key);
    if (!text)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isArray())
        throw std::runtime_error("ExaminationSectionsService: stored sections are not a list");
    QStringList out;
    for (const QJsonValue &v : doc.array())
        out.append(v.toString());
    return out;
}

} // namespace

QCoro::Task<QStringList> ExaminationSectionsService::getQuickAccessSections()
{
    auto stored = storedList(_deps.prefs, QStringLiteral("examination_quick_access"));
    if (!stored)
        co_return QStringList{QStringLiteral("general"), QStringLiteral("cardiovascular"),
                              QStringLiteral("respiratory"), QStringLiteral("gastrointestinal")};
    if (!stored->contains(QStringLiteral("general")))
        stored->prepend(QStringLiteral("general"));
    co_return *stored;
}

QCoro::Task<QStringList> ExaminationSectionsService::getExtraPopupTabs()
{
    co_return storedList(_deps.prefs, QStringLiteral("examination_extra_popup")).value_or(QStringList());
}

} // namespace orvanta
