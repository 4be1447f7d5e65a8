#include "models/safety/medicine_safety_names.h"

#include <QRegularExpression>

namespace orvanta::safety_names {

namespace {

const QRegularExpression &plusRe()
{
    static const QRegularExpression re(QStringLiteral("\\s*\\+\\s*"));
    return re;
}

const QRegularExpression &parenRe()
{
    static const QRegularExpression re(QStringLiteral("\\s*\\([^)]*\\)"));
    return re;
}

const QRegularExpression &strengthRe()
{
    static const QRegularExpression re(QStringLiteral("\\s*\\d+(?:\\.\\d+)?\\s*(?:mg|mcg|\u00b5g|ug|g|ml|iu|u|%)\\b\\.?"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &spaceRunRe()
{
    static const QRegularExpression re(QStringLiteral("\\s{2,}"));
    return re;
}

// The lines that have a name, those of `lastKey` moved behind the others.
QList<const Medicine *> namedLinesInCheckOrder(const QList<Medicine> &lines, const QString &lastKey)
{
    QList<const Medicine *> first;
    QList<const Medicine *> last;
    for (const Medicine &m : lines) {
        if (genericOrBrandName(m).trimmed().isEmpty())
            continue;
        (!lastKey.isEmpty() && genericKey(m) == lastKey ? last : first).append(&m);
    }
    return first + last;
}

} // namespace

QString genericOrBrandName(const Medicine &line) { return line.genericName.isEmpty() ? line.name : line.genericName; }

QString genericKey(const Medicine &line) { return genericOrBrandName(line).trimmed().toLower(); }

QString rowKey(const Medicine &line) { return line.id + QStringLiteral("::") + genericKey(line); }

QString duplicateKey(const Medicine &line)
{
    const QString name = genericOrBrandName(line);
    const QString normalised = normaliseGenericForDup(name);
    return normalised.isEmpty() ? name : normalised;
}

QSet<QString> genericKeySet(const QList<Medicine> &lines)
{
    QSet<QString> out;
    for (const Medicine &m : lines)
        if (const QString key = genericKey(m); !key.isEmpty())
            out.insert(key);
    return out;
}

QStringList rowKeyList(const QList<Medicine> &lines)
{
    QStringList out;
    for (const Medicine &m : lines)
        if (!genericOrBrandName(m).trimmed().isEmpty())
            out.append(rowKey(m));
    return out;
}

QString normaliseGenericForDup(const QString &text)
{
    QStringList parts;
    for (QString part : text.split(plusRe())) {
        part.remove(parenRe());
        part.remove(strengthRe());
        part.replace(spaceRunRe(), QStringLiteral(" "));
        part = part.trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" + "));
}

QStringList interactionNames(const QList<Medicine> &lines, const QString &lastKey)
{
    QStringList out;
    for (const Medicine *m : namedLinesInCheckOrder(lines, lastKey))
        out.append(genericOrBrandName(*m));
    return out;
}

QList<DuplicateCheckDrug> duplicateDrugs(const QList<Medicine> &lines, const QString &lastKey)
{
    QList<DuplicateCheckDrug> out;
    for (const Medicine *m : namedLinesInCheckOrder(lines, lastKey)) {
        const QString name = genericOrBrandName(*m).trimmed();
        const QString normalised = normaliseGenericForDup(name);
        const QString brand = m->name.trimmed();
        out.append({normalised.isEmpty() ? name : normalised,
                    brand.isEmpty() ? std::nullopt : std::optional<QString>(brand)});
    }
    return out;
}

} // namespace orvanta::safety_names
