#pragma once
// One column of the printed medicine table. The column list is kept as JSON text in the
// per-doctor preference "medicine_column_settings".

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class MedicineColumnConfig
{
public:
    MedicineColumnConfig(QString id, QString label, QString labelBn, double width, int order, bool isVisible = true);

    const QString &id() const { return _id; }
    const QString &label() const { return _label; }
    const QString &labelBn() const { return _labelBn; }
    double width() const { return _width; }
    int order() const { return _order; }
    bool isVisible() const { return _isVisible; }

    // "id", "label", "labelBn" must be texts, "width" a number, "order" an integer; a missing
    // or wrongly typed one throws FormatError. Missing or null "isVisible" means visible.
    static MedicineColumnConfig fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    MedicineColumnConfig copyWith(std::optional<int> order = std::nullopt,
                                  std::optional<bool> isVisible = std::nullopt) const;

    // Medicine, Dosage, Advice, Duration.
    static QList<MedicineColumnConfig> defaultColumns();

    bool operator==(const MedicineColumnConfig &) const = default;

private:
    QString _id;
    QString _label;
    QString _labelBn;
    double _width;
    int _order;
    bool _isVisible;
};

} // namespace orvanta
