#include "services/config/dotenv.h"

#include <QStringList>

namespace orvanta {

namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// "#" ends the line's meaningful text only when no quotation mark follows it: a quoted value
// may contain "#".
QString stripLineComment(const QString &line)
{
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return line;
    for (qsizetype i = hash + 1; i < line.size(); ++i) {
        if (isQuote(line.at(i)))
            return line;
    }
    return line.left(hash);
}

// Position of the closing mark of a value opening with `quote`, or -1.
qsizetype closingQuote(const QString &value, QChar quote)
{
    for (qsizetype i = 1; i < value.size(); ++i) {
        if (value.at(i) == quote && value.at(i - 1) != QLatin1Char('\\'))
            return i;
    }
    return -1;
}

QString expand(const QString &value, const QHash<QString, QString> &defined)
{
    QString out;
    out.reserve(value.size());
    qsizetype i = 0;
    while (i < value.size()) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char('$')) {
            // Escaped: the reference stays as written, the backslash goes.
            out += QLatin1Char('$');
            i += 2;
            continue;
        }
        if (c == QLatin1Char('$') && i + 1 < value.size()) {
            if (value.at(i + 1) == QLatin1Char('{')) {
                const qsizetype close = value.indexOf(QLatin1Char('}'), i + 2);
                const QString name = close > 0 ? value.mid(i + 2, close - i - 2) : QString();
                bool valid = !name.isEmpty() && isNameStart(name.at(0));
                for (QChar n : name)
                    valid = valid && isNameChar(n);
                if (valid) {
                    out += defined.value(name);
                    i = close + 1;
                    continue;
                }
            } else if (isNameStart(value.at(i + 1))) {
                qsizetype end = i + 1;
                while (end < value.size() && isNameChar(value.at(end)))
                    ++end;
                out += defined.value(value.mid(i + 1, end - i - 1));
                i = end;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

QHash<QString, QString> DotEnv::parse(const QString &text)
{
    QHash<QString, QString> values;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = stripLineComment(rawLine).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        QString key = line.left(eq);
        if (key.startsWith(QLatin1String("export ")))
            key = key.mid(7);
        key = key.trimmed();
        if (key.isEmpty() || values.contains(key))
            continue;

        QString value = line.mid(eq + 1).trimmed();
        const QChar quote = value.isEmpty() ? QChar() : value.at(0);
        const qsizetype close = isQuote(quote) ? closingQuote(value, quote) : -1;
        if (close > 1) {
            value = value.mid(1, close - 1);
            if (quote == QLatin1Char('\'')) {
                value.replace(QLatin1String("\\'"), QLatin1String("'"));
            } else {
                value.replace(QLatin1String("\\\""), QLatin1String("\""));
                value.replace(QLatin1String("\\n"), QLatin1String("\n"));
                value = expand(value, values);
            }
        } else {
            const qsizetype hash = value.indexOf(QLatin1Char('#'));
            if (hash >= 0)
                value = value.left(hash).trimmed();
            value = expand(value, values);
        }
        values.insert(key, value);
    }
    return values;
}

} // namespace orvanta
