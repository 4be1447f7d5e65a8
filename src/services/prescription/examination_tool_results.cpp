#include "services/prescription/examination_tool_results.h"

#include <QRegularExpression>

namespace orvanta::examination_tool_results {

namespace {

const QString kAiHeading = QStringLiteral("• AI ANALYSIS:");
const QString kAiBare = QStringLiteral("AI ANALYSIS:");
const QString kScoresHeading = QStringLiteral("Clinical Scores:");

bool isContinuation(const QString &line)
{
    return line.startsWith(QLatin1String("   ")) || line.startsWith(QLatin1Char('\t'));
}

QStringList aiBodyLines(const QString &result)
{
    QString body = result.trimmed();
    if (body.startsWith(QStringLiteral("• ")))
        body = body.mid(2);
    if (body.startsWith(kAiBare))
        body = body.mid(kAiBare.size());
    QStringList lines;
    for (const auto &line : body.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

QString collapse(QString text)
{
    static const QRegularExpression blankRuns(QStringLiteral("\\n{2,}"));
    return text.replace(blankRuns, QStringLiteral("\n\n")).trimmed();
}

} // namespace

bool isAiResult(const QString &result)
{
    const QString t = result.trimmed();
    return t.startsWith(kAiHeading) || t.startsWith(kAiBare);
}

QString formatAi(const QString &result)
{
    const QStringList lines = aiBodyLines(result);
    if (lines.isEmpty())
        return {};
    QString block = kAiHeading + QLatin1Char(' ') + lines.first();
    for (qsizetype i = 1; i < lines.size(); ++i)
        block += QStringLiteral("\n   ") + lines.at(i);
    return block;
}

QString formatScore(const QString &result)
{
    QStringList lines;
    for (const auto &line : result.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        lines.append(line.trimmed().startsWith(QStringLiteral("•")) ? line : QStringLiteral("• ") + line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString aiAnchor(const QString &result)
{
    const QStringList lines = aiBodyLines(result);
    return lines.isEmpty() ? QString() : lines.first();
}

QString stripToolSections(const QString &text)
{
    enum class In {
        text,
        scores,
        ai
    } in = In::text;
    QStringList kept;
    for (const auto &line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (line.startsWith(kScoresHeading)) {
            in = In::scores;
            continue;
        }
        if (line.startsWith(kAiHeading)) {
            in = In::ai;
            continue;
        }
        if (in == In::scores && t.startsWith(QStringLiteral("•")))
            continue;
        if (in == In::ai && isContinuation(line) && !t.isEmpty())
            continue;
        in = In::text;
        kept.append(line);
    }
    return collapse(kept.join(QLatin1Char('\n')));
}

bool contains(const QString &text, const QString &result)
{
    if (isAiResult(result)) {
        static const QRegularExpression heading(QStringLiteral("^• AI ANALYSIS:"), QRegularExpression::MultilineOption);
        return heading.match(text).hasMatch() && text.contains(aiAnchor(result));
    }
    static const QRegularExpression bullet(QStringLiteral("^•\\s*"));
    for (const auto &line : result.split(QLatin1Char('\n'))) {
        const QString needle = line.trimmed().remove(bullet);
        if (!needle.isEmpty() && !text.contains(needle))
            return false;
    }
    return true;
}

std::optional<QString> extractAiBody(const QString &text, const QString &anchor)
{
    static const QRegularExpression heading(QStringLiteral("^• AI ANALYSIS:\\s*"));
    bool open = false;
    QStringList body;
    for (const auto &line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!open) {
            if (t.startsWith(kAiHeading)) {
                const QString rest = QString(t).remove(heading);
                if (rest == anchor || rest.startsWith(anchor)) {
                    open = true;
                    body.append(rest);
                }
            }
            continue;
        }
        // The block is its heading and the indented lines under it, as compose writes it; any
        // other line is the doctor's again.
        if (!isContinuation(line) || t.isEmpty() || t.startsWith(kAiHeading))
            break;
        body.append(t);
    }
    if (!open)
        return std::nullopt;
    return body.join(QLatin1Char('\n')).trimmed();
}

QStringList syncAiResults(const QString &text, QStringList results)
{
    for (auto &result : results) {
        if (!isAiResult(result))
            continue;
        if (const auto body = extractAiBody(text, aiAnchor(result)))
            result = kAiHeading + QLatin1Char(' ') + *body;
    }
    return results;
}

QString compose(const QString &base, const QStringList &results)
{
    QStringList paragraphs;
    if (!base.isEmpty())
        paragraphs.append(base);
    QStringList scores;
    QStringList aiBlocks;
    for (const auto &result : results) {
        if (isAiResult(result))
            aiBlocks.append(formatAi(result));
        else
            scores.append(formatScore(result));
    }
    if (!scores.isEmpty())
        paragraphs.append(kScoresHeading + QLatin1Char('\n') + scores.join(QLatin1Char('\n')));
    paragraphs.append(aiBlocks);
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace orvanta::examination_tool_results
