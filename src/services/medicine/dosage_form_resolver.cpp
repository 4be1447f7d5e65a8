#include "services/medicine/dosage_form_resolver.h"

#include <QHash>

#include <initializer_list>

namespace orvanta {

namespace {

// UTF-16 needles: a Latin-1 needle would be measured and widened on every test.
bool hasAny(const QString &text, std::initializer_list<QStringView> needles)
{
    for (QStringView n : needles)
        if (text.contains(n))
            return true;
    return false;
}

bool has(const QString &text, QStringView needle) { return text.contains(needle); }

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
    const auto is = [&f](QStringView s) { return f == s; };
    if (has(f, u"sublingual") && has(f, u"spray"))
        return QStringLiteral("Subl. Spray");
    if (has(f, u"sublingual"))
        return QStringLiteral("Subl. Tab.");
    if (has(f, u"buccal"))
        return QStringLiteral("Buccal Tab.");
    if (hasAny(f, {u"chewable", u"chewing gum"}))
        return QStringLiteral("Chew Tab.");
    if (has(f, u"effervescent") && has(f, u"tablet"))
        return QStringLiteral("Effervescent");
    if (hasAny(f, {u"dispersible", u"flash tablet", u"orally disintegrating", u"odt", u"oral soluble film"}))
        return QStringLiteral("ODT");
    if (hasAny(f, {u"lozenge", u"pastille"}))
        return QStringLiteral("Lozenge");
    if (hasAny(f, {u"inhaler", u"mdi", u"mdpi", u"aerosol", u"puff"}))
        return QStringLiteral("Inhaler");
    if (hasAny(f, {u"dry powder inhalation capsule", u" dpi"}) || f.endsWith(u"dpi"))
        return QStringLiteral("Rotacaps");
    if (hasAny(f, {u"nebuli", u"solution for inhalation"}))
        return QStringLiteral("Nebulizer");
    if (has(f, u"nasal spray"))
        return QStringLiteral("Nasal Spray");
    if (hasAny(f, {u"nasal drop", u"nasal solution"}))
        return QStringLiteral("Nasal Drops");
    if (has(f, u"nasal ointment"))
        return QStringLiteral("Nasal Oint.");
    if (hasAny(f, {u"ophthalmic ointment", u"eye ointment"}))
        return QStringLiteral("Eye Oint.");
    if (hasAny(f, {u"ophthalmic gel", u"eye gel"}))
        return QStringLiteral("Eye Gel");
    if (hasAny(
            f,
            {u"ophthalmic solution", u"ophthalmic suspension", u"ophthalmic emulsion", u"eye drop", u"ocular spray"}))
        return QStringLiteral("Eye Drops");
    if (hasAny(f, {u"ear drop", u"otic"}))
        return QStringLiteral("Ear Drops");
    if (has(f, u"vaginal tablet"))
        return QStringLiteral("Vag. Tab.");
    if (has(f, u"vaginal cream"))
        return QStringLiteral("Vag. Cream");
    if (has(f, u"vaginal gel"))
        return QStringLiteral("Vag. Gel");
    if (has(f, u"vaginal pessary") || is(u"pessary"))
        return QStringLiteral("Vag. Pessary");
    if (has(f, u"vaginal suppository"))
        return QStringLiteral("Supp.");
    if (hasAny(f, {u"rectal saline", u"enema"}))
        return QStringLiteral("Enema");
    if (has(f, u"rectal ointment"))
        return QStringLiteral("Oint.");
    if (hasAny(f, {u"suppository", u"rectal"}))
        return QStringLiteral("Supp.");
    if (hasAny(f, {u"infusion", u"dialysis solution", u"irrigation solution", u"saline", u"fluid"}) || is(u"iv"))
        return QStringLiteral("IV Infusion");
    if (hasAny(f, {u"injection", u"injectable"}) || is(u"inj") || f.startsWith(u"iv ") || f.startsWith(u"im ")
        || f.startsWith(u"sc ") || f.startsWith(u"id ")
        || hasAny(f,
                  {u"intra-articular", u"intracameral", u"intraocular", u"intraspinal", u"intratracheal",
                   u"intravitreal", u"pen needle"}))
        return QStringLiteral("Inj.");
    return {};
}

// The rules after the brand/generic injection test, in order.
QString laterFormRule(const QString &f)
{
    const auto is = [&f](QStringView s) { return f == s; };
    if (has(f, u"topical spray"))
        return QStringLiteral("Topical Spray");
    if (has(f, u"oral spray"))
        return QStringLiteral("Oral Spray");
    if (has(f, u"shampoo"))
        return QStringLiteral("Shampoo");
    if (has(f, u"lacquer"))
        return QStringLiteral("Lacquer");
    if (has(f, u"lotion"))
        return QStringLiteral("Lotion");
    if (has(f, u"ointment"))
        return QStringLiteral("Oint.");
    if (has(f, u"cream"))
        return QStringLiteral("Cream");
    if (has(f, u"gel"))
        return QStringLiteral("Gel");
    if (has(f, u"topical powder"))
        return QStringLiteral("Topical Powder");
    if (has(f, u"transdermal patch") || is(u"patch"))
        return QStringLiteral("Patch");
    if (hasAny(f, {u"mouthwash", u"gargle"}))
        return QStringLiteral("Gargle");
    if (has(f, u"syrup"))
        return QStringLiteral("Syp.");
    if (hasAny(f, {u"suspension", u"emulsion"}))
        return QStringLiteral("Susp.");
    if (hasAny(f,
               {u"oral solution", u"topical solution", u"scalp solution", u"viscoelastic solution",
                u"powder for solution"})
        || is(u"solution") || is(u"liquid"))
        return QStringLiteral("Sol.");
    if (hasAny(f, {u"pediatric drops", u"oral drops"}) || is(u"drops") || is(u"drop"))
        return QStringLiteral("Drops");
    if (hasAny(f, {u"effervescent powder", u"oral powder", u"sachet"}) || is(u"powder"))
        return QStringLiteral("Sachet");
    if (has(f, u"granule"))
        return QStringLiteral("Granules");
    if (has(f, u"oral paste"))
        return QStringLiteral("Cream");
    if (has(f, u"capsule"))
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

namespace {

bool isAsciiWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// A stem standing as a whole word (ASCII word characters, as the pattern \b reads them).
bool hasStem(const QString &text)
{
    static constexpr QStringView stems[]
        = {u"insulin", u"glargine", u"detemir", u"degludec", u"lispro", u"aspart", u"glulisine", u"isophane"};
    for (QStringView word : stems) {
        for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
            const bool before = at > 0 && isAsciiWordChar(text.at(at - 1));
            const qsizetype end = at + word.size();
            const bool after = end < text.size() && isAsciiWordChar(text.at(end));
            if (!before && !after)
                return true;
        }
    }
    return false;
}

// What the rules read of a form text, worked out once per distinct text and thread (a
// catalogue repeats a few hundred forms, and its brands and generics many times over).
struct FormFacts
{
    QString exact; // its canonical label when it is one, else empty
    bool insulinDevice = false;
    bool spray = false;
    QString early; // the form rules before the brand's injection test; empty when none holds
    QString later; // the form rules after it
};

struct NameFacts
{
    bool insulin = false;
    bool sublingualSpray = false;
    bool sublingual = false;
    bool injection = false;
};

// A copy: a later insertion may move the remembered entries.
template<typename Facts, int Slot, typename Make> Facts remembered(const QString &raw, Make make)
{
    thread_local QHash<QString, Facts> memo;
    auto it = memo.constFind(raw);
    if (it == memo.constEnd()) {
        if (memo.size() > 65536)
            memo.clear();
        it = memo.insert(raw, make());
    }
    return *it;
}

} // namespace

bool DosageFormResolver::_isInsulin(const QString &f, const QString &g, const QString &n)
{
    if (hasAny(f, {u"insulin device", u"insulin pen"}))
        return true;
    if (hasStem(g) || hasStem(n))
        return true;
    return hasAny(n, {u"lantus", u"humalog", u"humulin", u"novolog", u"novorapid", u"novomix", u"tresiba", u"toujeo"});
}

QString DosageFormResolver::resolve(const QString &dosageForm, const QString &genericName, const QString &brandName)
{
    const FormFacts form = remembered<FormFacts, 0>(dosageForm, [&dosageForm] {
        const QString f = dosageForm.toLower().trimmed();
        FormFacts facts;
        facts.exact = canonicalByLower().value(f);
        facts.insulinDevice = hasAny(f, {u"insulin device", u"insulin pen"});
        facts.spray = has(f, u"spray");
        facts.early = formRule(f);
        facts.later = laterFormRule(f);
        return facts;
    });
    // A generic and a brand name are read alike, the brand also for its brand words and " inj".
    const auto make = [](const QString &raw, bool brand) {
        return [&raw, brand] {
            const QString text = raw.toLower();
            NameFacts facts;
            facts.insulin = hasStem(text) || (brand && _isInsulin(QString(), QString(), text));
            facts.sublingualSpray = has(text, u"sublingual spray");
            facts.sublingual = has(text, u"sublingual");
            facts.injection = has(text, u"injection") || (brand && has(text, u" inj"));
            return facts;
        };
    };
    const NameFacts g = remembered<NameFacts, 1>(genericName, make(genericName, false));
    const NameFacts n = remembered<NameFacts, 2>(brandName, make(brandName, true));
    if (form.insulinDevice || g.insulin || n.insulin)
        return QStringLiteral("Insulin");
    if (!form.exact.isEmpty())
        return form.exact;
    if (g.sublingualSpray || n.sublingualSpray)
        return QStringLiteral("Subl. Spray");
    if ((g.sublingual || n.sublingual) && form.spray)
        return QStringLiteral("Subl. Spray");
    if (!form.early.isEmpty())
        return form.early;
    if (n.injection || g.injection)
        return QStringLiteral("Inj.");
    return form.later;
}

} // namespace orvanta
