#include "models/medicine/medicine_form_helpers.h"

#include "models/medicine/medicine_form_type.h"
#include "utils/bangla_number.h"

#include <QStringList>

#include <initializer_list>
#include <optional>

namespace orvanta {

namespace {

// A catalogue code or English name reads through the catalogue's own panel and unit.
std::optional<MedicineFormType> catalogueEntry(const QString &form)
{
    const QString trimmed = form.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return MedicineFormType::getByCode(trimmed);
}

bool anyWordStarting(const QString &lower, std::initializer_list<const char16_t *> keywords)
{
    for (const char16_t *k : keywords) {
        if (MedicineFormHelpers::hasWordStarting(lower, QString::fromUtf16(k)))
            return true;
    }
    return false;
}

QString keywordCategory(const QString &lower)
{
    if (anyWordStarting(lower, {u"eye", u"ear", u"opth", u"otic", u"nasal"}))
        return QStringLiteral("nasal");
    if (anyWordStarting(lower, {u"supp", u"vag", u"rectal", u"pessary", u"enema"}))
        return QStringLiteral("suppository");
    if (anyWordStarting(lower, {u"inhal", u"rotacap", u"nebul", u"puff", u"resp", u"spray", u"aerosol"}))
        return QStringLiteral("inhaler");
    if (anyWordStarting(lower, {u"inj", u"iv", u"insulin", u"ampoule", u"vial", u"microdrip", u"microburette",
                                u"burette", u"pump", u"dial-a-flow", u"dial a flow", u"infusion", u"saline",
                                u"fluid"}))
        return QStringLiteral("injection");
    // Soft-gelatin capsules are swallowed, though "gelatin" starts like "gel".
    if (anyWordStarting(lower, {u"softgel", u"gelatin"}))
        return QStringLiteral("tablet");
    if (anyWordStarting(lower, {u"cream", u"oint", u"gel", u"lotion", u"shampoo", u"lacquer", u"patch", u"paste",
                                u"topical"}))
        return QStringLiteral("topical");
    if (anyWordStarting(lower, {u"tab", u"cap", u"chew", u"odt", u"subl", u"buccal", u"lozenge", u"effervescent"}))
        return QStringLiteral("tablet");
    if (anyWordStarting(lower, {u"drops", u"drop"}))
        return QStringLiteral("nasal");
    if (anyWordStarting(lower, {u"syp", u"syrup", u"susp", u"elixir", u"mixture", u"emulsion", u"sachet",
                                u"granule", u"powder", u"gargle", u"mouthwash", u"sol"}))
        return QStringLiteral("syrup");
    return QStringLiteral("tablet");
}

QString keywordUnit(const QString &lower)
{
    if (anyWordStarting(lower, {u"rotacap"}))
        return QStringLiteral("পাফ");
    if (anyWordStarting(lower, {u"tab", u"cap", u"chew", u"odt", u"subl"}))
        return QStringLiteral("টি");
    if (anyWordStarting(lower, {u"syp", u"syrup", u"susp"}))
        return QStringLiteral("চামচ");
    if (anyWordStarting(lower, {u"drops", u"drop", u"nasal", u"eye", u"ear", u"opth", u"otic"}))
        return QStringLiteral("ফোঁটা");
    // Insulin is dosed in units, never in ampoules.
    if (anyWordStarting(lower, {u"insulin"}))
        return QStringLiteral("ইউনিট");
    if (anyWordStarting(lower, {u"inj", u"iv", u"amp", u"vial"}))
        return QStringLiteral("অ্যাম্পুল");
    if (anyWordStarting(lower, {u"inhaler", u"nebul", u"puff", u"spray"}))
        return QStringLiteral("পাফ");
    if (anyWordStarting(lower, {u"cream", u"oint", u"gel", u"lotion"}))
        return QStringLiteral("প্রয়োগ");
    if (anyWordStarting(lower, {u"supp", u"vag", u"rectal"}))
        return QStringLiteral("টি");
    if (anyWordStarting(lower, {u"powder", u"sachet"}))
        return QStringLiteral("প্যাকেট");
    return QStringLiteral("টি");
}

} // namespace

bool MedicineFormHelpers::hasWordStarting(const QString &lowerText, const QString &keyword)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype at = lowerText.indexOf(keyword, from);
        if (at < 0)
            return false;
        if (at == 0 || !lowerText.at(at - 1).isLetter())
            return true;
        from = at + 1;
    }
}

QString MedicineFormHelpers::getFormCategory(const QString &form)
{
    if (const auto entry = catalogueEntry(form))
        return entry->panel;
    return keywordCategory(form.toLower());
}

QString MedicineFormHelpers::getDefaultUnitForForm(const QString &form)
{
    if (const auto entry = catalogueEntry(form))
        return entry->defaultUnit;
    return keywordUnit(form.toLower());
}

