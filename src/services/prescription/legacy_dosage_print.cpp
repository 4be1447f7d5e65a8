#include "services/prescription/legacy_dosage_print.h"

#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_column.h"
#include "services/pdf/pdf_row.h"
#include "services/pdf/pdf_shape.h"
#include "services/pdf/pdf_text_factory.h"
#include "services/pdf/pdf_wrap.h"

#include <QDebug>

#include <exception>

namespace orvanta {

namespace {

const QString kOngoing = QStringLiteral("চলবে");

// Field i, empty when missing or the "~" placeholder.
QString field(const QStringList &fields, int i)
{
    const QString v = fields.value(i);
    return v == QLatin1String("~") ? QString() : v;
}

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *p : parts)
        if (text.contains(QLatin1String(p)))
            return true;
    return false;
}

bool isTopical(const QString &t) { return containsAny(t, {"oint", "cream", "gel", "lotion", "shampoo"}); }
bool isInfusion(const QString &t) { return containsAny(t, {"iv", "infusion"}); }
bool isInjection(const QString &t) { return containsAny(t, {"inj", "iv", "infusion"}); }
bool isInhaler(const QString &t) { return containsAny(t, {"inhaler", "rotacap", "nebul", "puff"}); }
bool isDrops(const QString &t) { return containsAny(t, {"nasal", "eye", "ear", "drop"}); }
bool isInsulin(const QString &t) { return containsAny(t, {"insulin", "pen"}); }
bool isSuppositoryWhole(const QString &t)
{
    return t.contains(QLatin1String("supp")) || (t.contains(QLatin1String("vag")) && t.contains(QLatin1String("tab")))
        || t.contains(QLatin1String("rectal"));
}
bool isSuppositoryRow(const QString &t) { return containsAny(t, {"supp", "pessary", "vaginal"}); }

bool isInhalerDevice(const QString &interval)
{
    static const QStringList devices
        = {QStringLiteral("MDI"),     QStringLiteral("DPI"),       QStringLiteral("Nebulizer"),
           QStringLiteral("Rotacap"), QStringLiteral("Accuhaler"), QStringLiteral("Turbuhaler")};
    return devices.contains(interval);
}

QString withoutLeadingZero(QString d)
{
    if (d.startsWith(QLatin1String("0 ")))
        d.remove(0, 2);
    return d;
}

QString banglaToAscii(QString text)
{
    for (QChar &c : text)
        if (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF)
            c = QChar(u'0' + (c.unicode() - 0x09E6));
    return text;
}

// d, ", interval", " এভাবে", and the open or "till" end, as a duration phrase.
QString durationPhrase(const QString &d, const QStringList &fields, bool openWithContinues)
{
    QString interval = field(fields, 3);
    if (isInhalerDevice(interval))
        interval.clear();
    const QString tillNumber = field(fields, 4);
    const QString tillUnit = field(fields, 5);
    const bool evabe = fields.value(10) == QLatin1String("1");
    const bool open = tillUnit == kOngoing || (openWithContinues && tillUnit == QLatin1String("Continues"));
    QString out = d;
    if (!interval.isEmpty()) {
        out += QStringLiteral(", ") + interval;
        if (evabe)
            out += QStringLiteral(" এভাবে");
    } else if (evabe) {
        out += QStringLiteral(", এভাবে");
    }
    if (open)
        out += QStringLiteral(" চলবে");
    else if (!tillNumber.isEmpty() && !tillUnit.isEmpty())
        out += QLatin1Char(' ') + tillNumber + QLatin1Char(' ') + tillUnit + QStringLiteral(" পর্যন্ত");
    return out;
}

} // namespace

PdfElementPtr LegacyDosagePrint::text(const QString &text, qreal fontSize) const { return _text.text(text, fontSize); }

