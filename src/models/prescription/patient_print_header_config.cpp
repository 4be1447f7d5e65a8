#include "models/prescription/patient_print_header_config.h"

#include "models/json_reading.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvanta {

namespace {

struct FieldRow
{
    const char *wire;
    const char *label;
};

constexpr FieldRow kFields[kPatientPrintFieldIdCount] = {
    {"name", "Name"},         {"age", "Age"},         {"phone", "Phone"},
    {"date", "Date"},         {"patientId", "P.ID"},  {"gender", "Gender"},
    {"email", "Email"},       {"address", "Address"}, {"occupation", "Occupation"},
    {"referredBy", "Referred By"},
};

} // namespace

const QList<PatientPrintFieldId> &allPatientPrintFieldIds()
{
    static const QList<PatientPrintFieldId> ids = [] {
        QList<PatientPrintFieldId> out;
        for (int i = 0; i < kPatientPrintFieldIdCount; ++i)
            out.append(static_cast<PatientPrintFieldId>(i));
        return out;
    }();
    return ids;
}

QString wireId(PatientPrintFieldId id) { return QLatin1String(kFields[static_cast<int>(id)].wire); }
QString label(PatientPrintFieldId id) { return QLatin1String(kFields[static_cast<int>(id)].label); }
QString toString(PatientPrintFieldId id) { return QStringLiteral("PatientPrintFieldId.") + wireId(id); }

std::optional<PatientPrintFieldId> tryParsePatientPrintFieldId(const QString &text)
{
    for (const PatientPrintFieldId id : allPatientPrintFieldIds()) {
        if (wireId(id) == text)
            return id;
    }
    return std::nullopt;
}

// ---- placement and row

PatientPrintFieldPlacement PatientPrintFieldPlacement::fromJson(const QJsonObject &o)
{
    const QJsonValue rawId = o.value(QLatin1String("id"));
    const QString idText = rawId.isUndefined() ? QString() : json::textForm(rawId);
    const PatientPrintFieldId id = tryParsePatientPrintFieldId(idText).value_or(PatientPrintFieldId::name);
    return PatientPrintFieldPlacement(id, json::number(o, "widthPercent", 25, "PatientPrintFieldPlacement"));
}

QJsonObject PatientPrintFieldPlacement::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), wireId(_id)}, {QStringLiteral("widthPercent"), _widthPercent}};
}

PatientPrintHeaderRow PatientPrintHeaderRow::fromJson(const QJsonObject &o)
{
    QList<PatientPrintFieldPlacement> fields;
    const QJsonValue list = o.value(QLatin1String("fields"));
    if (list.isArray()) {
        for (const QJsonValue &element : list.toArray()) {
            if (element.isObject())
                fields.append(PatientPrintFieldPlacement::fromJson(element.toObject()));
        }
    }
    return PatientPrintHeaderRow(std::move(fields));
}

QJsonObject PatientPrintHeaderRow::toJson() const
{
    QJsonArray fields;
    for (const auto &f : _fields)
        fields.append(f.toJson());
    return QJsonObject{{QStringLiteral("fields"), fields}};
}

// ---- listenable

PatientPrintHeaderConfigListenable::PatientPrintHeaderConfigListenable()
    : _value(std::make_unique<PatientPrintHeaderConfig>())
{
}

PatientPrintHeaderConfigListenable::~PatientPrintHeaderConfigListenable() = default;

const PatientPrintHeaderConfig &PatientPrintHeaderConfigListenable::value() const
{
    return *_value;
}

void PatientPrintHeaderConfigListenable::publish(const PatientPrintHeaderConfig &config)
{
    if (*_value == config)
        return;
    *_value = config;
    Q_EMIT changed();
}

// ---- config

PatientPrintHeaderConfig::PatientPrintHeaderConfig()
    : _rows{PatientPrintHeaderRow({PatientPrintFieldPlacement(PatientPrintFieldId::name, 30),
                                   PatientPrintFieldPlacement(PatientPrintFieldId::age, 20),
                                   PatientPrintFieldPlacement(PatientPrintFieldId::date, 25),
                                   PatientPrintFieldPlacement(PatientPrintFieldId::patientId, 25)}),
            PatientPrintHeaderRow({PatientPrintFieldPlacement(PatientPrintFieldId::address, 50),
                                   PatientPrintFieldPlacement(PatientPrintFieldId::phone, 50)})}
{
}

