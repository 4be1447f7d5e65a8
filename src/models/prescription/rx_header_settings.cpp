#include "models/prescription/rx_header_settings.h"

#include "models/json_reading.h"

namespace orvanta {

namespace {

// Absent or null gives "", anything else its text form (a number its decimal text).
QString blockText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    return json::textForm(v);
}

// Only a real boolean counts; anything else gives the fallback.
bool strictBool(const QJsonObject &o, const char *key, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

bool anyNonBlank(std::initializer_list<const QString *> texts)
{
    for (const QString *t : texts) {
        if (!t->trimmed().isEmpty())
            return true;
    }
    return false;
}

QStringList printableLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}

constexpr const char *kSlotNames[] = {"left", "center", "right"};

} // namespace

QString toWire(RxFooterSlot slot)
{
    return QLatin1String(kSlotNames[static_cast<int>(slot)]);
}

QString toString(RxFooterSlot slot)
{
    return QStringLiteral("RxFooterSlot.") + toWire(slot);
}

RxFooterSlot rxFooterSlotFromWire(const QJsonValue &value, RxFooterSlot fallback)
{
    if (!value.isString())
        return fallback;
    for (int i = 0; i < 3; ++i) {
        if (value.toString() == QLatin1String(kSlotNames[i]))
            return static_cast<RxFooterSlot>(i);
    }
    return fallback;
}

RxHeaderLeft::RxHeaderLeft(QString banglaName, QString banglaQualifications, QString clinic, QString mobile)
    : _banglaName(std::move(banglaName)), _banglaQualifications(std::move(banglaQualifications)),
      _clinic(std::move(clinic)), _mobile(std::move(mobile))
{
}

bool RxHeaderLeft::hasContent() const
{
    return anyNonBlank({&_banglaName, &_banglaQualifications, &_clinic, &_mobile});
}

RxHeaderLeft RxHeaderLeft::fromJson(const QJsonObject &o)
{
    return {blockText(o, "name_bn"), blockText(o, "qualifications_bn"), blockText(o, "clinic_name"),
            blockText(o, "mobile")};
}

QJsonObject RxHeaderLeft::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name_bn"), _banglaName);
    o.insert(QStringLiteral("qualifications_bn"), _banglaQualifications);
    o.insert(QStringLiteral("clinic_name"), _clinic);
    o.insert(QStringLiteral("mobile"), _mobile);
    return o;
}

RxHeaderRight::RxHeaderRight(QString englishName, QString englishQualifications, QString hospital, QString mobile)
    : _englishName(std::move(englishName)), _englishQualifications(std::move(englishQualifications)),
      _hospital(std::move(hospital)), _mobile(std::move(mobile))
{
}

bool RxHeaderRight::hasContent() const
{
    return anyNonBlank({&_englishName, &_englishQualifications, &_hospital, &_mobile});
}

RxHeaderRight RxHeaderRight::fromJson(const QJsonObject &o)
{
    return {blockText(o, "name_en"), blockText(o, "qualifications_en"), blockText(o, "hospital"),
            blockText(o, "mobile")};
}

QJsonObject RxHeaderRight::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name_en"), _englishName);
    o.insert(QStringLiteral("qualifications_en"), _englishQualifications);
    o.insert(QStringLiteral("hospital"), _hospital);
    o.insert(QStringLiteral("mobile"), _mobile);
    return o;
}

RxFooterSettings::RxFooterSettings(bool enabled, QString textBn, QString textEn, bool showQr, bool showBarcode,
                                   bool showPoweredBy, RxFooterSlot qrPosition, RxFooterSlot barcodePosition)
    : _enabled(enabled), _textBn(std::move(textBn)), _textEn(std::move(textEn)), _showQr(showQr),
      _showBarcode(showBarcode), _showPoweredBy(showPoweredBy), _qrPosition(qrPosition),
      _barcodePosition(barcodePosition)
{
}

