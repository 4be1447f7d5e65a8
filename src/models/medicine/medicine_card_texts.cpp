#include "models/medicine/medicine_card_texts.h"

#include "models/medicine/dose_code.h"
#include "models/medicine/medicine_form_helpers.h"
#include "utils/bangla_number.h"

#include <QRegularExpression>

namespace orvanta::medicine_card_texts {

namespace {

// A field counts when the row has it, it is not empty and it is not the "~" placeholder.
bool present(const QStringList &f, int i) { return i < f.size() && !f.at(i).isEmpty() && f.at(i) != QLatin1String("~"); }
QString trimmed(const QStringList &f, int i) { return present(f, i) ? f.at(i).trimmed() : QString(); }
QString stored(const QStringList &f, int i) { return present(f, i) ? f.at(i) : QString(); }

QString joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.isEmpty())
            kept.append(p);
    return kept.join(QStringLiteral(", "));
}

QString amount(const QStringList &f, const QString &defaultQuantity, const QString &defaultUnit)
{
    const QString q = present(f, 14) ? f.at(14) : defaultQuantity;
    const QString u = present(f, 1) ? f.at(1).trimmed() : defaultUnit;
    return QString(q + QLatin1Char(' ') + u).trimmed();
}

QList<int> counts(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(QLatin1Char('+'))) {
        const QString v = part.trimmed();
        if (!v.isEmpty() && !v.contains(QLatin1Char('>')))
            out.append(countCode(v));
    }
    return out;
}

DoseRow rowOf(FormClass cls, const QStringList &f, bool severalRows)
{
    const QString d = trimmed(f, 13), r = trimmed(f, 12), u = trimmed(f, 1);
    DoseRow row;
    switch (cls) {
    case FormClass::topical:
        row.text = joined({d, r, u});
        break;
    case FormClass::infusion: {
        const QString qu = amount(f, QStringLiteral("১"), QStringLiteral("Bag"));
        const QString l = trimmed(f, 15), rate = trimmed(f, 16);
        row.text = severalRows ? joined({d, qu, r, l, rate})
                               : joined({d, qu, r.isEmpty() ? QString() : QLatin1Char('(') + r + QLatin1Char(')'),
                                         l.isEmpty() ? QString() : QStringLiteral("Dilution: ") + l,
                                         rate.isEmpty() ? QString() : QStringLiteral("Rate: ") + rate});
        break;
    }
    case FormClass::injection: {
        const QString qu = amount(f, QStringLiteral("১"), QStringLiteral("আম্পুল"));
        row.text = severalRows ? joined({d, qu, r}) : joined({d, qu});
        break;
    }
    case FormClass::inhaled:
        row.text = joined({d, present(f, 14) ? amount(f, {}, QStringLiteral("পাফ")) : QString(), trimmed(f, 3), r});
        break;
    case FormClass::drops:
        row.text = joined({d, r, present(f, 14) && present(f, 1) ? amount(f, {}, {}) : QString()});
        break;
    case FormClass::suppository:
        row.text = joined({d, present(f, 1) ? u : QStringLiteral("টি"), r});
        break;
    case FormClass::insulin: {
        QString text = stored(f, 0) + QLatin1Char(' ') + (present(f, 1) ? u : QStringLiteral("Unit"));
        if (!present(f, 12))
            text += QStringLiteral(" SC");
        else if (!r.isEmpty())
            text += QLatin1Char(' ') + r;
        row.text = text;
        break;
    }
    case FormClass::counted:
        row.counted = true;
        row.codes = counts(stored(f, 0));
        row.unit = present(f, 1) ? u : QStringLiteral("টি");
        break;
    }
    return row;
}

} // namespace

FormClass classify(const QString &form)
{
    const QString category = MedicineFormHelpers::getFormCategory(form);
    if (category == QLatin1String("injection")) {
        if (MedicineFormHelpers::isInsulinForm(form))
            return FormClass::insulin;
        if (MedicineFormHelpers::isIVInfusionForm(form))
            return FormClass::infusion;
        return FormClass::injection;
    }
    if (category == QLatin1String("topical"))
        return FormClass::topical;
    if (category == QLatin1String("nasal"))
        return FormClass::drops;
    if (category == QLatin1String("inhaler"))
        return FormClass::inhaled;
    if (category == QLatin1String("suppository"))
        return FormClass::suppository;
    return FormClass::counted;
}

bool isTopicalForm(const QString &form)
{
    const QString lower = form.toLower();
    for (const char *k : {"oint", "cream", "gel", "lotion"})
        if (lower.contains(QLatin1String(k)))
            return true;
    return false;
}

int parseFractionToCode(const QString &text)
{
    if (!text.contains(QLatin1Char('/')))
        return 0;
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return 0;
    const int num = BanglaNumber::readInt(parts.at(0)).value_or(0);
    const int den = BanglaNumber::readInt(parts.at(1)).value_or(1);
    if (num == 1 && den == 4)
        return -1;
    if (num == 1 && den == 2)
        return -2;
    if (num == 3 && den == 4)
        return -3;
    return 0;
}

int countCode(const QString &value)
{
    const QString v = BanglaNumber::toAsciiDigits(value.trimmed());
    if (v.contains(QLatin1Char('/')))
        return parseFractionToCode(v);
    return BanglaNumber::readInt(v).value_or(0);
}

