#pragma once
// The style of one prescription section: font size step, italics, list marker, note on the
// item's line, whether it prints, and four paddings in style units (8 screen pixels each).
// An immutable value; copyWith makes a changed copy and never changes showInPrint.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvanta {

enum class SectionFontSize {
    defaultSize,
    xxSmall,
    xSmall,
    small,
    medium,
    large,
    xLarge,
    xxLarge
};
enum class SectionListStyle {
    none,
    dot,
    circle,
    numeric,
    roman,
    alpha
};

// The factor a renderer applies to its own base size (1.0 for defaultSize).
double fontSizeFactor(SectionFontSize size);

class PrescriptionSectionStyle
{
public:
    struct Values
    {
        bool showInPrint = true;
        SectionFontSize fontSize = SectionFontSize::defaultSize;
        bool italic = false;
        SectionListStyle listStyle = SectionListStyle::dot;
        bool showNoteInOneLine = false;
        double paddingLeft = 0;
        double paddingRight = 0;
        double paddingTop = 0;
        double paddingBottom = 0;

        bool operator==(const Values &) const = default;
    };

    PrescriptionSectionStyle() = default;
    explicit PrescriptionSectionStyle(Values values) : _v(values) {}

    // The general default, or for "medicines" and "advice" the list default (10 px sides,
    // 5 px top and bottom).
    static PrescriptionSectionStyle defaultFor(const QString &sectionKey);

    // None when a key holds a value of the wrong kind (a text or a fraction where a position
    // is expected, a flag that is not a boolean, a padding that is not a number). A missing
    // key takes its default; an out-of-range position is clamped.
    static std::optional<PrescriptionSectionStyle> fromJson(const QJsonObject &json);
    // The nine keys in their fixed order, enums as positions.
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<SectionFontSize> fontSize;
        std::optional<bool> italic;
        std::optional<SectionListStyle> listStyle;
        std::optional<bool> showNoteInOneLine;
        std::optional<double> paddingLeft;
        std::optional<double> paddingRight;
        std::optional<double> paddingTop;
        std::optional<double> paddingBottom;
    };
    PrescriptionSectionStyle copyWith(const Changes &changes) const;

    const Values &values() const { return _v; }
    bool operator==(const PrescriptionSectionStyle &) const = default;

private:
    Values _v;
};

} // namespace orvanta
