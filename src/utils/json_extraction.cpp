#include "utils/json_extraction.h"

namespace orvanta {

namespace {

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

QString stripFence(const QString &reply)
{
    QString text = reply.trimmed();
    const QLatin1String fence("```");
    if (!text.startsWith(fence))
        return text;
    qsizetype i = 3;
    while (i < text.size() && isAsciiLetter(text.at(i)))
        ++i;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    if (i < text.size() && text.at(i) == QLatin1Char('\r'))
        ++i;
    if (i < text.size() && text.at(i) == QLatin1Char('\n'))
        ++i;
    text = text.mid(i);
    const qsizetype close = text.lastIndexOf(fence);
    if (close >= 0)
        text = text.left(close);
    return text.trimmed();
}

} // namespace

QString extractJsonBody(const QString &reply)
{
    const QString text = stripFence(reply);
    if (text.startsWith(QLatin1Char('[')) || text.startsWith(QLatin1Char('{')))
        return text;
    const qsizetype bracket = text.indexOf(QLatin1Char('['));
    const qsizetype brace = text.indexOf(QLatin1Char('{'));
    qsizetype open = -1;
    QChar closer;
    if (bracket >= 0 && (brace < 0 || bracket < brace)) {
        open = bracket;
        closer = QLatin1Char(']');
    } else if (brace >= 0) {
        open = brace;
        closer = QLatin1Char('}');
    } else {
        return text;
    }
    const qsizetype close = text.lastIndexOf(closer);
    if (close > open)
        return text.mid(open, close - open + 1);
    return text.mid(open);
}

QStringList extractJsonObjects(const QString &reply)
{
    QStringList out;
    bool inString = false;
    bool escape = false;
    int depth = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < reply.size(); ++i) {
        const QChar c = reply.at(i);
        if (escape) {
            escape = false;
            continue;
        }
        if (inString) {
            if (c == QLatin1Char('\\'))
                escape = true;
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        // Outside every object a quote is prose ("the "best" answer"), not the start of a
        // JSON string: counting it would swallow the objects that follow.
        if (c == QLatin1Char('"') && depth > 0) {
            inString = true;
        } else if (c == QLatin1Char('{')) {
            if (depth == 0)
                start = i;
            ++depth;
        } else if (c == QLatin1Char('}') && depth > 0) {
            if (depth == 1 && start >= 0) {
                out.append(reply.mid(start, i - start + 1));
                start = -1;
            }
            --depth;
        }
    }
    if (start >= 0 && depth > 0)
        if (const auto repaired = repairTruncatedObject(reply.mid(start)))
            out.append(*repaired);
    return out;
}

std::optional<QString> repairTruncatedObject(const QString &text)
{
    bool inString = false;
    bool escape = false;
    int depth = 0;
    qsizetype lastComma = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (escape) {
            escape = false;
            continue;
        }
        if (inString) {
            if (c == QLatin1Char('\\'))
                escape = true;
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('"'))
            inString = true;
        else if (c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char('}') || c == QLatin1Char(']'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 1)
            lastComma = i;
    }
    if (lastComma < 0)
        return std::nullopt;
    return text.left(lastComma) + QLatin1Char('}');
}

} // namespace orvanta
