#include "models/interaction/ddi_severity.h"

namespace orvanta {

QString toName(DdiSeverity severity)
{
    switch (severity) {
    case DdiSeverity::contraindicated: return QStringLiteral("contraindicated");
    case DdiSeverity::major: return QStringLiteral("major");
    case DdiSeverity::moderate: return QStringLiteral("moderate");
    case DdiSeverity::minor: return QStringLiteral("minor");
    case DdiSeverity::unknown: break;
    }
    return QStringLiteral("unknown");
}

QString toString(DdiSeverity severity) { return QStringLiteral("DdiSeverity.") + toName(severity); }

DdiSeverity parseDdiSeverity(const std::optional<QString> &text)
{
    const QString s = text.value_or(QString()).trimmed().toLower();
    if (s == u"contraindicated" || s == u"contra" || s == u"x")
        return DdiSeverity::contraindicated;
    if (s == u"major" || s == u"severe")
        return DdiSeverity::major;
    if (s == u"moderate" || s == u"mod")
        return DdiSeverity::moderate;
    if (s == u"minor" || s == u"mild")
        return DdiSeverity::minor;
    return DdiSeverity::unknown;
}

DdiSeverity ddiSeverityFromByte(int byte)
{
    switch (byte) {
    case 1: return DdiSeverity::major;
    case 2: return DdiSeverity::moderate;
    case 3: return DdiSeverity::minor;
    case 4: return DdiSeverity::unknown;
    default: return DdiSeverity::contraindicated;
    }
}

std::shared_ptr<StoredDdiSeverity> DdiSeverityAdapter::read(hoardex::BinaryReader &reader) const
{
    return std::make_shared<StoredDdiSeverity>(ddiSeverityFromByte(reader.readByte()));
}

void DdiSeverityAdapter::write(hoardex::BinaryWriter &writer, const StoredDdiSeverity &value) const
{
    writer.writeByte(int(value.value));
}

} // namespace orvanta
