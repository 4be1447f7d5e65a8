#include "services/clinical/clinical_section_texts.h"

#include "services/clinical/examination_outline.h"
#include "utils/json_text_form.h"

#include <QRegularExpression>

namespace orvanta {

namespace {
QString text(const ClinicalEntry &e, const char *key) { return lenient::textOrEmpty(e.value(QLatin1String(key))); }
} // namespace

QString ClinicalSectionTexts::bulletText(const QStringList &lines)
{
    const QString joined = lines.join(QStringLiteral("\n• "));
    return joined.isEmpty() ? QString() : QStringLiteral("• ") + joined;
}

QStringList ClinicalSectionTexts::displayLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!ExaminationOutline::trimmed(line).isEmpty())
            out << line;
    return out;
}

QString ClinicalSectionTexts::rowText(const QString &line) { return ExaminationOutline::itemText(line); }

QString ClinicalSectionTexts::withoutLine(const QString &text, int index)
{
    QStringList lines = displayLines(text);
    if (index >= 0 && index < lines.size())
        lines.removeAt(index);
    return lines.join(QLatin1Char('\n'));
}

int ClinicalSectionTexts::dropIndex(int from, int to) { return from < to ? to - 1 : to; }

QString ClinicalSectionTexts::nameWithNote(const QString &name, const QString &note)
{
    const QString n = note.trimmed();
    return n.isEmpty() ? name : name + QStringLiteral(" (") + n + QLatin1Char(')');
}

QStringList ClinicalSectionTexts::planEntries(const QString &text)
{
    QStringList entries;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (!line.isEmpty() && ExaminationOutline::isWhitespace(line.back()))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QString lead = ExaminationOutline::trimmed(line);
        if (lead.startsWith(QChar(0x2022)))
            entries << ExaminationOutline::trimmed(lead.mid(1));
        else if (!entries.isEmpty())
            entries.last() += QLatin1Char('\n') + line;
        else
            entries << lead;
    }
    return entries;
}

QString ClinicalSectionTexts::diagnosisPreviewLine(const DiagnosisEntry &e)
{
    QString line;
    if (e.value(QStringLiteral("query")) == QLatin1String("true"))
        line += QStringLiteral("? ");
    line += e.value(QStringLiteral("name"));
    const QString code = e.value(QStringLiteral("code"));
    if (e.value(QStringLiteral("printWithCode")) == QLatin1String("true") && !code.isEmpty())
        line += QStringLiteral(" (") + code + QLatin1Char(')');
    const QString amount = e.value(QStringLiteral("timeValue"));
    if (!amount.isEmpty())
        line += QStringLiteral(" (") + amount + QLatin1Char(' ') + e.value(QStringLiteral("timeUnit")).toLower()
            + QLatin1Char(')');
    const QString note = e.value(QStringLiteral("note"));
    if (!note.isEmpty())
        line += QStringLiteral(" (") + note + QLatin1Char(')');
    return line;
}

QString ClinicalSectionTexts::diagnosisPreview(const ClinicalData &data)
{
    if (!data.diagnosisData || data.diagnosisData->isEmpty())
        return data.diagnosis;
    QStringList lines;
    for (const DiagnosisEntry &e : *data.diagnosisData)
        lines << diagnosisPreviewLine(e);
    return bulletText(lines);
}

QString ClinicalSectionTexts::diagnosisStoredLine(const DiagnosisEntry &e)
{
    QString line = QStringLiteral("• ");
    if (e.value(QStringLiteral("query")) == QLatin1String("true"))
        line += QStringLiteral("? ");
    line += e.value(QStringLiteral("name"));
    const QString amount = e.value(QStringLiteral("timeValue"));
    if (!amount.isEmpty())
        line += QStringLiteral(" - ") + amount + QLatin1Char(' ') + e.value(QStringLiteral("timeUnit"));
    const QString note = e.value(QStringLiteral("note"));
    if (!note.isEmpty())
        line += QStringLiteral(" (") + note + QLatin1Char(')');
    return line;
}

std::optional<ClinicalEntryList> ClinicalSectionTexts::investigationEntriesFromText(const QString &text)
{
    static const QRegularExpression withNote(QStringLiteral("^(.+?)\\s*\\(([^)]+)\\)\\s*$"));
    ClinicalEntryList out;
    for (const QString &line : displayLines(text)) {
        const QString rest = rowText(line);
        const auto m = withNote.match(rest);
        const QString name = m.hasMatch() ? m.captured(1).trimmed() : rest;
        const QString note = m.hasMatch() ? m.captured(2).trimmed() : QString();
        out.append(ClinicalEntry{{QStringLiteral("name"), name},
                                 {QStringLiteral("value"), QString()},
                                 {QStringLiteral("note"), note},
                                 {QStringLiteral("values"), QVariantMap()}});
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QString ClinicalSectionTexts::investigationLine(const ClinicalEntry &e)
{
    QString line = text(e, "name");
    const QString value = text(e, "value");
    if (!value.isEmpty())
        line += QStringLiteral(" - ") + value;
    const QString note = text(e, "note");
    if (!note.isEmpty())
        line += QStringLiteral(" (") + note + QLatin1Char(')');
    return line;
}

QString ClinicalSectionTexts::investigationText(const ClinicalEntryList &entries)
{
    QStringList lines;
    for (const ClinicalEntry &e : entries)
        lines << investigationLine(e);
    return bulletText(lines);
}

QStringList ClinicalSectionTexts::rememberNote(QStringList memory, const QString &note)
{
    const QString n = note.trimmed();
    if (n.isEmpty())
        return memory;
    memory.erase(std::remove_if(memory.begin(), memory.end(),
                                [&](const QString &m) { return m.compare(n, Qt::CaseInsensitive) == 0; }),
                 memory.end());
    memory.prepend(n);
    return memory.mid(0, 8);
}

} // namespace orvanta