PatientPrintHeaderConfig::PatientPrintHeaderConfig(QList<PatientPrintHeaderRow> rows, Labels customLabels)
    : _rows(std::move(rows)), _customLabels(std::move(customLabels))
{
}

PatientPrintHeaderConfig PatientPrintHeaderConfig::defaultLayout()
{
    return PatientPrintHeaderConfig();
}

PatientPrintHeaderConfigListenable &PatientPrintHeaderConfig::listenable()
{
    static PatientPrintHeaderConfigListenable holder;
    return holder;
}

PatientPrintHeaderConfig PatientPrintHeaderConfig::decode(const QString &text)
{
    if (text.isEmpty())
        return defaultLayout();
    try {
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (!doc.isObject())
            return defaultLayout();
        return fromJson(doc.object());
    } catch (const std::exception &e) {
        qDebug().noquote() << "PatientPrintHeaderConfig.load: unreadable layout, using the default:" << e.what();
        return defaultLayout();
    }
}

PatientPrintHeaderConfig PatientPrintHeaderConfig::fromJson(const QJsonObject &o)
{
    QList<PatientPrintHeaderRow> rows;
    const QJsonValue list = o.value(QLatin1String("rows"));
    if (list.isArray()) {
        for (const QJsonValue &element : list.toArray()) {
            if (element.isObject())
                rows.append(PatientPrintHeaderRow::fromJson(element.toObject()));
        }
    }
    if (rows.isEmpty())
        return defaultLayout();

    Labels labels;
    const QJsonValue map = o.value(QLatin1String("customLabels"));
    if (map.isObject()) {
        const QJsonObject obj = map.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const QString value = it.value().isNull() ? QString() : json::textForm(it.value()).trimmed();
            if (!it.key().isEmpty() && !value.isEmpty())
                labels.insert(it.key(), value);
        }
    }
    return {std::move(rows), std::move(labels)};
}

QJsonObject PatientPrintHeaderConfig::toJson() const
{
    QJsonArray rows;
    for (const auto &row : _rows)
        rows.append(row.toJson());
    QJsonObject o{{QStringLiteral("rows"), rows}};
    if (!_customLabels.isEmpty()) {
        QJsonObject labels;
        for (auto it = _customLabels.begin(); it != _customLabels.end(); ++it)
            labels.insert(it.key(), it.value());
        o.insert(QStringLiteral("customLabels"), labels);
    }
    return o;
}

PatientPrintHeaderConfig PatientPrintHeaderConfig::copyWith(std::optional<QList<PatientPrintHeaderRow>> rows,
                                                            std::optional<Labels> customLabels) const
{
    return {rows.value_or(_rows), customLabels.value_or(_customLabels)};
}

PatientPrintHeaderConfig PatientPrintHeaderConfig::withCustomLabel(PatientPrintFieldId id, const QString &text) const
{
    Labels labels = _customLabels;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        labels.remove(wireId(id));
    else
        labels.insert(wireId(id), trimmed);
    return {_rows, std::move(labels)};
}

QString PatientPrintHeaderConfig::labelFor(PatientPrintFieldId id) const
{
    const QString custom = _customLabels.value(wireId(id)).trimmed();
    return custom.isEmpty() ? label(id) : custom;
}

QList<PatientPrintFieldId> PatientPrintHeaderConfig::placedFieldIds() const
{
    QList<PatientPrintFieldId> out;
    for (const auto &row : _rows) {
        for (const auto &field : row.fields()) {
            if (!out.contains(field.id()))
                out.append(field.id());
        }
    }
    return out;
}

QList<PatientPrintFieldId> PatientPrintHeaderConfig::unusedFields() const
{
    const QList<PatientPrintFieldId> placed = placedFieldIds();
    QList<PatientPrintFieldId> out;
    for (const PatientPrintFieldId id : allPatientPrintFieldIds()) {
        if (!placed.contains(id))
            out.append(id);
    }
    return out;
}

QList<PatientPrintFieldId> PatientPrintHeaderConfig::dialogPrimaryExtras() const
{
    using F = PatientPrintFieldId;
    QList<PatientPrintFieldId> out;
    for (const PatientPrintFieldId id : placedFieldIds()) {
        if (id == F::address || id == F::email || id == F::occupation || id == F::referredBy || id == F::gender)
            out.append(id);
    }
    return out;
}

} // namespace orvanta
