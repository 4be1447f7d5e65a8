#include "services/prescription/examination_tool_results.h"

#include <QRegularExpression>

namespace orvanta::examination_tool_results {

static const QString kAiHeading = QStringLiteral("• AI ANALYSIS:");
static const QString kScoresHeading = QStringLiteral("Clinical Scores:");

// The doctor's own examination text: cut before the first tool block, blank-line runs
// collapsed, trimmed.
QString stripToolSections(QString text)
{
    static const QRegularExpression scores(QStringLiteral("^Clinical Scores:"), QRegularExpression::MultilineOption);
    static const QRegularExpression ai(QStringLiteral("^• AI ANALYSIS:"), QRegularExpression::MultilineOption);
    static const QRegularExpression blankRuns(QStringLiteral("\\n{2,}"));
    for (const auto *pattern : {&scores, &ai}) {
        const auto match = pattern->match(text);
        if (match.hasMatch())
            text.truncate(match.capturedStart());
    }
    text.replace(blankRuns, QStringLiteral("\n\n"));
    return text.trimmed();
}

static bool isAiResult(const QString &result) { return result.trimmed().startsWith(kAiHeading); }

static QString stripBullet(QString line)
{
    static const QRegularExpression bullet(QStringLiteral("^•\\s*"));
    return line.trimmed().remove(bullet);
}

bool contains(const QString &text, const QString &result)
{
    const QStringList lines = result.split(QLatin1Char('\n'));
    if (isAiResult(result)) {
        const bool hasHeading
            = text.split(QLatin1Char('\n')).indexOf(QRegularExpression(QStringLiteral("^• AI ANALYSIS:.*"))) >= 0;
        return hasHeading && text.contains(lines.first().trimmed());
    }
    for (const auto &line : lines) {
        if (!line.trimmed().isEmpty() && !text.contains(stripBullet(line)))
            return false;
    }
    return true;
}

QString compose(const QString &base, const QStringList &results)
{
    QStringList paragraphs;
    if (!base.isEmpty())
        paragraphs.append(base);
    QStringList scoreLines;
    QStringList aiBlocks;
    for (const auto &result : results) {
        if (isAiResult(result)) {
            aiBlocks.append(result.trimmed());
            continue;
        }
        for (const auto &line : result.split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty())
                continue;
            scoreLines.append(line.trimmed().startsWith(QStringLiteral("•")) ? line : QStringLiteral("• ") + line);
        }
    }
    if (!scoreLines.isEmpty())
        paragraphs.append(kScoresHeading + QLatin1Char('\n') + scoreLines.join(QLatin1Char('\n')));
    paragraphs.append(aiBlocks);
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace orvanta::examination_tool_results
