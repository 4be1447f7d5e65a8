#include "models/medicine/medicine_form_helpers.h"

#include "models/medicine/medicine_form_type.h"
#include "utils/bangla_number.h"

#include <QHash>
#include <QStringList>

#include <initializer_list>

namespace orvanta {

namespace {

struct FormRule
{
    const char16_t *category;
    const char16_t *unit;
};

// Panel and unit of every catalogue code. Most agree with the keyword rules below; the rows
// marked differ where the keywords give a wrong panel or unit for that form.
const QHash<QString, FormRule> &perCodeTable()
{
    static const QHash<QString, FormRule> table = [] {
        QHash<QString, FormRule> t;
        auto add = [&t](const char16_t *code, const char16_t *category, const char16_t *unit) {
            t.insert(QString::fromUtf16(code).toLower(), FormRule{category, unit});
        };
        add(u"Tab.", u"tablet", u"টি");
        add(u"Cap.", u"tablet", u"টি");
        add(u"Chew Tab.", u"tablet", u"টি");
        add(u"Subl. Tab.", u"tablet", u"টি");
        add(u"Buccal Tab.", u"tablet", u"টি");
        add(u"ODT", u"tablet", u"টি");
        add(u"Effervescent", u"tablet", u"টি");
        add(u"Lozenge", u"tablet", u"টি");
        add(u"Syp.", u"syrup", u"চামচ");
        add(u"Susp.", u"syrup", u"চামচ");
        add(u"Drops", u"nasal", u"ফোঁটা");
        add(u"Sachet", u"syrup", u"প্যাকেট");
        add(u"Granules", u"syrup", u"প্যাকেট"); // keywords: টি
        add(u"Sol.", u"syrup", u"চামচ"); // keywords: টি
        add(u"Oral Spray", u"inhaler", u"চাপ"); // keywords: টি
        add(u"Subl. Spray", u"inhaler", u"চাপ"); // keywords: টি
        add(u"Inj.", u"injection", u"অ্যাম্পুল");
        add(u"IV Infusion", u"injection", u"ব্যাগ"); // keywords: অ্যাম্পুল
        add(u"Microdrip", u"injection", u"ব্যাগ"); // keywords: টি
        add(u"Microburette", u"injection", u"ব্যাগ"); // keywords: টি
        add(u"Infusion Pump", u"injection", u"ব্যাগ"); // keywords: টি
        add(u"Syringe Pump", u"injection", u"সিরিঞ্জ"); // keywords: টি
        add(u"PCA Pump", u"injection", u"সিরিঞ্জ"); // keywords: টি
        add(u"Dial-a-flow", u"injection", u"ব্যাগ"); // keywords: টি
        add(u"Insulin", u"injection", u"ইউনিট"); // keywords: অ্যাম্পুল
        add(u"Cream", u"topical", u"প্রয়োগ");
        add(u"Oint.", u"topical", u"প্রয়োগ");
        add(u"Gel", u"topical", u"প্রয়োগ");
        add(u"Lotion", u"topical", u"প্রয়োগ");
        add(u"Shampoo", u"topical", u"প্রয়োগ"); // keywords: অ্যাম্পুল ("sh-amp-oo")
        add(u"Topical Spray", u"topical", u"প্রয়োগ"); // keywords: inhaler, টি
        add(u"Topical Powder", u"topical", u"প্রয়োগ"); // keywords: প্যাকেট
        add(u"Lacquer", u"topical", u"প্রয়োগ"); // keywords: টি
        add(u"Eye Drops", u"nasal", u"ফোঁটা");
        add(u"Eye Oint.", u"nasal", u"প্রয়োগ"); // keywords: ফোঁটা
        add(u"Eye Gel", u"nasal", u"প্রয়োগ"); // keywords: ফোঁটা
        add(u"Ear Drops", u"nasal", u"ফোঁটা");
        add(u"Nasal Spray", u"nasal", u"চাপ"); // keywords: ফোঁটা
        add(u"Nasal Drops", u"nasal", u"ফোঁটা");
        add(u"Nasal Oint.", u"nasal", u"প্রয়োগ"); // keywords: ফোঁটা
        add(u"Inhaler", u"inhaler", u"পাফ");
        add(u"Rotacaps", u"inhaler", u"পাফ");
        add(u"Nebulizer", u"inhaler", u"মি.লি."); // keywords: পাফ
        add(u"Supp.", u"suppository", u"টি");
        add(u"Enema", u"suppository", u"টি");
        add(u"Vag. Tab.", u"suppository", u"টি");
        add(u"Vag. Cream", u"suppository", u"প্রয়োগ");
        add(u"Vag. Gel", u"suppository", u"প্রয়োগ");
        add(u"Vag. Pessary", u"suppository", u"টি");
        add(u"Patch", u"topical", u"টি");
        add(u"Gargle", u"syrup", u"মি.লি."); // keywords: টি
        return t;
    }();
    return table;
}

const FormRule *catalogueRule(const QString &form)
{
    const QString trimmed = form.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    const QHash<QString, FormRule> &table = perCodeTable();
    auto it = table.constFind(trimmed.toLower());
    if (it != table.constEnd())
        return &it.value();
    // The catalogue's English name ("Insulin Pen", "Syrup") stands for its code.
    if (const auto entry = MedicineFormType::getByCode(trimmed)) {
        it = table.constFind(entry->code.toLower());
        if (it != table.constEnd())
            return &it.value();
    }
    return nullptr;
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
    if (anyWordStarting(lower, {u"inhaler", u"rotacap", u"nebul", u"puff", u"resp", u"spray"}))
        return QStringLiteral("inhaler");
    if (anyWordStarting(lower, {u"inj", u"iv", u"insulin", u"ampoule", u"vial", u"microdrip", u"microburette",
                                u"burette", u"pump", u"dial-a-flow", u"dial a flow", u"infusion", u"saline",
                                u"fluid"}))
        return QStringLiteral("injection");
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
    if (const FormRule *rule = catalogueRule(form))
        return QString::fromUtf16(rule->category);
    return keywordCategory(form.toLower());
}

QString MedicineFormHelpers::getDefaultUnitForForm(const QString &form)
{
    if (const FormRule *rule = catalogueRule(form))
        return QString::fromUtf16(rule->unit);
    return keywordUnit(form.toLower());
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
