#pragma once
// The examination text with the tool results in it: the doctor's own text first, then a
// "Clinical Scores:" block of the score results, then one "• AI ANALYSIS:" block per AI
// report (further lines indented by three blanks), paragraphs separated by a blank line.
//
// The blocks are recognised by their lines alone, so text the doctor types before, between or
// after them is his and is kept; an edit inside an AI block is carried back into the report.

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta::examination_tool_results {

bool isAiResult(const QString &result);
// The AI block of a report: "• AI ANALYSIS: first line", further lines indented.
QString formatAi(const QString &result);
// A score result's lines, each with a "• " unless it has one.
QString formatScore(const QString &result);
// The first line of an AI report's body.
QString aiAnchor(const QString &result);

// The doctor's own part: every line outside the tool blocks, blank-line runs collapsed to one,
// trimmed.
QString stripToolSections(const QString &text);
// Whether an edited examination text still holds the result: an AI report by a heading line
// and its anchor, a score result by each of its lines (bullets ignored).
bool contains(const QString &text, const QString &result);
// The current body of the AI block that opens with `anchor`; none when there is none.
std::optional<QString> extractAiBody(const QString &text, const QString &anchor);
// AI reports whose block was edited take the edited body; others stay.
QStringList syncAiResults(const QString &text, QStringList results);
QString compose(const QString &base, const QStringList &results);

} // namespace orvanta::examination_tool_results
