#pragma once
// The AI tools' specialty categories, in their fixed order, as far as other screens name them:
// each one's id and display name. The tools dialog owns the full catalogue.

#include <QList>
#include <QString>

namespace orvanta {

struct AiToolSpecialty
{
    QString id;
    QString name;
};

class AiToolsCatalogue
{
public:
    virtual ~AiToolsCatalogue() = default;
    virtual QList<AiToolSpecialty> specialties() const = 0;
};

} // namespace orvanta