int LegacyDosagePrint::parseFractionToCode(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return 0;
    bool ok = false;
    int numerator = parts.at(0).trimmed().toInt(&ok);
    if (!ok)
        numerator = 0;
    int denominator = parts.at(1).trimmed().toInt(&ok);
    if (!ok)
        denominator = 1;
    if (numerator == 1 && denominator == 4)
        return -1;
    if (numerator == 1 && denominator == 2)
        return -2;
    if (numerator == 3 && denominator == 4)
        return -3;
    return 0;
}

PdfElementPtr LegacyDosagePrint::fraction(const QString &numerator, const QString &denominator, qreal fontSize) const
{
    const qreal small = fontSize * 0.8;
    auto column = std::make_shared<PdfColumn>(QList<PdfElementPtr>{text(numerator, small),
                                                                   PdfShape::bar(fontSize * 0.8, 0.5, Qt::black),
                                                                   text(denominator, small)},
                                              PdfColumn::Cross::center);
    return PdfBox::padded(column, QMarginsF(1, 0, 1, 0));
}

PdfElementPtr LegacyDosagePrint::scheduleValue(int code, qreal fontSize) const
{
    const QString shown = BaseSchedule::scheduleValueToDisplay(code);
    const qsizetype slash = shown.lastIndexOf(QLatin1Char('/'));
    if (slash < 1)
        return text(shown, fontSize);
    // "৪ ১/২" and "১ ১/২": the whole part, then the fraction stacked.
    const PdfElementPtr stacked = fraction(shown.mid(slash - 1, 1), shown.mid(slash + 1), fontSize);
    const QString whole = shown.left(slash - 1).trimmed();
    if (whole.isEmpty())
        return stacked;
    return std::make_shared<PdfRow>(QList<PdfRow::Item>{{text(whole, fontSize)}, {stacked}}, PdfRow::Cross::center);
}

