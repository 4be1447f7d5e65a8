#pragma once
// Pulling JSON out of AI replies: code fences, prose around the JSON, several objects in a row,
// and a last object cut off at the length limit. Results are texts; callers decode them.
// Pure functions; never fail.

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

// The JSON document of a reply: the fenced body, or the text from the first "[" or "{"
// (whichever comes first) to the last matching closer, or to the end when there is none.
// The trimmed reply when it holds no bracket.
QString extractJsonBody(const QString &reply);

// Every complete top-level object, in order, plus the repaired truncated last one. String
// state is tracked only inside objects, so quotes in the prose never hide an object.
QStringList extractJsonObjects(const QString &reply);

// An unclosed object cut after its last complete member and closed with "}"; none when not
// even one member is complete.
std::optional<QString> repairTruncatedObject(const QString &text);

} // namespace orvanta
