#pragma once
// Builds the prescription PDF. One call reads the doctor's settings afresh (or takes the live
// preview's unsaved layout and header), resolves them once into the build's own context, lays
// out the patient block and the two columns of clinical sections and the Rx block, flows them
// across pages with the page furniture (custom header and footer, signature, QR code, border,
// divider) and returns the bytes. Nothing of one build is seen by another, even when several
// run at once and interleave at their waits.
//
// Failures: too little room for the body fails with PrintLayoutError (its message tells what
// to reduce); a layout that needs more than the page limit with two columns is written again as
// one column; Bangla without a Bangla font fails with BanglaFontStateError. Every failure is
// logged and passed on.
//
// Event loop thread only (fonts). The dependencies outlive the service.

#include "services/prescription/prescription_print_content.h"
#include "services/print/prefs_scope.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <QList>
#include <QMap>
#include <QVariantMap>

#include <optional>

namespace orvanta {

class CustomExamItemsCodec;
class FollowUpDisplay;
class PrintSettingsSource;
class RxHeaderService;
struct PrintBuildContext;

class PrescriptionPrintService
{
public:
    struct Deps
    {
        PrintSettingsSource &settings;
        RxHeaderService &header;
        const FollowUpDisplay &followUp;
        const CustomExamItemsCodec &customExamItems;
        // The Rx mark drawing of section titles ("icons/rx_mark.svg" of the assets).
        QString rxMarkAsset = QStringLiteral("icons/rx_mark.svg");
        int pageLimit = 50;
    };
    explicit PrescriptionPrintService(Deps deps);

    // The PDF of one prescription.
    QCoro::Task<QByteArray> generatePdfBytes(PrescriptionPrintContent content);
    // The workspace's preview: the stored settings only (no live layout, header or switch).
    QCoro::Task<QByteArray> previewPdf(PrescriptionPrintContent content);

    // The doctor's print settings, group by group (prescription_print_settings.cpp). A read
    // fills every value from its default; an unreadable medicine column text reads as the
    // default columns. A write takes every value of its group (by the group's map keys) and
    // stores the whole group in one write: false, and nothing changed, when a value is missing
    // or the store cannot be written. Nothing is clamped here; readers clamp.
    static QCoro::Task<QVariantMap> getMarginSettings(PrefsScope scope);
    static QCoro::Task<bool> saveMarginSettings(PrefsScope scope, QVariantMap values);
    static QCoro::Task<QVariantMap> getLineSettings(PrefsScope scope);
    static QCoro::Task<bool> saveLineSettings(PrefsScope scope, QVariantMap values);
    static QCoro::Task<QVariantMap> getFontSizeSettings(PrefsScope scope);
    static QCoro::Task<bool> saveFontSizeSettings(PrefsScope scope, QVariantMap values);
    static QCoro::Task<QVariantMap> getHeaderFooterFontSettings(PrefsScope scope);
    static QCoro::Task<bool> saveHeaderFooterFontSettings(PrefsScope scope, QVariantMap values);
    static QCoro::Task<QVariantMap> getFontFamilySettings(PrefsScope scope);
    static QCoro::Task<bool> saveFontFamilySettings(PrefsScope scope, QVariantMap values);
    // Six values; the write takes section spacing, medicine row spacing and line height only.
    static QCoro::Task<QVariantMap> getSpacingSettings(PrefsScope scope);
    static QCoro::Task<bool> saveSpacingSettings(PrefsScope scope, QVariantMap values);
    static QCoro::Task<QVariantMap> getBorderSettings(PrefsScope scope);
    static QCoro::Task<bool> saveBorderSettings(PrefsScope scope, QVariantMap values);
    static QCoro::Task<QVariantMap> getQrCodeSettings(PrefsScope scope);
    static QCoro::Task<bool> saveQrCodeSettings(PrefsScope scope, QVariantMap values);
    static QCoro::Task<QVariantMap> getSignaturePrintSettings(PrefsScope scope);
    static QCoro::Task<bool> saveSignaturePrintSettings(PrefsScope scope, QVariantMap values);
    // The twelve older names ("showChiefComplaint", ...) over the layout's print visibility.
    // Names outside them are skipped on write.
    static QCoro::Task<QMap<QString, bool>> getSectionVisibilitySettings(PrefsScope scope);
    static QCoro::Task<bool> saveSectionVisibilitySettings(PrefsScope scope, QList<QPair<QString, bool>> values);
    static QCoro::Task<QList<QVariantMap>> getMedicineColumnSettings(PrefsScope scope);
    static QCoro::Task<bool> saveMedicineColumnSettings(PrefsScope scope, QList<QVariantMap> columns);

    // The context the last build resolved (tests and diagnostics).
    const std::optional<PrintBuildContext> &lastContext() const;

private:
    QCoro::Task<void> initializeFonts();
    QByteArray build(const PrescriptionPrintContent &content, const PrintBuildContext &context);

    Deps _deps;
    std::optional<QByteArray> _rxMark;
    std::shared_ptr<std::optional<PrintBuildContext>> _lastContext;
};

} // namespace orvanta