PdfElementPtr LegacyDosagePrint::scheduleRow(const QString &pattern, const QString &unit, qreal fontSize,
                                             const QString &route) const
{
    QList<PdfRow::Item> values;
    const QStringList parts = pattern.split(QLatin1Char('+'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            values.append({text(QStringLiteral("+"), fontSize)});
        const QString v = banglaToAscii(parts.at(i).trimmed());
        int code = 0;
        if (v.contains(QLatin1Char('/'))) {
            code = parseFractionToCode(v);
        } else {
            bool ok = false;
            code = v.toInt(&ok);
            if (!ok)
                code = 0;
        }
        values.append({scheduleValue(code, fontSize)});
    }
    const auto row = std::make_shared<PdfRow>(values, PdfRow::Cross::center);
    if (route.size() >= 26) {
        // A long route goes under the pattern, smaller.
        const auto line = std::make_shared<PdfRow>(
            QList<PdfRow::Item>{{row}, {PdfBox::spacer(4, 0)}, {text(unit, fontSize)}}, PdfRow::Cross::center);
        return std::make_shared<PdfColumn>(QList<PdfElementPtr>{
            line,
            PdfBox::padded(text(QLatin1Char('(') + route + QLatin1Char(')'), fontSize - 2), QMarginsF(2, 1, 0, 0))});
    }
    QList<PdfElementPtr> run{row};
    if (!route.isEmpty()) {
        run.append(text(QLatin1Char('(') + route + QLatin1Char(')'), fontSize - 1));
        run.append(PdfBox::spacer(3, 0));
    }
    run.append(text(unit, fontSize));
    return std::make_shared<PdfWrap>(run, 4, 2);
}

PdfElementPtr LegacyDosagePrint::dosageDisplay(const QString &dosage, const QString &unit, const QString &route,
                                               qreal fontSize) const
{
    if (dosage.isEmpty())
        return PdfBox::spacer(0, 0);
    try {
        QString pattern = dosage;
        QString u = unit;
        if (dosage.contains(QLatin1Char('|'))) {
            const QStringList fields = dosage.split(QLatin1Char('|'));
            pattern = fields.value(0);
            if (!fields.value(1).trimmed().isEmpty())
                u = fields.value(1).trimmed();
        }
        return scheduleRow(pattern, u, fontSize, route);
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Error in _buildDosageDisplayWidget: " + QString::fromUtf8(e.what())
                + ", dosage: " + dosage;
    }
    return text(dosage.section(QLatin1Char('|'), 0, 0), fontSize);
}

PdfElementPtr LegacyDosagePrint::wholeDosage(const Medicine &m, qreal fontSize) const
{
    const QString &dosage = m.dosage;
    const QStringList f = dosage.split(QLatin1Char('|'));
    const QString type = m.type.toLower();
    const QString unit = f.value(1).isEmpty() ? QStringLiteral("টি") : f.value(1);
    const QString dosageText = field(f, 13);
    const QString quantity = field(f, 14);
    const QString route = field(f, 12);
    const QString interval = isInhaler(type) ? field(f, 3) : QString();

    if (isTopical(type) && !dosageText.isEmpty()) {
        QList<PdfElementPtr> run{text(dosageText, fontSize)};
        if (!route.isEmpty())
            run.append(text(QStringLiteral(", ") + route, fontSize));
        if (!field(f, 1).isEmpty())
            run.append(text(QStringLiteral(", ") + f.value(1), fontSize));
        return std::make_shared<PdfWrap>(run);
    }
    if (isSuppositoryWhole(type)) {
        QList<PdfElementPtr> run{dosageDisplay(dosage, unit, QString(), fontSize)};
        QStringList extra;
        const QString f3 = field(f, 3);
        if (!f3.isEmpty() && f3 != QLatin1String("পর পর"))
            extra.append(f3);
        if (!dosageText.isEmpty())
            extra.append(dosageText);
        if (!extra.isEmpty())
            run.append(text(QStringLiteral(", ") + extra.join(QStringLiteral(", ")), fontSize));
        return std::make_shared<PdfWrap>(run);
    }
    if ((!isInjection(type) && !isInhaler(type)) || dosageText.isEmpty())
        return dosageDisplay(dosage, unit, route, fontSize);

    QList<PdfElementPtr> run{text(dosageText, fontSize)};
    if (!quantity.isEmpty())
        run.append(text(QStringLiteral(", ") + quantity + QLatin1Char(' ') + unit, fontSize));
    if (!interval.isEmpty())
        run.append(text(QStringLiteral(", ") + interval, fontSize));
    if (!route.isEmpty())
        run.append(text(QStringLiteral(", ") + route, fontSize - 1));
    if (isInfusion(type)) {
        const QString dilution = field(f, 15);
        const QString rate = field(f, 16);
        if (!dilution.isEmpty())
            run.append(std::make_shared<PdfRow>(QList<PdfRow::Item>{
                {text(QStringLiteral("\nDilution: "), fontSize - 1)}, {text(dilution, fontSize - 1)}}));
        if (!rate.isEmpty())
            run.append(std::make_shared<PdfRow>(
                QList<PdfRow::Item>{{text(QStringLiteral("\nRate: "), fontSize - 1)}, {text(rate, fontSize - 1)}}));
    }
    return std::make_shared<PdfWrap>(run);
}

PdfElementPtr LegacyDosagePrint::rowByCategory(const QStringList &f, const QString &type, int k, qreal fontSize) const
{
    const qreal small = fontSize - 1;
    QStringList parts;
    const auto optional = [&parts, &f](int i, const QString &prefix) {
        if (!field(f, i).isEmpty())
            parts.append(prefix + field(f, i));
    };
    const auto orDefault = [&f](int i, const char *fallback) {
        return field(f, i).isEmpty() ? QString::fromUtf8(fallback) : field(f, i);
    };
    if (isTopical(type)) {
        optional(13, QString());
        optional(12, QStringLiteral(", "));
        optional(1, QStringLiteral(", "));
    } else if (isInfusion(type)) {
        optional(13, QString());
        parts.append(QStringLiteral(", ") + orDefault(14, "১") + QLatin1Char(' ') + orDefault(1, "মিলি"));
        optional(12, QStringLiteral(", "));
        optional(15, QStringLiteral(", "));
        optional(16, QStringLiteral(", "));
    } else if (isInjection(type)) {
        optional(13, QString());
        parts.append(QStringLiteral(", ") + orDefault(14, "১") + QLatin1Char(' ') + orDefault(1, "আম্পুল"));
        optional(12, QStringLiteral(", "));
    } else if (isInhaler(type)) {
        optional(13, QString());
        if (!field(f, 14).isEmpty())
            parts.append(QStringLiteral(", ") + field(f, 14) + QLatin1Char(' ') + orDefault(1, "পাফ"));
        optional(3, QStringLiteral(", "));
        optional(12, QStringLiteral(", "));
    } else if (isDrops(type)) {
        optional(13, QString());
        parts.append(QStringLiteral(", ") + orDefault(14, "২") + QLatin1Char(' ') + orDefault(1, "ফোঁটা"));
        optional(12, QStringLiteral(", "));
    } else if (isSuppositoryRow(type)) {
        optional(13, QString());
        parts.append(QStringLiteral(", ") + orDefault(1, "টি"));
        optional(12, QStringLiteral(", "));
    } else if (isInsulin(type)) {
        return text(f.value(0) + QLatin1Char(' ') + orDefault(1, "Unit") + QLatin1Char(' ') + orDefault(12, "SC"),
                    fontSize);
    } else {
        const QString unit = f.value(1).isEmpty() ? QStringLiteral("টি") : f.value(1);
        return dosageDisplay(f.join(QLatin1Char('|')), unit, QString(), fontSize);
    }
    QList<PdfElementPtr> run;
    for (const QString &p : parts)
        run.append(text(p, small));
    Q_UNUSED(k);
    return std::make_shared<PdfWrap>(run);
}

PdfElementPtr LegacyDosagePrint::rowDosage(const Medicine &m, int k, qreal fontSize) const
{
    const QStringList segments = m.dosage.split(QStringLiteral("||"));
    if (k < 0 || k >= segments.size())
        return nullptr;
    const QStringList f = segments.at(k).split(QLatin1Char('|'));
    const PdfElementPtr element = rowByCategory(f, m.type.toLower(), k, fontSize);
    // "তারপর" before a later row unless the row says not to ("0"); missing counts as yes.
    const QString tarapor = f.value(9);
    if (k >= 1 && (tarapor.isEmpty() || tarapor == QLatin1String("1")))
        return std::make_shared<PdfWrap>(QList<PdfElementPtr>{text(QStringLiteral("তারপর "), fontSize - 1), element});
    return element;
}

QString LegacyDosagePrint::normalizeDuration(const QString &duration)
{
    return duration.contains(kOngoing) ? kOngoing : duration;
}

QString LegacyDosagePrint::fullDuration(const QString &dosage, const QString &duration)
{
    const QString base = normalizeDuration(duration);
    try {
        const QStringList f = dosage.split(QLatin1Char('|'));
        if (dosage.isEmpty() || f.size() < 3)
            return base;
        QString d = f.at(2).isEmpty() ? base : f.at(2);
        d = d.contains(kOngoing) ? kOngoing : withoutLeadingZero(d);
        return durationPhrase(d, f, true);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error in _getFullDuration: " + QString::fromUtf8(e.what());
    }
    return base;
}

QString LegacyDosagePrint::durationForIndex(const QString &dosage, const QString &duration, int k)
{
    const QString base = normalizeDuration(duration);
    try {
        const QStringList segments = dosage.split(QStringLiteral("||"));
        if (dosage.isEmpty() || k < 0 || k >= segments.size())
            return base;
        const QStringList f = segments.at(k).split(QLatin1Char('|'));
        if (f.size() < 3)
            return base;
        QString d = field(f, 2).isEmpty() ? base : f.at(2);
        if (d.contains(kOngoing))
            return kOngoing;
        return durationPhrase(withoutLeadingZero(d), f, false);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error in _getDurationForIndex: " + QString::fromUtf8(e.what());
    }
    return base;
}

} // namespace orvanta
