#include "services/medicine/dosage_form_resolver.h"

#include <QHash>
#include <QRegularExpression>

#include <initializer_list>

namespace orvanta {

namespace {

bool hasAny(const QString &text, std::initializer_list<const char *> needles)
{
    for (const char *n : needles)
        if (text.contains(QLatin1String(n)))
            return true;
    return false;
}

bool has(const QString &text, const char *needle) { return text.contains(QLatin1String(needle)); }

const QHash<QString, QString> &canonicalByLower()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const QString &label : DosageFormResolver::canonicalLabels())
            t.insert(label.toLower(), label);
        return t;
    }();
    return table;
}

// The rules that look at the form alone, in order; the first hit wins.
QString formRule(const QString &f)
{
    const auto is = [&f](const char *s) { return f == QLatin1String(s); };
    if (has(f, "sublingual") && has(f, "spray"))
        return QStringLiteral("Subl. Spray");
    if (has(f, "sublingual"))
        return QStringLiteral("Subl. Tab.");
    if (has(f, "buccal"))
        return QStringLiteral("Buccal Tab.");
    if (hasAny(f, {"chewable", "chewing gum"}))
        return QStringLiteral("Chew Tab.");
    if (has(f, "effervescent") && has(f, "tablet"))
        return QStringLiteral("Effervescent");
    if (hasAny(f, {"dispersible", "flash tablet", "orally disintegrating", "odt", "oral soluble film"}))
        return QStringLiteral("ODT");
    if (hasAny(f, {"lozenge", "pastille"}))
        return QStringLiteral("Lozenge");
    if (hasAny(f, {"inhaler", "mdi", "mdpi", "aerosol", "puff"}))
        return QStringLiteral("Inhaler");
    if (hasAny(f, {"dry powder inhalation capsule", " dpi"}) || f.endsWith(QLatin1String("dpi")))
        return QStringLiteral("Rotacaps");
    if (hasAny(f, {"nebuli", "solution for inhalation"}))
        return QStringLiteral("Nebulizer");
    if (has(f, "nasal spray"))
        return QStringLiteral("Nasal Spray");
    if (hasAny(f, {"nasal drop", "nasal solution"}))
        return QStringLiteral("Nasal Drops");
    if (has(f, "nasal ointment"))
        return QStringLiteral("Nasal Oint.");
    if (hasAny(f, {"ophthalmic ointment", "eye ointment"}))
        return QStringLiteral("Eye Oint.");
    if (hasAny(f, {"ophthalmic gel", "eye gel"}))
        return QStringLiteral("Eye Gel");
    if (hasAny(f, {"ophthalmic solution", "ophthalmic suspension", "ophthalmic emulsion", "eye drop", "ocular spray"}))
        return QStringLiteral("Eye Drops");
    if (hasAny(f, {"ear drop", "otic"}))
        return QStringLiteral("Ear Drops");
    if (has(f, "vaginal tablet"))
        return QStringLiteral("Vag. Tab.");
    if (has(f, "vaginal cream"))
        return QStringLiteral("Vag. Cream");
    if (has(f, "vaginal gel"))
        return QStringLiteral("Vag. Gel");
    if (has(f, "vaginal pessary") || is("pessary"))
        return QStringLiteral("Vag. Pessary");
    if (has(f, "vaginal suppository"))
        return QStringLiteral("Supp.");
    if (hasAny(f, {"rectal saline", "enema"}))
        return QStringLiteral("Enema");
    if (has(f, "rectal ointment"))
        return QStringLiteral("Oint.");
    if (hasAny(f, {"suppository", "rectal"}))
        return QStringLiteral("Supp.");
    if (hasAny(f, {"infusion", "dialysis solution", "irrigation solution", "saline", "fluid"}) || is("iv"))
        return QStringLiteral("IV Infusion");
    if (hasAny(f, {"injection", "injectable"}) || is("inj") || f.startsWith(QLatin1String("iv "))
        || f.startsWith(QLatin1String("im ")) || f.startsWith(QLatin1String("sc "))
        || f.startsWith(QLatin1String("id "))
        || hasAny(f,
                  {"intra-articular", "intracameral", "intraocular", "intraspinal", "intratracheal", "intravitreal",
                   "pen needle"}))
        return QStringLiteral("Inj.");
    return {};
}