QStringList RxFooterSettings::bnLines() const { return printableLines(_textBn); }
QStringList RxFooterSettings::enLines() const { return printableLines(_textEn); }

RxFooterSettings RxFooterSettings::fromJson(const QJsonObject &o)
{
    return {strictBool(o, "enabled", true),
            blockText(o, "text_bn"),
            blockText(o, "text_en"),
            strictBool(o, "show_qr", true),
            strictBool(o, "show_barcode", true),
            strictBool(o, "show_powered_by", true),
            rxFooterSlotFromWire(o.value(QLatin1String("qr_position")), RxFooterSlot::right),
            rxFooterSlotFromWire(o.value(QLatin1String("barcode_position")), RxFooterSlot::center)};
}

QJsonObject RxFooterSettings::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("enabled"), _enabled);
    o.insert(QStringLiteral("text_bn"), _textBn);
    o.insert(QStringLiteral("text_en"), _textEn);
    o.insert(QStringLiteral("show_qr"), _showQr);
    o.insert(QStringLiteral("show_barcode"), _showBarcode);
    o.insert(QStringLiteral("show_powered_by"), _showPoweredBy);
    o.insert(QStringLiteral("qr_position"), toWire(_qrPosition));
    o.insert(QStringLiteral("barcode_position"), toWire(_barcodePosition));
    return o;
}

RxFooterSettings RxFooterSettings::copyWith(std::optional<bool> enabled, std::optional<QString> textBn,
                                            std::optional<QString> textEn, std::optional<bool> showQr,
                                            std::optional<bool> showBarcode, std::optional<bool> showPoweredBy,
                                            std::optional<RxFooterSlot> qrPosition,
                                            std::optional<RxFooterSlot> barcodePosition) const
{
    return {enabled.value_or(_enabled),
            textBn.value_or(_textBn),
            textEn.value_or(_textEn),
            showQr.value_or(_showQr),
            showBarcode.value_or(_showBarcode),
            showPoweredBy.value_or(_showPoweredBy),
            qrPosition.value_or(_qrPosition),
            barcodePosition.value_or(_barcodePosition)};
}

RxHeaderSettings::RxHeaderSettings(RxHeaderLeft left, RxHeaderRight right, std::optional<QString> logo,
                                   bool logoVisible, bool headerLineVisible, RxFooterSettings footer)
    : _left(std::move(left)), _right(std::move(right)), _logo(std::move(logo)), _logoVisible(logoVisible),
      _headerLineVisible(headerLineVisible), _footer(std::move(footer))
{
}

bool RxHeaderSettings::hasContent() const
{
    return _left.hasContent() || _right.hasContent() || (_logo && !_logo->isEmpty());
}

RxHeaderSettings RxHeaderSettings::fromJson(const QJsonObject &o)
{
    constexpr const char *record = "RxHeaderSettings";
    const QJsonObject left = json::optObject(o, "left", record).value_or(QJsonObject());
    const QJsonObject right = json::optObject(o, "right", record).value_or(QJsonObject());
    const QJsonObject footer = json::optObject(o, "footer", record).value_or(QJsonObject());
    const QJsonValue showHeaderLine = o.value(QLatin1String("show_header_line"));
    return {RxHeaderLeft::fromJson(left),
            RxHeaderRight::fromJson(right),
            json::optText(o, "logo", record),
            o.value(QLatin1String("show_logo")) == QJsonValue(true),
            !(showHeaderLine == QJsonValue(false)),
            RxFooterSettings::fromJson(footer)};
}

QJsonObject RxHeaderSettings::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("left"), _left.toJson());
    o.insert(QStringLiteral("right"), _right.toJson());
    o.insert(QStringLiteral("logo"), _logo ? QJsonValue(*_logo) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("show_logo"), _logoVisible);
    o.insert(QStringLiteral("show_header_line"), _headerLineVisible);
    o.insert(QStringLiteral("footer"), _footer.toJson());
    return o;
}

} // namespace orvanta
