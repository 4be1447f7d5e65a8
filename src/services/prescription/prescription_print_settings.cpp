// The print settings groups of PrescriptionPrintService: one table per group, read with
// defaults and written whole.

#include "services/prescription/prescription_print_service.h"
#include "services/print/prescription_layout_settings_service.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvanta {

namespace {

struct SettingKey
{
    const char *mapKey;
    const char *prefKey;
    QMetaType::Type type;
    QVariant fallback;
};

using Group = QList<SettingKey>;

const Group &marginGroup()
{
    static const Group g{{"top", "print_margin_top", QMetaType::Double, 3.0},
                         {"bottom", "print_margin_bottom", QMetaType::Double, 3.0},
                         {"left", "print_margin_left", QMetaType::Double, 1.5},
                         {"right", "print_margin_right", QMetaType::Double, 0.8},
                         {"leftColumnWidth", "print_left_column_width", QMetaType::Double, 7.0},
                         {"pageWidth", "print_page_width", QMetaType::Double, 21.0},
                         {"pageHeight", "print_page_height", QMetaType::Double, 29.7}};
    return g;
}

const Group &lineGroup()
{
    static const Group g{{"showVerticalLine", "print_show_vertical_line", QMetaType::Bool, false},
                         {"showHorizontalLine", "print_show_horizontal_line", QMetaType::Bool, false}};
    return g;
}

const Group &fontSizeGroup()
{
    static const Group g{{"leftSection", "print_left_section_font_size", QMetaType::Double, 9.0},
                         {"rightSection", "print_right_section_font_size", QMetaType::Double, 9.0}};
    return g;
}

const Group &headerFooterGroup()
{
    static const Group g{{"headerFontSize", "print_header_font_size", QMetaType::Double, 12.0},
                         {"footerFontSize", "print_footer_font_size", QMetaType::Double, 8.0}};
    return g;
}

const Group &fontFamilyGroup()
{
    static const Group g{{"englishFontIndex", "print_english_font_index", QMetaType::Int, 0},
                         {"banglaFontIndex", "print_bangla_font_index", QMetaType::Int, 0}};
    return g;
}

// The first three are written; the schedule spacings are only read.
const Group &spacingGroup()
{
    static const Group g{{"sectionSpacing", "print_section_spacing", QMetaType::Double, 4.0},
                         {"medicineRowSpacing", "print_medicine_row_spacing", QMetaType::Double, 4.0},
                         {"lineHeight", "print_line_height", QMetaType::Double, 1.2},
                         {"scheduleIndent", "print_schedule_indent", QMetaType::Double, 16.0},
                         {"scheduleLineGap", "print_schedule_line_gap", QMetaType::Double, 2.0},
                         {"scheduleColumnGap", "print_schedule_column_gap", QMetaType::Double, 8.0}};
    return g;
}

const Group &borderGroup()
{
    static const Group g{{"lineStyle", "print_line_style", QMetaType::Int, 0},
                         {"lineThickness", "print_line_thickness", QMetaType::Double, 0.5},
                         {"lineColorIndex", "print_line_color_index", QMetaType::Int, 0},
                         {"showOuterBorder", "print_show_outer_border", QMetaType::Bool, false},
                         {"showSectionUnderlines", "print_show_section_underlines", QMetaType::Bool, false}};
    return g;
}

const Group &qrGroup()
{
    static const Group g{{"enabled", "qr_enabled", QMetaType::Bool, true},
                         {"size", "qr_size", QMetaType::Double, 2.0},
                         {"position", "qr_position", QMetaType::QString, QStringLiteral("bottom-right")},
                         {"x", "qr_x", QMetaType::Double, 18.0},
                         {"y", "qr_y", QMetaType::Double, 27.0},
                         {"outsideMargins", "qr_outside_margins", QMetaType::Bool, false}};
    return g;
}

const Group &signatureGroup()
{
    static const Group g{{"position", "signature_print_position", QMetaType::QString, QStringLiteral("bottom-right")},
                         {"x", "signature_print_x", QMetaType::Double, 11.0},
                         {"y", "signature_print_y", QMetaType::Double, 22.0},
                         {"leftX", "signature_print_left_x", QMetaType::Double, 2.0},
                         {"leftY", "signature_print_left_y", QMetaType::Double, 22.0}};
    return g;
}

const QList<QPair<QString, QString>> &legacyVisibilityNames()
{
    static const QList<QPair<QString, QString>> names{
        {QStringLiteral("showChiefComplaint"), QStringLiteral("chiefComplaint")},
        {QStringLiteral("showHistory"), QStringLiteral("history")},
        {QStringLiteral("showExamination"), QStringLiteral("examination")},
        {QStringLiteral("showDiagnosis"), QStringLiteral("diagnosis")},
        {QStringLiteral("showInvestigation"), QStringLiteral("investigation")},
        {QStringLiteral("showAdvice"), QStringLiteral("advice")},
        {QStringLiteral("showFollowUp"), QStringLiteral("followUp")},
        {QStringLiteral("showReferral"), QStringLiteral("referral")},
        {QStringLiteral("showNotes"), QStringLiteral("notes")},
        {QStringLiteral("showOtNote"), QStringLiteral("otNote")},
        {QStringLiteral("showPlan"), QStringLiteral("plan")},
        {QStringLiteral("showTreatmentPlan"), QStringLiteral("treatmentPlan")}};
    return names;
}

QVariant readOne(const PrefsScope &scope, const SettingKey &k)
{
    const QString key = QLatin1String(k.prefKey);
    switch (k.type) {
    case QMetaType::Bool:
        return scope.getBool(key).value_or(k.fallback.toBool());
    case QMetaType::Int:
        return scope.getInt(key).value_or(k.fallback.toInt());
    case QMetaType::Double:
        return scope.getDouble(key).value_or(k.fallback.toDouble());
    default:
        return scope.getString(key).value_or(k.fallback.toString());
    }
}

QVariantMap readGroup(const PrefsScope &scope, const Group &group)
{
    QVariantMap out;
    for (const SettingKey &k : group)
        out.insert(QLatin1String(k.mapKey), readOne(scope, k));
    return out;
}

// The first `count` keys of the group, all of them or none.
bool writeGroup(const PrefsScope &scope, const Group &group, const QVariantMap &values, qsizetype count = -1)
{
    QList<QPair<QString, QVariant>> out;
    const qsizetype n = count < 0 ? group.size() : count;
    for (qsizetype i = 0; i < n; ++i) {
        const SettingKey &k = group.at(i);
        QVariant value = values.value(QLatin1String(k.mapKey));
        if (!value.isValid() || !value.convert(QMetaType(k.type))) {
            qWarning().noquote() << "PrescriptionPrintService.saveSettings: missing" << k.mapKey;
            return false;
        }
        out.append({QLatin1String(k.prefKey), value});
    }
    const bool ok = scope.setGroup(out);
    if (!ok)
        qWarning().noquote() << "PrescriptionPrintService.saveSettings: group not written," << out.size() << "keys";
    return ok;
}

QList<QVariantMap> defaultColumns()
{
    const auto column = [](const char *id, const char *label, const QString &labelBn, double width, int order) {
        return QVariantMap{{QStringLiteral("id"), QLatin1String(id)}, {QStringLiteral("label"), QLatin1String(label)},
                           {QStringLiteral("labelBn"), labelBn},      {QStringLiteral("width"), width},
                           {QStringLiteral("order"), order},          {QStringLiteral("isVisible"), true}};
    };
    return {column("medicine", "Medicine", QStringLiteral("ঔষধ"), 180, 0),
            column("dosage", "Dosage", QStringLiteral("মাত্রা"), 150, 1),
            column("duration", "Duration", QStringLiteral("সময়কাল"), 100, 2),
            column("advice", "Advice", QStringLiteral("পরামর্শ"), 80, 3)};
}

} // namespace

