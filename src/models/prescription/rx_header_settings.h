#pragma once
// A doctor's own printed header and footer design. The JSON form is both the backend's wire
// form and the cached form. Readers tolerate missing keys and throw FormatError only on a
// wrongly typed "left", "right", "footer" or "logo".

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

enum class RxFooterSlot { left = 0, center = 1, right = 2 };

// "left", "center", "right".
QString toWire(RxFooterSlot slot);
// "RxFooterSlot.left".
QString toString(RxFooterSlot slot);
// The slot whose name equals the value exactly, else the fallback.
RxFooterSlot rxFooterSlotFromWire(const QJsonValue &value, RxFooterSlot fallback);

class RxHeaderLeft
{
public:
    RxHeaderLeft() = default;
    RxHeaderLeft(QString banglaName, QString banglaQualifications, QString clinic, QString mobile);

    const QString &banglaName() const { return _banglaName; }
    const QString &banglaQualifications() const { return _banglaQualifications; }
    const QString &clinic() const { return _clinic; }
    const QString &mobile() const { return _mobile; }

    bool hasContent() const;
    static RxHeaderLeft fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const RxHeaderLeft &) const = default;

private:
    QString _banglaName, _banglaQualifications, _clinic, _mobile;
};

class RxHeaderRight
{
public:
    RxHeaderRight() = default;
    RxHeaderRight(QString englishName, QString englishQualifications, QString hospital, QString mobile);

    const QString &englishName() const { return _englishName; }
    const QString &englishQualifications() const { return _englishQualifications; }
    const QString &hospital() const { return _hospital; }
    const QString &mobile() const { return _mobile; }

    bool hasContent() const;
    static RxHeaderRight fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const RxHeaderRight &) const = default;

private:
    QString _englishName, _englishQualifications, _hospital, _mobile;
};

class RxFooterSettings
{
public:
    RxFooterSettings() = default;
    RxFooterSettings(bool enabled, QString textBn, QString textEn, bool showQr, bool showBarcode, bool showPoweredBy,
                     RxFooterSlot qrPosition, RxFooterSlot barcodePosition);

    bool enabled() const { return _enabled; }
    const QString &textBn() const { return _textBn; }
    const QString &textEn() const { return _textEn; }
    bool showQr() const { return _showQr; }
    bool showBarcode() const { return _showBarcode; }
    bool showPoweredBy() const { return _showPoweredBy; }
    RxFooterSlot qrPosition() const { return _qrPosition; }
    RxFooterSlot barcodePosition() const { return _barcodePosition; }

    // The printable lines: split at "\n", trimmed, empty ones dropped.
    QStringList bnLines() const;
    QStringList enLines() const;

    static RxFooterSettings fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    RxFooterSettings copyWith(std::optional<bool> enabled = std::nullopt, std::optional<QString> textBn = std::nullopt,
                              std::optional<QString> textEn = std::nullopt, std::optional<bool> showQr = std::nullopt,
                              std::optional<bool> showBarcode = std::nullopt,
                              std::optional<bool> showPoweredBy = std::nullopt,
                              std::optional<RxFooterSlot> qrPosition = std::nullopt,
                              std::optional<RxFooterSlot> barcodePosition = std::nullopt) const;
    bool operator==(const RxFooterSettings &) const = default;

private:
    bool _enabled = true;
    QString _textBn;
    QString _textEn;
    bool _showQr = true;
    bool _showBarcode = true;
    bool _showPoweredBy = true;
    RxFooterSlot _qrPosition = RxFooterSlot::right;
    RxFooterSlot _barcodePosition = RxFooterSlot::center;
};

class RxHeaderSettings
{
public:
    RxHeaderSettings() = default;
    RxHeaderSettings(RxHeaderLeft left, RxHeaderRight right, std::optional<QString> logo, bool logoVisible,
                     bool headerLineVisible, RxFooterSettings footer);

    const RxHeaderLeft &left() const { return _left; }
    const RxHeaderRight &right() const { return _right; }
    // A data URL ("data:<mime>;base64,..."), or nothing.
    const std::optional<QString> &logo() const { return _logo; }
    bool logoVisible() const { return _logoVisible; }
    bool headerLineVisible() const { return _headerLineVisible; }
    const RxFooterSettings &footer() const { return _footer; }

    // Either block has content, or a non-empty logo is present (whether or not it prints).
    bool hasContent() const;

    static RxHeaderSettings fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const RxHeaderSettings &) const = default;

private:
    RxHeaderLeft _left;
    RxHeaderRight _right;
    std::optional<QString> _logo;
    bool _logoVisible = false;
    bool _headerLineVisible = true;
    RxFooterSettings _footer;
};

} // namespace orvanta
