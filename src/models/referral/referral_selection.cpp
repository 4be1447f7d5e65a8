#include "models/referral/referral_selection.h"

#include "models/json_reading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

namespace orvanta {

namespace {

QString trimmedOrEmpty(const std::optional<QString> &note)
{
    return note ? note->trimmed() : QString();
}

std::optional<QString> optTextForm(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return json::textForm(v);
}

QString firstLineTrimmed(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

QString ReferralSelection::displayLine() const
{
    if (isDoctor()) {
        const QStringList lines = formattedText.value_or(label).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (!line.trimmed().isEmpty())
                return line.trimmed();
        }
        return label;
    }
    const QString n = trimmedOrEmpty(note);
    QString out = QStringLiteral("Refer to ") + label;
    if (!n.isEmpty())
        out += QStringLiteral(" (") + n + QLatin1Char(')');
    return out;
}

QString ReferralSelection::printBlock() const
{
    if (isDoctor()) {
        const QString text = formattedText.value_or(label).trimmed();
        return text.isEmpty() ? label : text;
    }
    const QString n = trimmedOrEmpty(note);
    QString out = QStringLiteral("Refer to ") + label;
    if (!n.isEmpty())
        out += QStringLiteral(" — ") + n;
    return out;
}

ReferralSelection ReferralSelection::copyWith(std::optional<QString> newNote) const
{
    ReferralSelection copy = *this;
    copy.note = std::move(newNote);
    return copy;
}

QJsonObject ReferralSelection::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), kind);
    o.insert(QStringLiteral("label"), label);
    if (const QString n = trimmedOrEmpty(note); !n.isEmpty())
        o.insert(QStringLiteral("note"), n);
    if (doctorId && !doctorId->isEmpty())
        o.insert(QStringLiteral("doctorId"), *doctorId);
    if (const QString t = trimmedOrEmpty(formattedText); !t.isEmpty())
        o.insert(QStringLiteral("formattedText"), t);
    return o;
}

ReferralSelection ReferralSelection::fromJson(const QJsonObject &json)
{
    return ReferralSelection(optTextForm(json, "kind").value_or(QStringLiteral("specialty")),
                             optTextForm(json, "label").value_or(QStringLiteral("")), optTextForm(json, "note"),
                             optTextForm(json, "doctorId"), optTextForm(json, "formattedText"));
}

QString ReferralSelection::formatReferralText(const QList<ReferralSelection> &selections)
{
    QStringList blocks;
    for (const ReferralSelection &s : selections) {
        const QString block = s.printBlock().trimmed();
        if (!block.isEmpty())
            blocks.append(block);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

QString ReferralSelection::encodeList(const QList<ReferralSelection> &selections)
{
    QJsonArray list;
    for (const ReferralSelection &s : selections)
        list.append(s.toJson());
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QList<ReferralSelection> ReferralSelection::decodeList(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isArray())
        return {};
    QList<ReferralSelection> out;
    for (const QJsonValue &e : doc.array()) {
        if (!e.isObject())
            continue;
        ReferralSelection s = fromJson(e.toObject());
        if (!s.label.trimmed().isEmpty())
            out.append(std::move(s));
    }
    return out;
}

QList<ReferralSelection> ReferralSelection::fromLegacyReferralText(const std::optional<QString> &text)
{
    const QString whole = text.value_or(QString()).trimmed();
    if (whole.isEmpty())
        return {};
    // Only consecutive line feeds separate paragraphs: a line of blanks between two
    // paragraphs keeps them together.
    static const QRegularExpression paragraphBreak(QStringLiteral("\n{2,}"));
    QStringList blocks;
    for (const QString &block : whole.split(paragraphBreak)) {
        if (!block.trimmed().isEmpty())
            blocks.append(block.trimmed());
    }
    const auto doctor = [](const QString &block) {
        return ReferralSelection(QStringLiteral("doctor"), firstLineTrimmed(block), std::nullopt, std::nullopt, block);
    };
    if (blocks.size() > 1) {
        QList<ReferralSelection> out;
        for (const QString &block : std::as_const(blocks))
            out.append(doctor(block));
        return out;
    }
    return {doctor(whole)};
}

} // namespace orvanta
