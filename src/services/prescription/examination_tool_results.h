#pragma once
// The examination text with the tool results in it: the doctor's own text first, then a
// "Clinical Scores:" block of the score results, then one "• AI ANALYSIS:" block per AI
// report, paragraphs separated by a blank line.

#include <QString>
#include <QStringList>

namespace orvanta::examination_tool_results {

// The doctor's own part: cut before the first "Clinical Scores:" or "• AI ANALYSIS:" line,
// runs of blank lines collapsed to one, trimmed.
QString stripToolSections(QString text);
// Whether an edited examination text still holds the result: an AI report by its heading line
// and first line, a score result by each of its lines (bullets ignored).
bool contains(const QString &text, const QString &result);
QString compose(const QString &base, const QStringList &results);

} // namespace orvanta::examination_tool_results