// The rules after the brand/generic injection test, in order.
QString laterFormRule(const QString &f)
{
    const auto is = [&f](const char *s) { return f == QLatin1String(s); };
    if (has(f, "topical spray"))
        return QStringLiteral("Topical Spray");
    if (has(f, "oral spray"))
        return QStringLiteral("Oral Spray");
    if (has(f, "shampoo"))
        return QStringLiteral("Shampoo");
    if (has(f, "lacquer"))
        return QStringLiteral("Lacquer");
    if (has(f, "lotion"))
        return QStringLiteral("Lotion");
    if (has(f, "ointment"))
        return QStringLiteral("Oint.");
    if (has(f, "cream"))
        return QStringLiteral("Cream");
    if (has(f, "gel"))
        return QStringLiteral("Gel");
    if (has(f, "topical powder"))
        return QStringLiteral("Topical Powder");
    if (has(f, "transdermal patch") || is("patch"))
        return QStringLiteral("Patch");
    if (hasAny(f, {"mouthwash", "gargle"}))
        return QStringLiteral("Gargle");
    if (has(f, "syrup"))
        return QStringLiteral("Syp.");
    if (hasAny(f, {"suspension", "emulsion"}))
        return QStringLiteral("Susp.");
    if (hasAny(f,
               {"oral solution", "topical solution", "scalp solution", "viscoelastic solution", "powder for solution"})
        || is("solution") || is("liquid"))
        return QStringLiteral("Sol.");
    if (hasAny(f, {"pediatric drops", "oral drops"}) || is("drops") || is("drop"))
        return QStringLiteral("Drops");
    if (hasAny(f, {"effervescent powder", "oral powder", "sachet"}) || is("powder"))
        return QStringLiteral("Sachet");
    if (has(f, "granule"))
        return QStringLiteral("Granules");
    if (has(f, "oral paste"))
        return QStringLiteral("Cream");
    if (has(f, "capsule"))
        return QStringLiteral("Cap.");
    return QStringLiteral("Tab.");
}

} // namespace

const QStringList &DosageFormResolver::canonicalLabels()
{
    static const QStringList labels{
        QStringLiteral("Insulin"),       QStringLiteral("Subl. Spray"),    QStringLiteral("Subl. Tab."),
        QStringLiteral("Buccal Tab."),   QStringLiteral("Chew Tab."),      QStringLiteral("Effervescent"),
        QStringLiteral("ODT"),           QStringLiteral("Lozenge"),        QStringLiteral("Inhaler"),
        QStringLiteral("Rotacaps"),      QStringLiteral("Nebulizer"),      QStringLiteral("Nasal Spray"),
        QStringLiteral("Nasal Drops"),   QStringLiteral("Nasal Oint."),    QStringLiteral("Eye Oint."),
        QStringLiteral("Eye Gel"),       QStringLiteral("Eye Drops"),      QStringLiteral("Ear Drops"),
        QStringLiteral("Vag. Tab."),     QStringLiteral("Vag. Cream"),     QStringLiteral("Vag. Gel"),
        QStringLiteral("Vag. Pessary"),  QStringLiteral("Enema"),          QStringLiteral("Oint."),
        QStringLiteral("Supp."),         QStringLiteral("IV Infusion"),    QStringLiteral("Inj."),
        QStringLiteral("Topical Spray"), QStringLiteral("Oral Spray"),     QStringLiteral("Shampoo"),
        QStringLiteral("Lacquer"),       QStringLiteral("Lotion"),         QStringLiteral("Cream"),
        QStringLiteral("Gel"),           QStringLiteral("Topical Powder"), QStringLiteral("Patch"),
        QStringLiteral("Gargle"),        QStringLiteral("Syp."),           QStringLiteral("Susp."),
        QStringLiteral("Sol."),          QStringLiteral("Drops"),          QStringLiteral("Sachet"),
        QStringLiteral("Granules"),      QStringLiteral("Cap."),           QStringLiteral("Tab."),
    };
    return labels;
}

bool DosageFormResolver::_isInsulin(const QString &f, const QString &g, const QString &n)
{
    static const QRegularExpression stems(
        QStringLiteral("\\b(insulin|glargine|detemir|degludec|lispro|aspart|glulisine|isophane)\\b"));
    if (hasAny(f, {"insulin device", "insulin pen"}))
        return true;
    if (stems.match(g).hasMatch() || stems.match(n).hasMatch())
        return true;
    return hasAny(n, {"lantus", "humalog", "humulin", "novolog", "novorapid", "novomix", "tresiba", "toujeo"});
}

QString DosageFormResolver::resolve(const QString &dosageForm, const QString &genericName, const QString &brandName)
{
    const QString f = dosageForm.toLower().trimmed();
    const QString g = genericName.toLower();
    const QString n = brandName.toLower();
    if (_isInsulin(f, g, n))
        return QStringLiteral("Insulin");
    if (const auto it = canonicalByLower().constFind(f); it != canonicalByLower().constEnd())
        return *it;
    if (has(g, "sublingual spray") || has(n, "sublingual spray"))
        return QStringLiteral("Subl. Spray");
    if ((has(g, "sublingual") || has(n, "sublingual")) && has(f, "spray"))
        return QStringLiteral("Subl. Spray");
    if (const QString early = formRule(f); !early.isEmpty())
        return early;
    if (has(n, "injection") || has(n, " inj") || has(g, "injection"))
        return QStringLiteral("Inj.");
    return laterFormRule(f);
}

} // namespace orvanta
