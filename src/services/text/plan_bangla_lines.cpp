#include "services/text/plan_bangla_lines.h"

#include "services/config/preferences.h"

namespace orvanta {

namespace {
const QString kKey = QStringLiteral("plan_catalogue_show_bn");
} // namespace

PlanBanglaLines::PlanBanglaLines(Preferences &prefs, QObject *parent) : QObject(parent), _prefs(prefs) {}

void PlanBanglaLines::setValue(bool value)
{
    if (value == _value)
        return;
    _value = value;
    Q_EMIT changed(value);
}

bool PlanBanglaLines::storedValue(const Preferences &prefs) { return prefs.getBool(kKey).value_or(false); }

QCoro::Task<bool> PlanBanglaLines::load()
{
    const bool value = storedValue(_prefs);
    setValue(value);
    co_return value;
}

QCoro::Task<void> PlanBanglaLines::save(bool value)
{
    setValue(value);
    if (!_prefs.setBool(kKey, value))
        qWarning() << "PlanBanglaLines.save: could not store the preference";
    co_return;
}

bool PlanBanglaLines::containsBangla(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0980 && u <= 0x09FF) || u == 0x0964 || u == 0x0965)
            return true;
    }
    return false;
}

QString PlanBanglaLines::visibleEntry(const QString &entry, bool showBangla)
{
    if (showBangla)
        return entry;
    QString first = entry.section(QLatin1Char('\n'), 0, 0);
    qsizetype end = first.size();
    while (end > 0 && first.at(end - 1).isSpace())
        --end;
    return first.left(end);
}

QStringList PlanBanglaLines::forPrint(const QStringList &entries, bool showBangla)
{
    if (showBangla)
        return entries;
    QStringList out;
    for (const QString &entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        const QString visible = visibleEntry(entry, false);
        if (containsBangla(visible))
            continue;
        out.append(visible);
    }
    return out;
}

} // namespace orvanta
