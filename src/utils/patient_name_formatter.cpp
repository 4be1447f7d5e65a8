#include "utils/patient_name_formatter.h"

#include <QStringList>

#include <algorithm>

namespace orvanta {

namespace {

bool hasBengali(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0980 && c.unicode() <= 0x09FF; });
}

QString formatWord(const QString &word)
{
    static const std::pair<const char *, const char *> honorifics[] = {
        {"md", "Md"}, {"mst", "Mst"}, {"mrs", "Mrs"}, {"mr", "Mr"}, {"dr", "Dr"}};
    const QString lower = word.toLower();
    for (const auto &[key, form] : honorifics)
        if (lower == QLatin1String(key))
            return QString::fromLatin1(form);
    if (word.size() == 1)
        return word.toUpper();
    return word.left(1).toUpper() + word.mid(1).toLower();
}

} // namespace

QString PatientNameFormatter::format(const QString &name)
{
    if (name.isEmpty() || hasBengali(name))
        return name;
    QStringList words = name.split(QLatin1Char(' '));
    for (QString &w : words)
        if (!w.isEmpty())
            w = formatWord(w);
    return words.join(QLatin1Char(' '));
}

TextEditingValue PatientNameInputFormatter::formatEditUpdate(const TextEditingValue &, const TextEditingValue &newValue) const
{
    if (newValue.text.isEmpty() || hasBengali(newValue.text))
        return newValue;
    const QString formatted = PatientNameFormatter::format(newValue.text);
    if (formatted == newValue.text)
        return newValue;
    const int caret = std::clamp(newValue.selectionBase + int(formatted.size() - newValue.text.size()), 0,
                                 int(formatted.size()));
    return TextEditingValue::collapsed(formatted, caret);
}

} // namespace orvanta
