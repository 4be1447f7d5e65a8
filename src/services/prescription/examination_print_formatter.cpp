#include "services/prescription/examination_print_formatter.h"

#include "models/examination/custom_exam_item.h"

namespace orvanta {

namespace {

const QStringList &vitalKeys()
{
    static const QStringList keys = {
        QStringLiteral("temperature"), QStringLiteral("temperatureUnit"), QStringLiteral("pulse"),
        QStringLiteral("pulseRhythm"), QStringLiteral("respiratoryRate"), QStringLiteral("oxygenSaturation"),
        QStringLiteral("bpSystolic"),  QStringLiteral("bpDiastolic"),     QStringLiteral("bpPosition"),
        QStringLiteral("bpArm"),       QStringLiteral("height"),          QStringLiteral("heightUnit"),
        QStringLiteral("weight"),      QStringLiteral("weightUnit"),      QStringLiteral("bmi"),
    };
    return keys;
}

bool isContainer(const QVariant &v)
{
    const int type = v.typeId();
    return type == QMetaType::QVariantMap || type == QMetaType::QVariantList || type == QMetaType::QVariantHash
        || type == QMetaType::QStringList || type == QMetaType::QJsonObject || type == QMetaType::QJsonArray;
}

bool looksLikeJson(const QString &text)
{
    const QString t = text.trimmed();
    return t.startsWith(QLatin1Char('{')) || t.startsWith(QLatin1Char('['));
}

// A vital is present when its text is neither empty nor "null".
std::optional<QString> vital(const ExaminationFindings &map, const char *key)
{
    const QVariant *v = map.find(QLatin1String(key));
    if (!v || v->isNull())
        return std::nullopt;
    const QString text = v->toString().trimmed();
    if (text.isEmpty() || text == QLatin1String("null"))
        return std::nullopt;
    return text;
}

QString orDefault(const ExaminationFindings &map, const char *key, const char *fallback)
{
    return vital(map, key).value_or(QLatin1String(fallback));
}

// The trimmed line without one leading "•", "-" or "*" and the white space after it.
QString cleaned(const QString &line)
{
    QString t = line.trimmed();
    if (t.startsWith(QChar(0x2022)) || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('*')))
        t = t.mid(1).trimmed();
    return t;
}

void appendLine(ExaminationFindings &out, const QString &key, const QString &line)
{
    QVariant &v = out[key];
    const QString existing = v.toString();
    v = existing.isEmpty() ? line : existing + QLatin1Char('\n') + line;
}

QVariantMap toVariantMap(const ExaminationFindings &map)
{
    QVariantMap out;
    for (const auto &[key, value] : map)
        out.insert(key, value);
    return out;
}

} // namespace

bool ExaminationPrintFormatter::isPreviewShaped(const ExaminationFindings &map)
{
    if (map.isEmpty())
        return false;
    for (const auto &[key, value] : map) {
        if (isContainer(value))
            return false;
        if (value.typeId() == QMetaType::QString && looksLikeJson(value.toString()))
            return false;
    }
    return true;
}

QStringList ExaminationPrintFormatter::vitalLines(const ExaminationFindings &m)
{
    QStringList lines;
    if (const auto t = vital(m, "temperature"))
        lines.append(QStringLiteral("Temperature: ") + *t + QStringLiteral("°") + orDefault(m, "temperatureUnit", "C"));
    if (const auto p = vital(m, "pulse")) {
        const auto rhythm = vital(m, "pulseRhythm");
        lines.append(QStringLiteral("Pulse: ") + *p + QStringLiteral(" bpm")
                     + (rhythm ? QStringLiteral(" (") + *rhythm + QLatin1Char(')') : QString()));
    }
    if (const auto r = vital(m, "respiratoryRate"))
        lines.append(QStringLiteral("Respiratory Rate: ") + *r + QStringLiteral(" /min"));
    if (const auto s = vital(m, "oxygenSaturation"))
        lines.append(QStringLiteral("SpO₂: ") + *s + QLatin1Char('%'));
    const auto sys = vital(m, "bpSystolic");
    const auto dia = vital(m, "bpDiastolic");
    if (sys && dia) {
        QStringList details;
        if (const auto pos = vital(m, "bpPosition"))
            details.append(*pos);
        if (const auto arm = vital(m, "bpArm"))
            details.append(*arm + QStringLiteral(" arm"));
        lines.append(QStringLiteral("BP: ") + *sys + QLatin1Char('/') + *dia + QStringLiteral(" mmHg")
                     + (details.isEmpty()
                            ? QString()
                            : QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')')));
    }
    if (const auto h = vital(m, "height"))
        lines.append(QStringLiteral("Height: ") + *h + QLatin1Char(' ') + orDefault(m, "heightUnit", "cm"));
    if (const auto w = vital(m, "weight"))
        lines.append(QStringLiteral("Weight: ") + *w + QLatin1Char(' ') + orDefault(m, "weightUnit", "kg"));
    if (const auto b = vital(m, "bmi"))
        lines.append(QStringLiteral("BMI: ") + *b);
    return lines;
}

ExaminationFindings ExaminationPrintFormatter::fromRawData(const ExaminationFindings &raw) const
{
    ExaminationFindings map = raw;
    if (const QVariant *inner = raw.find(QStringLiteral("examination"));
        inner && inner->typeId() == QMetaType::QVariantMap) {
        map = ExaminationFindings();
        const QVariantMap m = inner->toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            map.insert(it.key(), it.value());
    }
    if (isPreviewShaped(map))
        return map;

    ExaminationFindings out;
    const QStringList vitals = vitalLines(map);
    if (!vitals.isEmpty())
        out.insert(QStringLiteral("General Examination"),
                   (QStringList{QStringLiteral("Vital Signs:")} + vitals).join(QLatin1Char('\n')));
    const QList<CustomExamItem> items = _customItems.loadFromExamination(toVariantMap(map));
    if (!items.isEmpty()) {
        QStringList labels;
        for (const CustomExamItem &i : items)
            labels.append(i.displayLabel());
        out.insert(QStringLiteral("Custom Examination"), labels.join(QLatin1Char('\n')));
    }
    for (const auto &[key, value] : map) {
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString text = value.toString();
        if (text.trimmed().isEmpty() || looksLikeJson(text) || vitalKeys().contains(key)
            || key == QLatin1String("custom_exam") || out.contains(key))
            continue;
        out.insert(key, text.trimmed());
    }
    return out;
}

ExaminationFindings ExaminationPrintFormatter::forPrint(const ExaminationFindings &findings) const
{
    if (findings.isEmpty())
        return {};
    return fromRawData(findings);
}

ExaminationFindings ExaminationPrintFormatter::parsePreviewText(const QString &text)
{
    ExaminationFindings out;
    std::optional<QString> heading;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        const bool indented = line.at(0).isSpace();
        const QString clean = cleaned(line);
        if (!indented && clean.endsWith(QLatin1Char(':'))) {
            const QString key = clean.chopped(1).trimmed();
            if (!out.contains(key))
                out.insert(key, QString());
            heading = key;
        } else if (!indented && clean.contains(QLatin1Char(':'))) {
            const qsizetype colon = clean.indexOf(QLatin1Char(':'));
            out.insert(clean.left(colon).trimmed(), clean.mid(colon + 1).trimmed());
            heading.reset();
        } else if (!clean.isEmpty()) {
            appendLine(out, heading.value_or(QStringLiteral("Custom Examination")), clean);
        }
    }
    return out;
}

} // namespace orvanta
