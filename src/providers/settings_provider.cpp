#include "providers/settings_provider.h"

#include "services/config/preferences.h"

#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace OcrDefaultBehaviorWire {

QString toWire(OcrDefaultBehavior b)
{
    switch (b) {
    case OcrDefaultBehavior::noOcr: return QStringLiteral("no_ocr");
    case OcrDefaultBehavior::backend: return QStringLiteral("backend");
    case OcrDefaultBehavior::byokGemini: return QStringLiteral("byok_gemini");
    case OcrDefaultBehavior::askEveryTime: break;
    }
    return QStringLiteral("ask_every_time");
}

OcrDefaultBehavior fromWire(const std::optional<QString> &text)
{
    if (!text)
        return OcrDefaultBehavior::askEveryTime;
    for (auto b : {OcrDefaultBehavior::noOcr, OcrDefaultBehavior::backend, OcrDefaultBehavior::byokGemini})
        if (toWire(b) == *text)
            return b;
    return OcrDefaultBehavior::askEveryTime;
}

} // namespace OcrDefaultBehaviorWire

SettingsProvider::SettingsProvider(Preferences &preferences, QObject *parent) : QObject(parent), _prefs(preferences)
{
    const int mode = std::clamp(_prefs.getInt(QString::fromLatin1(kThemeModeKey)).value_or(1), 0, 2);
    _themeMode = AppThemeMode(mode);
    _ocr = loadOcrDefaultBehavior(_prefs);
    QTimer::singleShot(0, this, [this] { Q_EMIT changed(); });
}

void SettingsProvider::setOcrDefaultBehavior(OcrDefaultBehavior b)
{
    if (b == _ocr)
        return;
    _ocr = b;
    Q_EMIT changed();
    persistOcrDefaultBehavior(_prefs, b);
}

OcrDefaultBehavior SettingsProvider::loadOcrDefaultBehavior(const Preferences &preferences)
{
    return OcrDefaultBehaviorWire::fromWire(preferences.getString(QString::fromLatin1(kOcrKey)));
}

void SettingsProvider::persistOcrDefaultBehavior(Preferences &preferences, OcrDefaultBehavior b)
{
    preferences.setString(QString::fromLatin1(kOcrKey), OcrDefaultBehaviorWire::toWire(b));
}

} // namespace orvanta