QList<DoseRow> doseRows(const QString &form, const QString &dosage)
{
    QList<DoseRow> out;
    if (dosage.trimmed().isEmpty())
        return out;
    const FormClass cls = classify(form);
    if (dosage.contains(QStringLiteral("||"))) {
        const QStringList rows = dosage.split(QStringLiteral("||"));
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList f = rows.at(i).split(QLatin1Char('|'));
            DoseRow row = rowOf(cls, f, true);
            if (row.counted && row.codes.isEmpty())
                continue;
            // The then-flag: on when field 9 is missing or empty ("~"), else only for "1".
            row.then = i > 0 && (!present(f, 9) || f.at(9) == QLatin1String("1"));
            out.append(row);
        }
        return out;
    }
    if (dosage.contains(QLatin1Char('|'))) {
        DoseRow row = rowOf(cls, dosage.split(QLatin1Char('|')), false);
        if (!(row.counted && row.codes.isEmpty()))
            out.append(row);
        return out;
    }
    DoseRow row;
    row.counted = true;
    row.codes = counts(dosage);
    row.unit = QStringLiteral("টি");
    if (!row.codes.isEmpty())
        out.append(row);
    return out;
}

QString rowText(const DoseRow &row)
{
    QString body = row.text;
    if (row.counted) {
        QStringList faces;
        for (int code : row.codes)
            faces.append(DoseCode::label(code, true));
        body = faces.join(QStringLiteral(" + ")) + QLatin1Char(' ') + row.unit;
    }
    return (row.then ? QStringLiteral("তারপর ") : QString()) + body;
}

Duration parseDuration(const QString &text)
{
    if (text.isEmpty())
        return {QString(), QStringLiteral("Days")};
    const QString t = text.trimmed();
    for (const char16_t *c : {u"চলবে", u"Continues", u"0 চলবে", u"0 Continues"})
        if (t == QString::fromUtf16(c))
            return {QStringLiteral("চলবে"), QStringLiteral("চলবে")};
    static const QRegularExpression re(QStringLiteral("(\\S+)\\s*(.+)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {QString(), QStringLiteral("Days")};
    const QString number = m.captured(1);
    QString unit = m.captured(2).trimmed();
    if (number == QLatin1String("0") || number == QStringLiteral("০"))
        return {QString(), unit};
    const QString bare = unit.toLower().remove(QLatin1Char('s'));
    for (const char *word : {"hour", "day", "week", "month", "year"})
        if (bare == QLatin1String(word)) {
            unit = unit.left(1).toUpper() + unit.mid(1).toLower();
            if (!unit.endsWith(QLatin1Char('s')))
                unit += QLatin1Char('s');
            break;
        }
    return {number, unit};
}

QString rowPhrase(const QStringList &f)
{
    QString phrase = f.value(2);
    while (!phrase.isEmpty() && phrase.front().isSpace())
        phrase.remove(0, 1);
    if (phrase.contains(QStringLiteral("চলবে")))
        phrase = QStringLiteral("চলবে");
    else if (phrase.startsWith(QStringLiteral("0 ")))
        phrase = phrase.mid(2);
    if (f.size() < 6)
        return phrase;
    auto field = [&f](int i) { return f.value(i) == QLatin1String("~") ? QString() : f.value(i); };
    const QString interval = field(3), till = field(4), tillUnit = field(5);
    const bool likeThis = f.size() >= 11 && f.at(10) == QLatin1String("1");
    const bool continuing = tillUnit == QStringLiteral("চলবে") || tillUnit == QLatin1String("Continues");
    if (!interval.isEmpty() && (!till.isEmpty() || continuing)) {
        phrase += QStringLiteral(", পর পর");
        if (likeThis)
            phrase += QStringLiteral(" এভাবে");
        phrase += continuing ? QStringLiteral(" চলবে") : QLatin1Char(' ') + till + QLatin1Char(' ') + tillUnit + QStringLiteral(" পর্যন্ত");
    } else if (likeThis) {
        phrase += QStringLiteral(", এভাবে");
    }
    return phrase;
}

QString durationForDisplay(const DurationSource &s)
{
    QStringList lines;
    for (const auto &schedule : s.schedules)
        if (schedule)
            if (const QString d = schedule->getDurationString(); !d.isEmpty())
                lines.append(d);
    if (!lines.isEmpty())
        return lines.join(QLatin1Char('\n'));
    if (s.dosage.contains(QStringLiteral("||"))) {
        bool made = false;
        for (const QString &row : s.dosage.split(QStringLiteral("||"))) {
            const QStringList f = row.split(QLatin1Char('|'));
            if (f.size() >= 3) {
                lines.append(rowPhrase(f));
                made = true;
            }
        }
        if (made)
            return lines.join(QLatin1Char('\n'));
    } else if (s.dosage.contains(QLatin1Char('|'))) {
        const QStringList f = s.dosage.split(QLatin1Char('|'));
        if (f.size() >= 3)
            return rowPhrase(f);
    }
    const Duration &d = s.duration;
    if (!d.number.isEmpty())
        return d.number == QStringLiteral("চলবে") || d.number == QLatin1String("Continues")
            ? QStringLiteral("চলবে")
            : d.number + QLatin1Char(' ') + d.unit;
    if (d.unit.isEmpty() || d.unit == QLatin1String("Days"))
        return {};
    if (!s.interval.isEmpty() && !s.tillNumber.isEmpty())
        return d.unit + QStringLiteral(" পর পর, এভাবে ") + s.tillNumber + QLatin1Char(' ') + s.tillUnit + QStringLiteral(" পর্যন্ত");
    return d.unit;
}

} // namespace orvanta::medicine_card_texts