#define ORVANTA_PRINT_GROUP(Name, group, ...)                                                                          \
    QCoro::Task<QVariantMap> PrescriptionPrintService::get##Name(PrefsScope scope)                                     \
    {                                                                                                                  \
        co_return readGroup(scope, group());                                                                           \
    }                                                                                                                  \
    QCoro::Task<bool> PrescriptionPrintService::save##Name(PrefsScope scope, QVariantMap values)                       \
    {                                                                                                                  \
        co_return writeGroup(scope, group(), values __VA_OPT__(, ) __VA_ARGS__);                                       \
    }

ORVANTA_PRINT_GROUP(MarginSettings, marginGroup)
ORVANTA_PRINT_GROUP(LineSettings, lineGroup)
ORVANTA_PRINT_GROUP(FontSizeSettings, fontSizeGroup)
ORVANTA_PRINT_GROUP(HeaderFooterFontSettings, headerFooterGroup)
ORVANTA_PRINT_GROUP(FontFamilySettings, fontFamilyGroup)
ORVANTA_PRINT_GROUP(SpacingSettings, spacingGroup, 3)
ORVANTA_PRINT_GROUP(BorderSettings, borderGroup)
ORVANTA_PRINT_GROUP(QrCodeSettings, qrGroup)
ORVANTA_PRINT_GROUP(SignaturePrintSettings, signatureGroup)

#undef ORVANTA_PRINT_GROUP

QCoro::Task<QMap<QString, bool>> PrescriptionPrintService::getSectionVisibilitySettings(PrefsScope scope)
{
    const QMap<QString, bool> visible = co_await PrescriptionLayoutSettingsService::loadPrintVisibility(scope);
    QMap<QString, bool> out;
    for (const auto &[name, section] : legacyVisibilityNames())
        out.insert(name, visible.value(section, true));
    co_return out;
}

QCoro::Task<bool> PrescriptionPrintService::saveSectionVisibilitySettings(PrefsScope scope,
                                                                          QList<QPair<QString, bool>> values)
{
    QList<QPair<QString, bool>> sections;
    for (const auto &[name, shown] : values) {
        for (const auto &[legacyName, section] : legacyVisibilityNames()) {
            if (legacyName == name)
                sections.append({section, shown});
        }
    }
    co_return co_await PrescriptionLayoutSettingsService::setPrintVisibleAll(std::move(scope), sections);
}

QCoro::Task<QList<QVariantMap>> PrescriptionPrintService::getMedicineColumnSettings(PrefsScope scope)
{
    const QString text = scope.getString(QStringLiteral("medicine_column_settings")).value_or(QString());
    if (!text.isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (doc.isArray()) {
            QList<QVariantMap> out;
            for (const QJsonValue &entry : doc.array())
                out.append(entry.toObject().toVariantMap());
            co_return out;
        }
        qDebug().noquote() << "PrescriptionPrintService.getMedicineColumnSettings: Error decoding column settings:"
                           << (error.error != QJsonParseError::NoError ? error.errorString()
                                                                       : QStringLiteral("not a list"));
    }
    co_return defaultColumns();
}

QCoro::Task<bool> PrescriptionPrintService::saveMedicineColumnSettings(PrefsScope scope, QList<QVariantMap> columns)
{
    QJsonArray array;
    for (const QVariantMap &column : columns)
        array.append(QJsonObject::fromVariantMap(column));
    co_return scope.setString(QStringLiteral("medicine_column_settings"),
                              QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

} // namespace orvanta
