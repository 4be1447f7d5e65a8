#pragma once
// The key under which a generic's default dose is found: the normalised generic name (salt,
// quality and release words after the first word dropped), "|", and the schedule type of the
// dosage form. "Metformin Hydrochloride SR" + "Tab." -> "metformin|tablet".

#include <QString>

namespace orvanta {

class GenericKeyResolver
{
public:
    GenericKeyResolver() = delete;

    static QString normalize(const QString &genericName);
    static QString keyFor(const QString &genericName, const QString &form);
};

} // namespace orvanta
