#pragma once
// The doctor's stored settings a prescription PDF is built from, read in one go at the start
// of a build, so that the whole build uses one doctor's settings as they stood then.

#include "models/prescription/patient_print_header_config.h"
#include "models/prescription/print_layout_config.h"
#include "services/prescription/signature_content_settings_service.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace orvanta {

class DoctorSessionHolder;
class Preferences;

enum class SignaturePlacement {
    left,
    right,
    both
};

// What the PDF uses of the signature's section style.
struct SignatureSectionStyle
{
    bool showInPrint = true;
    // The font size step's factor (1.0, 0.65, 0.75, 0.85, 1.0, 1.15, 1.3, 1.5).
    double fontSizeFactor = 1.0;
};

struct StoredPrintSettings
{
    // Page, margins, fonts, lines, spacing, medicine columns, QR, signature positions, list
    // markers, section orders and placements.
    PrintLayoutConfig layout;
    // Every section key (and the two detail keys) -> prints.
    QMap<QString, bool> printVisibility;
    SignaturePlacement signaturePlacement = SignaturePlacement::right;
    SignatureSectionStyle signatureStyle;
    bool showExamCategorySubheadings = true;
    // "template1", "template2", ...; none when it could not be read.
    std::optional<QString> prescriptionTemplateId;
    PatientPrintHeaderConfig patientHeader;
    // Bangla lines of plan entries print.
    bool planShowBangla = false;
    SignatureContentSettings signatureOverrides;
};

class PrintSettingsSource
{
public:
    virtual ~PrintSettingsSource() = default;
    virtual QCoro::Task<StoredPrintSettings> load() = 0;
};

// Reads the settings from the preferences, through the settings stores that hold them.
class PreferencePrintSettingsSource : public PrintSettingsSource
{
public:
    struct Deps
    {
        Preferences &prefs;
        // Whose settings a load reads: the doctor signed in when it starts.
        const DoctorSessionHolder &doctor;
        const SignatureContentSettingsService &signatureContent;
    };
    explicit PreferencePrintSettingsSource(Deps deps);

    QCoro::Task<StoredPrintSettings> load() override;

    // "layout_signature_placement": "left", "both", anything else right.
    static SignaturePlacement placementFromText(const QString &text);
    // The JSON text of a section style; the default style when it cannot be read.
    static SignatureSectionStyle styleFromText(const QString &text);

private:
    Deps _deps;
};

} // namespace orvanta
