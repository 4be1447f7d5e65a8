#include "services/prescription/scribe_text_rules.h"

#include "data/clinical/clinical_reference_catalogue.h"

#include <QHash>

namespace orvanta::scribe_text {

namespace {

const QString kUnits
    = QStringLiteral("(minute|minutes|min|mins|hour|hours|hr|hrs|day|days|week|weeks|month|months|year|"
                     "years)");
const QString kWords = QStringLiteral("(one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|fifteen)");

// Bangla units as the doctor says them; the number is in Bangla or Latin digits.
const QHash<QString, QString> &banglaUnits()
{
    static const QHash<QString, QString> units{
        {QStringLiteral("মিনিট"), QStringLiteral("minute")}, {QStringLiteral("ঘণ্টা"), QStringLiteral("hour")},
        {QStringLiteral("ঘন্টা"), QStringLiteral("hour")},    {QStringLiteral("দিন"), QStringLiteral("day")},
        {QStringLiteral("সপ্তাহ"), QStringLiteral("week")},   {QStringLiteral("মাস"), QStringLiteral("month")},
        {QStringLiteral("বছর"), QStringLiteral("year")},     {QStringLiteral("বৎসর"), QStringLiteral("year")},
    };
    return units;
}

QString latinDigits(QString text)
{
    for (auto &c : text)
        if (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF)
            c = QChar(u'0' + (c.unicode() - 0x09E6));
    return text;
}

Duration makeDuration(const QString &first, const QString &second, const QString &canonical)
{
    QString number = wordNumberToDigits(first);
    if (!second.isEmpty())
        number += QLatin1Char('-') + wordNumberToDigits(second);
    return {number, canonical, displayUnit(canonical)};
}

const QSet<QString> &detailLabels()
{
    static const QSet<QString> labels{"onset",
                                      "duration",
                                      "character",
                                      "radiation",
                                      "associated symptoms",
                                      "associated symptom",
                                      "timing",
                                      "aggravating factors",
                                      "aggravating factor",
                                      "aggravating",
                                      "relieving factors",
                                      "relieving factor",
                                      "relieving",
                                      "severity",
                                      "context",
                                      "progression",
                                      "fever description",
                                      "fever course",
                                      "pain description",
                                      "pain course",
                                      "frequency",
                                      "quality"};
    return labels;
}

QString detailTarget(const QString &value, const ClinicalReferenceCatalogue &catalogue)
{
    const QString lower = value.toLower();
    for (const auto &[key, p] : catalogue.symptomProtocols()) {
        const QString name = p.nameEn.toLower();
        if (name.size() >= 3 && containsWord(lower, name))
            return p.nameEn;
    }
    if (lower.contains(QLatin1String("fever")))
        if (const auto fever = catalogue.symptomProtocol(QStringLiteral("Fever")))
            return fever->nameEn;
    return {};
}

} // namespace

QString stripScribePrefix(const QString &line)
{
    static const QRegularExpression label(
        QStringLiteral("^(investigation|chief complaint|complaint|symptom|differential diagnosis|working diagnosis|"
                       "diagnosis|provisional diagnosis|finding|history|negative)\\s*[:\\-]\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    return QString(line).remove(label).trimmed();
}

QStringList scribeLines(const QString &text)
{
    static const QRegularExpression lead(QStringLiteral("^[\\x{2022}\\-\\*\\d\\.\\)\\s]+"));
    QStringList lines;
    for (const auto &raw : text.split(QLatin1Char('\n'))) {
        const QString line = stripScribePrefix(QString(raw).remove(lead).trimmed());
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QSet<QString> matchTokens(const QString &text)
{
    QSet<QString> tokens;
    QString word;
    const auto flush = [&] {
        if (word.size() >= 3)
            tokens.insert(word);
        word.clear();
    };
    for (const QChar c : text.toLower()) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            word.append(c);
        else
            flush();
    }
    flush();
    return tokens;
}

QList<size_t> tokenHashes(const QString &text)
{
    QList<size_t> hashes;
    for (const auto &t : matchTokens(text))
        hashes.append(qHash(t));
    return hashes;
}

double matchScore(const QString &query, const QList<size_t> &queryTokens, const QString &lowerName,
                  const QList<size_t> &nameTokens)
{
    if (queryTokens.isEmpty() || nameTokens.isEmpty())
        return -1;
    qsizetype common = 0;
    for (const size_t t : queryTokens)
        common += nameTokens.contains(t) ? 1 : 0;
    double score = double(common) / double(queryTokens.size() + nameTokens.size() - common);
    if (score < 0.85 && query.size() >= 4 && lowerName.size() >= 4) {
        const auto shorter = std::min(query.size(), lowerName.size());
        const auto longer = std::max(query.size(), lowerName.size());
        // The length test first: it is cheap and rules out most names.
        if (double(shorter) / double(longer) >= 0.6
            && (query.size() >= lowerName.size() ? query.contains(lowerName) : lowerName.contains(query)))
            score = 0.85;
    }
    return score;
}

MatchIndex MatchIndex::of(const QStringList &names)
{
    MatchIndex index;
    index.lower.reserve(names.size());
    index.tokens.reserve(names.size());
    for (const auto &n : names) {
        index.lower.append(n.toLower());
        index.tokens.append(tokenHashes(n));
    }
    return index;
}

MatchIndex::Query MatchIndex::Query::of(const QString &text)
{
    Query q;
    q.lower = text.trimmed().toLower();
    q.tokens = tokenHashes(q.lower);
    return q;
}

int MatchIndex::best(const Query &q) const
{
    if (q.lower.isEmpty())
        return -1;
    const int exact = int(lower.indexOf(q.lower));
    if (exact >= 0)
        return exact;
    int best = -1;
    double bestScore = -1;
    for (int i = 0; i < lower.size(); ++i) {
        const double score = matchScore(q.lower, q.tokens, lower.at(i), tokens.at(i));
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best >= 0 && bestScore >= 0.85 ? best : -1;
}

bool containsWord(const QString &haystack, const QString &needle)
{
    const auto isWord = [](QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_')); };
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
        const qsizetype end = at + needle.size();
        const bool startOk = at == 0 || !isWord(haystack.at(at - 1)) || !isWord(needle.front());
        const bool endOk = end == haystack.size() || !isWord(haystack.at(end)) || !isWord(needle.back());
        if (startOk && endOk)
            return true;
    }
    return false;
}

QString wordNumberToDigits(const QString &word)
{
    static const QHash<QString, QString> numbers{{"one", "1"},     {"two", "2"},  {"three", "3"},   {"four", "4"},
                                                 {"five", "5"},    {"six", "6"},  {"seven", "7"},   {"eight", "8"},
                                                 {"nine", "9"},    {"ten", "10"}, {"eleven", "11"}, {"twelve", "12"},
                                                 {"fifteen", "15"}};
    const QString key = word.trimmed().toLower();
    return numbers.value(key, word.trimmed());
}

QString canonicalUnit(const QString &unitWord)
{
    const QString u = unitWord.trimmed().toLower();
    if (const auto bn = banglaUnits().constFind(u); bn != banglaUnits().constEnd())
        return bn.value();
    if (u.startsWith(QLatin1String("min")))
        return QStringLiteral("minute");
    if (u.startsWith(QLatin1Char('h')))
        return QStringLiteral("hour");
    if (u.startsWith(QLatin1Char('w')))
        return QStringLiteral("week");
    if (u.startsWith(QLatin1String("mo")))
        return QStringLiteral("month");
    if (u.startsWith(QLatin1Char('y')))
        return QStringLiteral("year");
    return QStringLiteral("day");
}

QString displayUnit(const QString &canonical)
{
    static const QHash<QString, QString> shown{
        {"minute", "Minute(s)"}, {"hour", "Hour(s)"}, {"week", "Week(s)"}, {"month", "Month(s)"}, {"year", "Year(s)"}};
    return shown.value(canonical, QStringLiteral("Day(s)"));
}

std::optional<Duration> parseDuration(const QString &text)
{
    static const QRegularExpression digits(
        QStringLiteral("\\b(\\d+)(?:\\s*(?:-|to|or)\\s*(\\d+))?\\s*%1\\b").arg(kUnits),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression words(
        QStringLiteral("\\b%1(?:\\s*(?:-|to|or)\\s*%1)?\\s*%2\\b").arg(kWords, kUnits),
        QRegularExpression::CaseInsensitiveOption);
    // No \b here: it does not see Bangla letters as word characters.
    static const QRegularExpression bangla(
        QStringLiteral("(\\d+)(?:\\s*(?:-|থেকে|বা|to|or)\\s*(\\d+))?\\s*(মিনিট|ঘণ্টা|ঘন্টা|দিন|সপ্তাহ|মাস|বছর|বৎসর)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString latin = latinDigits(text);
    for (const auto *pattern : {&digits, &words, &bangla}) {
        const auto m = pattern->match(latin);
        if (m.hasMatch())
            return makeDuration(m.captured(1), m.captured(2), canonicalUnit(m.captured(3)));
    }
    return std::nullopt;
}

bool isDurationDetailLine(const QString &line)
{
    static const QRegularExpression label(QStringLiteral("^\\s*duration\\s*[:\\-]"),
                                          QRegularExpression::CaseInsensitiveOption);
    return label.match(line).hasMatch();
}

std::optional<DetailLine> parseDetailLine(const QString &line, const ClinicalReferenceCatalogue *catalogue)
{
    static const QRegularExpression shape(QStringLiteral("^([A-Za-z][A-Za-z\\s]{1,40}?)\\s*[:\\-]\\s*(.+)$"));
    static const QRegularExpression suffix(QStringLiteral("^(.+?)\\s*:\\s*([A-Za-z][A-Za-z\\s/\\-]{1,60})$"));
    const auto m = shape.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    QString label = m.captured(1).trimmed();
    if (!detailLabels().contains(label.toLower()))
        return std::nullopt;
    QString value = m.captured(2).trimmed();
    QString target;
    if (catalogue) {
        if (const auto s = suffix.match(value); s.hasMatch()) {
            if (const auto p = catalogue->symptomProtocol(s.captured(2).trimmed())) {
                target = p->nameEn;
                value = s.captured(1).trimmed();
            }
        }
        if (target.isEmpty())
            target = detailTarget(value, *catalogue);
    }
    if (label.compare(QLatin1String("character"), Qt::CaseInsensitive) == 0
        && (target.compare(QLatin1String("fever"), Qt::CaseInsensitive) == 0
            || value.contains(QLatin1String("fever"), Qt::CaseInsensitive)))
        label = QStringLiteral("Fever description");
    return DetailLine{label + QStringLiteral(": ") + value, target};
}

QStringList splitItems(const QString &line)
{
    static const QRegularExpression separators(QStringLiteral("\\s*,\\s*|\\s+and\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList pieces;
    for (const auto &piece : line.split(separators))
        if (!piece.trimmed().isEmpty())
            pieces.append(piece.trimmed());
    return pieces;
}

} // namespace orvanta::scribe_text

namespace orvanta::scribe_text {

QString mergeDisplayText(const QString &current, const QString &oldGenerated, const QString &newGenerated)
{
    if (current.trimmed().isEmpty() || current.trimmed() == oldGenerated.trimmed())
        return newGenerated;
    const QStringList before = oldGenerated.split(QLatin1Char('\n'));
    QStringList added;
    for (const auto &line : newGenerated.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !before.contains(line) && !current.contains(line))
            added.append(line);
    if (added.isEmpty())
        return current;
    return current.trimmed() + QLatin1Char('\n') + added.join(QLatin1Char('\n'));
}

} // namespace orvanta::scribe_text
