#pragma once
// One ready-made case of the specialty AI tools, read from the demo scenario data files and
// held in memory only: form inputs by field key and comorbidity switches.

#include "models/json_reading.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class DemoScenario
{
public:
    using Inputs = QMap<QString, QString>;
    using Comorbidities = QMap<QString, bool>;

    QString id{""};
    QString label{""};
    QString description{""};
    QStringList tags{};
    QString severity{"moderate"};
    QString ageBand{"adult"};
    Inputs inputs{};
    Comorbidities comorbidities{};

    // Texts must be texts or null, "tags" a list of texts, "inputs" and "comorbidities" maps;
    // anything else throws FormatError. Input values are taken in their text form (null as
    // ""); a comorbidity is on only for the JSON value true.
    static DemoScenario fromJson(const QJsonObject &json);

    // The same case with other inputs and, when given, other comorbidities.
    DemoScenario copyWith(const Inputs &inputs,
                          const std::optional<Comorbidities> &comorbidities = std::nullopt) const;

    bool operator==(const DemoScenario &) const = default;
};

} // namespace orvanta
