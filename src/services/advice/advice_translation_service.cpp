#include "services/advice/advice_translation_service.h"

#include "services/config/preferences.h"

#include <QDebug>

#include <algorithm>

namespace orvanta {

AdviceTranslationService::AdviceTranslationService(Deps deps) : _deps(std::move(deps)) {}

const QList<AdviceLanguage> &AdviceTranslationService::languages()
{
    static const QList<AdviceLanguage> all{
        {QStringLiteral("bn"), QStringLiteral("বাংলা"), QStringLiteral("Bengali")},
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी"), QStringLiteral("Hindi")},
        {QStringLiteral("ur"), QStringLiteral("اردو"), QStringLiteral("Urdu")},
        {QStringLiteral("ar"), QStringLiteral("العربية"), QStringLiteral("Arabic")},
    };
    return all;
}

AdviceLanguage AdviceTranslationService::byCode(const QString &code)
{
    for (const AdviceLanguage &l : languages())
        if (l.code == code)
            return l;
    return languages().first();
}

AdviceLanguage AdviceTranslationService::savedLanguage() const
{
    return byCode(_deps.prefs.getString(kPreferenceKey).value_or(QStringLiteral("bn")));
}

void AdviceTranslationService::saveLanguage(const QString &code) { _deps.prefs.setString(kPreferenceKey, code); }

QCoro::Task<std::optional<QStringList>> AdviceTranslationService::translateLines(QStringList lines,
                                                                                AdviceLanguage language)
{
    QStringList asked;
    for (const QString &line : lines)
        if (const QString t = line.trimmed(); !t.isEmpty())
            asked.append(t);
    if (asked.isEmpty() || !_deps.translate)
        co_return std::nullopt;
    const std::optional<QStringList> answer = co_await _deps.translate(asked, language);
    if (!answer || answer->size() != asked.size()) {
        qWarning().noquote() << QStringLiteral("AdviceTranslationService.translateLines: no usable answer for %1 line(s) to %2")
                                    .arg(asked.size())
                                    .arg(language.code);
        co_return std::nullopt;
    }
    QStringList out;
    for (const QString &line : *answer)
        out.append(line.trimmed());
    if (std::any_of(out.cbegin(), out.cend(), [](const QString &l) { return l.isEmpty(); })) {
        qWarning().noquote() << "AdviceTranslationService.translateLines: an empty line came back";
        co_return std::nullopt;
    }
    co_return out;
}

} // namespace orvanta
