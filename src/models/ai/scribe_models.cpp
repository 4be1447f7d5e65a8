#include "models/ai/scribe_models.h"

#include <QStringList>

namespace orvanta::scribe_models {

QString toName(ScribeLanguage language)
{
    switch (language) {
    case ScribeLanguage::Auto:
        break;
    case ScribeLanguage::Bengali:
        return QStringLiteral("bengali");
    case ScribeLanguage::English:
        return QStringLiteral("english");
    case ScribeLanguage::Mixed:
        return QStringLiteral("mixed");
    }
    return QStringLiteral("auto");
}

ScribeLanguage fromName(const QString &name)
{
    for (ScribeLanguage l : {ScribeLanguage::Auto, ScribeLanguage::Bengali, ScribeLanguage::English,
                             ScribeLanguage::Mixed}) {
        if (toName(l) == name)
            return l;
    }
    return ScribeLanguage::Auto;
}

ScribeLanguage _languageFromString(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"bengali" || t == u"bangla" || t == u"bn")
        return ScribeLanguage::Bengali;
    if (t == u"english" || t == u"en")
        return ScribeLanguage::English;
    if (t == u"mixed" || t == u"banglish")
        return ScribeLanguage::Mixed;
    return ScribeLanguage::Auto;
}

QString normalizeForMatch(const QString &text)
{
    static const QString kBreakers = QStringLiteral(".,;:!?-_/\\\"'()[]{}") + QChar(0x0964);
    QString out = text.toLower();
    for (QChar &c : out) {
        if (kBreakers.contains(c))
            c = u' ';
    }
    return out.simplified();
}

bool sourceSpanMatchesCorpus(const QString &sourceSpan, const QString &normalizedCorpus)
{
    const QString span = normalizeForMatch(sourceSpan);
    if (span.isEmpty())
        return false;
    if (normalizedCorpus.contains(span))
        return true;

    QStringList tokens;
    for (const QString &t : span.split(u' ')) {
        if (t.size() >= 3)
            tokens.append(t);
    }
    // One long word that is not found whole is too weak to count as evidence.
    if (tokens.size() < 2)
        return false;
    qsizetype found = 0;
    for (const QString &t : tokens) {
        if (normalizedCorpus.contains(t))
            ++found;
    }
    return double(found) / double(tokens.size()) >= 0.75;
}

bool negationEvidenceMatches(const QString &value, const QString &sourceSpan, const QString &normalizedCorpus,
                             bool negated)
{
    const QString v = value.trimmed().toLower();
    const QString noPrefix = QStringLiteral("no ");
    if (!negated && !v.startsWith(noPrefix))
        return true;

    const QString span = normalizeForMatch(sourceSpan);
    static const QStringList kCues{QStringLiteral("no "),    QStringLiteral("not "),   QStringLiteral("without "),
                                   QStringLiteral("denies"), QStringLiteral("denied"), QStringLiteral("absent"),
                                   QStringLiteral("নেই"),    QStringLiteral("না ")};
    for (const QString &cue : kCues) {
        if (span.contains(cue))
            return sourceSpanMatchesCorpus(sourceSpan, normalizedCorpus);
    }

    const QString finding = normalizeForMatch(v.startsWith(noPrefix) ? v.mid(noPrefix.size()) : v);
    if (finding.isEmpty())
        return false;
    for (const char *cue : {"no ", "not ", "without "}) {
        if (normalizedCorpus.contains(QLatin1String(cue) + finding))
            return true;
    }
    return false;
}

} // namespace orvanta::scribe_models
