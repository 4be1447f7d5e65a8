#include "services/clinical/examination_outline.h"

#include <QHash>
#include <QRegularExpression>

namespace orvanta {

bool ExaminationOutline::isWhitespace(QChar c)
{
    // QChar::isSpace covers the separators and the C0 blanks; the byte-order mark is added,
    // the zero-width space (a format character) stays out.
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QString ExaminationOutline::trimmed(const QString &line)
{
    qsizetype b = 0, e = line.size();
    while (b < e && isWhitespace(line[b]))
        ++b;
    while (e > b && isWhitespace(line[e - 1]))
        --e;
    return line.mid(b, e - b);
}

int ExaminationOutline::indentation(const QString &line)
{
    int n = 0;
    while (n < line.size() && isWhitespace(line[n]))
        ++n;
    return n;
}

bool ExaminationOutline::isIndented(const QString &line) { return !line.isEmpty() && isWhitespace(line[0]); }

bool ExaminationOutline::isBullet(const QString &line) { return trimmed(line).startsWith(QChar(0x2022)); }

bool ExaminationOutline::isHeading(const QString &line)
{
    const QString t = trimmed(line);
    return t.endsWith(QLatin1Char(':')) && !t.startsWith(QChar(0x2022));
}

QString ExaminationOutline::itemText(const QString &line)
{
    QString t = trimmed(line);
    if (t.startsWith(QChar(0x2022)))
        t = trimmed(t.mid(1));
    return t;
}

namespace {
QString headingText(const QString &line)
{
    QString t = ExaminationOutline::trimmed(line);
    t.remove(QLatin1Char(':'));
    return ExaminationOutline::trimmed(t);
}
} // namespace

ExaminationOutline::Parsed ExaminationOutline::parse(const QString &text)
{
    Parsed out;
    std::optional<Block> block;
    std::optional<SubBlock> sub;
    bool headingSeen = false;

    const auto closeBlock = [&] {
        if (!block)
            return;
        if (sub)
            block->subBlocks.append(*sub);
        sub.reset();
        out.blocks.append(*block);
        block.reset();
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &raw = lines[i];
        if (trimmed(raw).isEmpty())
            continue;
        const bool indented = isIndented(raw);
        if (isHeading(raw)) {
            if (!indented) {
                closeBlock();
                block = Block{headingText(raw), {}, {}};
                headingSeen = true;
            } else {
                if (sub && block)
                    block->subBlocks.append(*sub);
                sub = SubBlock{headingText(raw), {}};
            }
            continue;
        }
        const QString item = itemText(raw);
        if (item.isEmpty())
            continue;
        const bool bullet = isBullet(raw);
        if (bullet && !indented && headingSeen) {
            closeBlock();
            out.loose.append(Item{item, {i}});
            continue;
        }
        if (!block) {
            const bool continues = !out.loose.isEmpty() && indented && (headingSeen || !bullet);
            if (continues) {
                Item &last = out.loose.last();
                last.text += QLatin1Char('\n') + trimmed(raw);
                last.lines.append(i);
            } else if (!headingSeen && bullet) {
                out.loose.append(Item{item, {i}});
            } else if (sub) {
                sub->items.append(Item{item, {i}});
            } else {
                out.loose.append(Item{item, {i}});
            }
            continue;
        }
        if (sub)
            sub->items.append(Item{item, {i}});
        else
            block->items.append(Item{item, {i}});
    }
    closeBlock();
    return out;
}

std::optional<QString> ExaminationOutline::tabIdForHeading(const QString &heading)
{
    static const QHash<QString, QString> tabs{
        {QStringLiteral("General Examination"), QStringLiteral("general")},
        {QStringLiteral("Vital Signs"), QStringLiteral("general")},
        {QStringLiteral("General Appearance"), QStringLiteral("general")},
        {QStringLiteral("Integumentary System"), QStringLiteral("integumentary")},
        {QStringLiteral("Cardiovascular"), QStringLiteral("cardiovascular")},
        {QStringLiteral("Respiratory System"), QStringLiteral("respiratory")},
        {QStringLiteral("Gastrointestinal System"), QStringLiteral("gastrointestinal")},
        {QStringLiteral("Neurological"), QStringLiteral("neurological")},
        {QStringLiteral("Neurological System"), QStringLiteral("neurological")},
        {QStringLiteral("Musculoskeletal"), QStringLiteral("musculoskeletal")},
        {QStringLiteral("Musculoskeletal System"), QStringLiteral("musculoskeletal")},
        {QStringLiteral("Rheumatology"), QStringLiteral("rheumatology")},
        {QStringLiteral("Paediatric Examination"), QStringLiteral("paediatrics")},
        {QStringLiteral("Surgical Examination"), QStringLiteral("surgical")},
        {QStringLiteral("Oncological Examination"), QStringLiteral("oncological")},
        {QStringLiteral("Gynecology Examination"), QStringLiteral("gynecology")},
        {QStringLiteral("Endocrinology Examination"), QStringLiteral("endocrinology")},
        {QStringLiteral("Geriatrics Examination"), QStringLiteral("geriatrics")},
        {QStringLiteral("Psychiatric Assessment"), QStringLiteral("psychiatric")},
        {QStringLiteral("Dental Examination"), QStringLiteral("dental")},
        {QStringLiteral("Dermatology Examination"), QStringLiteral("dermatology")},
    };
    const auto it = tabs.constFind(heading);
    if (it == tabs.cend())
        return std::nullopt;
    return *it;
}

QString ExaminationOutline::removeLines(const QString &text, const QList<int> &lines)
{
    QStringList kept;
    const QStringList all = text.split(QLatin1Char('\n'));
    for (int i = 0; i < all.size(); ++i)
        if (!lines.contains(i))
            kept.append(all[i]);
    return clean(kept.join(QLatin1Char('\n')));
}

QString ExaminationOutline::clean(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    for (int i = 0; i < lines.size(); ++i) {
        if (!isHeading(lines[i])) {
            kept.append(lines[i]);
            continue;
        }
        const int depth = indentation(lines[i]);
        bool hasContent = false;
        for (int j = i + 1; j < lines.size(); ++j) {
            if (trimmed(lines[j]).isEmpty())
                continue;
            if (isHeading(lines[j])) {
                if (indentation(lines[j]) <= depth)
                    break;
                continue; // a deeper heading: look past it
            }
            hasContent = true;
            break;
        }
        if (hasContent)
            kept.append(lines[i]);
    }
    static const QRegularExpression blankRuns(QStringLiteral("\n{3,}"));
    return kept.join(QLatin1Char('\n')).replace(blankRuns, QStringLiteral("\n\n")).trimmed();
}

} // namespace orvanta
