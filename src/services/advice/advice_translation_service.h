#pragma once
// Translating the prescription's advice lines into one of five languages, and the language
// the doctor chose last (preference "advice_translate_lang", one value for every doctor of
// the machine, "bn" when unset).
//
// The translation itself (the AI route, with a web translation as fallback) is handed in as
// `translate`: it answers the translated lines or nothing. This class owns the rules around
// it: blank lines are dropped before asking, and an answer is taken only with exactly one
// non-empty line per line asked. Event loop only.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

class Preferences;

struct AdviceLanguage
{
    QString code;
    QString nativeName;
    QString englishName;

    bool operator==(const AdviceLanguage &) const = default;
};

class AdviceTranslationService
{
public:
    static inline const QString kPreferenceKey = QStringLiteral("advice_translate_lang");

    struct Deps
    {
        Preferences &prefs;
        // The lines (trimmed, none blank) in the language; nothing when every way failed.
        // Null: no translation is available.
        std::function<QCoro::Task<std::optional<QStringList>>(QStringList lines, AdviceLanguage language)> translate;
    };

    explicit AdviceTranslationService(Deps deps);

    // "bn", "en", "hi", "ur", "ar", in that order.
    static const QList<AdviceLanguage> &languages();
    // Bengali for a code that is none of the five.
    static AdviceLanguage byCode(const QString &code);

    AdviceLanguage savedLanguage() const;
    void saveLanguage(const QString &code);

    // The non-blank lines, trimmed and translated, in order; nothing when no line is left,
    // when the translator fails, or when its answer does not hold one non-empty line per line.
    QCoro::Task<std::optional<QStringList>> translateLines(QStringList lines, AdviceLanguage language);

private:
    Deps _deps;
};

} // namespace orvanta
