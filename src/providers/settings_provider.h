#pragma once
// The application's theme mode ("app_theme_mode": 0 system, 1 light, 2 dark; read, never
// written here) and the default behaviour of report OCR ("ocr_default_behavior").

#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

class Preferences;

enum class AppThemeMode { system = 0, light = 1, dark = 2 };
enum class OcrDefaultBehavior { noOcr, backend, byokGemini, askEveryTime };

namespace OcrDefaultBehaviorWire {
QString toWire(OcrDefaultBehavior b);
// The value whose wire text equals `text` exactly; askEveryTime otherwise.
OcrDefaultBehavior fromWire(const std::optional<QString> &text);
} // namespace OcrDefaultBehaviorWire

class SettingsProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kThemeModeKey = "app_theme_mode";
    static constexpr const char *kOcrKey = "ocr_default_behavior";

    // The stored settings are read and written in `preferences`, which outlives the holder.
    explicit SettingsProvider(Preferences &preferences, QObject *parent = nullptr);

    AppThemeMode themeMode() const { return _themeMode; }
    OcrDefaultBehavior ocrDefaultBehavior() const { return _ocr; }
    void setOcrDefaultBehavior(OcrDefaultBehavior b);

    static OcrDefaultBehavior loadOcrDefaultBehavior(const Preferences &preferences);
    static void persistOcrDefaultBehavior(Preferences &preferences, OcrDefaultBehavior b);

Q_SIGNALS:
    void changed();

private:
    Preferences &_prefs;
    AppThemeMode _themeMode = AppThemeMode::light;
    OcrDefaultBehavior _ocr = OcrDefaultBehavior::askEveryTime;
};

} // namespace orvanta
