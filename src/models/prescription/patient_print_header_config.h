#pragma once
// The doctor's layout of the printed patient block: rows of patient fields, each with its
// share of the row width, and optional own labels. Stored per doctor as JSON text under
// "print_patient_header_layout_v1"; the current layout is published on listenable().

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace orvanta {

enum class PatientPrintFieldId {
    name = 0,
    age,
    phone,
    date,
    patientId,
    gender,
    email,
    address,
    occupation,
    referredBy,
};

inline constexpr int kPatientPrintFieldIdCount = 10;

// All field ids in declaration order.
const QList<PatientPrintFieldId> &allPatientPrintFieldIds();
// The id in JSON, equal to the value name ("patientId").
QString wireId(PatientPrintFieldId id);
// The default printed label ("P.ID").
QString label(PatientPrintFieldId id);
QString toString(PatientPrintFieldId id);
// The id whose wireId equals the text exactly.
std::optional<PatientPrintFieldId> tryParsePatientPrintFieldId(const QString &text);

class PatientPrintFieldPlacement
{
public:
    explicit PatientPrintFieldPlacement(PatientPrintFieldId id, double widthPercent = 25)
        : _id(id), _widthPercent(widthPercent)
    {
    }

    PatientPrintFieldId id() const { return _id; }
    double widthPercent() const { return _widthPercent; }

    // An unknown "id" reads as name; a "widthPercent" that is not a number throws FormatError.
    static PatientPrintFieldPlacement fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    PatientPrintFieldPlacement copyWith(double widthPercent) const { return PatientPrintFieldPlacement(_id, widthPercent); }
    bool operator==(const PatientPrintFieldPlacement &) const = default;

private:
    PatientPrintFieldId _id;
    double _widthPercent;
};

class PatientPrintHeaderRow
{
public:
    PatientPrintHeaderRow() = default;
    explicit PatientPrintHeaderRow(QList<PatientPrintFieldPlacement> fields) : _fields(std::move(fields)) {}

    const QList<PatientPrintFieldPlacement> &fields() const { return _fields; }

    // Elements that are not maps are skipped.
    static PatientPrintHeaderRow fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    PatientPrintHeaderRow copyWith(QList<PatientPrintFieldPlacement> fields) const
    {
        return PatientPrintHeaderRow(std::move(fields));
    }
    bool operator==(const PatientPrintHeaderRow &) const = default;

private:
    QList<PatientPrintFieldPlacement> _fields;
};

class PatientPrintHeaderConfig;

// The process-wide holder of the current layout.
class PatientPrintHeaderConfigListenable : public QObject
{
    Q_OBJECT
public:
    ~PatientPrintHeaderConfigListenable() override;
    const PatientPrintHeaderConfig &value() const;
    // Notifies only when the layout differs from the one held.
    void publish(const PatientPrintHeaderConfig &config);

Q_SIGNALS:
    void changed();

private:
    friend class PatientPrintHeaderConfig;
    PatientPrintHeaderConfigListenable();
    std::unique_ptr<PatientPrintHeaderConfig> _value;
};

class PatientPrintHeaderConfig
{
public:
    using Labels = QMap<QString, QString>;

    // The default layout.
    PatientPrintHeaderConfig();
    PatientPrintHeaderConfig(QList<PatientPrintHeaderRow> rows, Labels customLabels);

    const QList<PatientPrintHeaderRow> &rows() const { return _rows; }
    // wireId -> label; labels are trimmed and never empty.
    const Labels &customLabels() const { return _customLabels; }

    static PatientPrintHeaderConfig defaultLayout();

    static PatientPrintHeaderConfigListenable &listenable();
    // The stored text to a layout: the default layout for empty or unreadable text.
    static PatientPrintHeaderConfig decode(const QString &text);

    static PatientPrintHeaderConfig fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    PatientPrintHeaderConfig copyWith(std::optional<QList<PatientPrintHeaderRow>> rows = std::nullopt,
                                      std::optional<Labels> customLabels = std::nullopt) const;
    // The trimmed text becomes the field's label; a blank text removes it.
    PatientPrintHeaderConfig withCustomLabel(PatientPrintFieldId id, const QString &text) const;
    QString labelFor(PatientPrintFieldId id) const;

    QList<PatientPrintFieldId> placedFieldIds() const;
    QList<PatientPrintFieldId> unusedFields() const;
    QList<PatientPrintFieldId> dialogPrimaryExtras() const;

    bool operator==(const PatientPrintHeaderConfig &) const = default;

private:
    QList<PatientPrintHeaderRow> _rows;
    Labels _customLabels;
};

} // namespace orvanta