QString MedicineFormHelpers::scheduleTypeOf(const QString &form)
{
    const QString lower = form.trimmed().toLower();
    // A route written where the form goes ("IM", "sc.", "IM/IV"): the word alone, not "scalp".
    for (const QString &route : {QStringLiteral("im"), QStringLiteral("sc"), QStringLiteral("id")}) {
        if (lower.startsWith(route) && (lower.size() == route.size() || !lower.at(route.size()).isLetter()))
            return QStringLiteral("injection");
    }
    const QString category = getFormCategory(form);
    if (category == QLatin1String("injection")) {
        if (isInsulinForm(form))
            return QStringLiteral("insulin");
        if (anyWordStarting(lower, {u"iv", u"infusion", u"saline", u"fluid", u"microdrip", u"microburette",
                                    u"burette", u"pump", u"dial-a-flow", u"dial a flow"}))
            return QStringLiteral("injection_iv");
        return QStringLiteral("injection");
    }
    if (category == QLatin1String("topical") && anyWordStarting(lower, {u"patch", u"transdermal"}))
        return QStringLiteral("patch");
    return category;
}

bool MedicineFormHelpers::isSuppositoryForm(const QString &form)
{
    return anyWordStarting(form.toLower(), {u"supp", u"vaginal", u"pessary", u"rectal"});
}

bool MedicineFormHelpers::isInhalerForm(const QString &form)
{
    return anyWordStarting(form.toLower(), {u"inhaler", u"rotacap", u"nebul", u"puff", u"resp"});
}

bool MedicineFormHelpers::isTopical(const QString &form)
{
    // A keyword or an abbreviation of one ("Oint."); blank text names no form.
    const QString lower = form.trimmed().toLower();
    if (lower.isEmpty())
        return false;
    if (anyWordStarting(lower, {u"cream", u"ointment", u"oint", u"gel", u"lotion", u"paste", u"emulsion",
                                u"shampoo"}))
        return true;
    return getFormCategory(form) == QLatin1String("topical");
}

bool MedicineFormHelpers::isNasalOrDropsForm(const QString &form)
{
    return anyWordStarting(form.toLower(), {u"drops", u"nasal", u"eye", u"ear", u"opth", u"otic"});
}

bool MedicineFormHelpers::isIVInfusionForm(const QString &form)
{
    return anyWordStarting(form.toLower(), {u"iv", u"infusion", u"saline", u"fluid"});
}

bool MedicineFormHelpers::isInjectionOrSprayForm(const QString &form)
{
    return anyWordStarting(form.toLower(), {u"inj", u"spray"});
}

bool MedicineFormHelpers::isInsulinForm(const QString &form)
{
    return anyWordStarting(form.toLower(), {u"insulin"});
}

int MedicineFormHelpers::parseIntFromString(const QString &text)
{
    return BanglaNumber::readIntOrZero(text);
}

QString MedicineFormHelpers::convertToBanglaNumber(const QString &text)
{
    return BanglaNumber::toBanglaDigits(text);
}

QString MedicineFormHelpers::stripFormPrefix(const QString &name)
{
    static const QStringList kWords{
        QStringLiteral("Tab."),        QStringLiteral("Cap."),        QStringLiteral("Syp."),
        QStringLiteral("Susp."),       QStringLiteral("Inj."),        QStringLiteral("Drops"),
        QStringLiteral("Sol."),        QStringLiteral("Cream"),       QStringLiteral("Oint."),
        QStringLiteral("Gel"),         QStringLiteral("Lotion"),      QStringLiteral("Shampoo"),
        QStringLiteral("Eye Drops"),   QStringLiteral("Eye Oint."),   QStringLiteral("Ear Drops"),
        QStringLiteral("Nasal Spray"), QStringLiteral("Nasal Drops"), QStringLiteral("Inhaler"),
        QStringLiteral("Rotacaps"),    QStringLiteral("Nebulizer"),   QStringLiteral("Supp."),
        QStringLiteral("Patch"),       QStringLiteral("Gargle"),      QStringLiteral("Chew Tab."),
        QStringLiteral("Subl. Tab."),  QStringLiteral("ODT"),         QStringLiteral("Sachet"),
        QStringLiteral("IV Infusion"), QStringLiteral("Insulin"),     QStringLiteral("Vag. Tab."),
        QStringLiteral("Vag. Cream"),  QStringLiteral("tab."),        QStringLiteral("cap."),
        QStringLiteral("syp."),        QStringLiteral("susp."),       QStringLiteral("inj."),
        QStringLiteral("drops"),       QStringLiteral("sol."),        QStringLiteral("cream"),
        QStringLiteral("oint."),       QStringLiteral("gel"),         QStringLiteral("lotion"),
    };
    QString out = name.trimmed();
    bool stripped = true;
    while (stripped) {
        stripped = false;
        for (const QString &word : kWords) {
            if (out.size() > word.size() && out.startsWith(word) && out.at(word.size()) == QLatin1Char(' ')) {
                out = out.mid(word.size()).trimmed();
                stripped = true;
                break;
            }
        }
    }
    return out;
}

} // namespace orvanta
