#include "services/text/phonetic_bangla_service.h"

#include "services/text/bangla_hints.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace orvanta {

namespace {

enum class Pos { prefix, suffix };
enum class Scope { consonant, vowel, punctuation, exact };

struct Match
{
    Pos pos;
    Scope scope;
    QString value;
    bool negate = false;
};

struct Rule
{
    QString replace;
    QList<Match> matches;  // all must hold
};

struct Pattern
{
    QString find;
    QString replace;
    QList<Rule> rules;
};

// Builders that keep the table below readable.
Pattern _p(const char *find, const char *replace) { return {QString::fromUtf8(find), QString::fromUtf8(replace), {}}; }
Pattern _pr(const char *find, const char *replace, QList<Rule> rules)
{
    return {QString::fromUtf8(find), QString::fromUtf8(replace), std::move(rules)};
}
Rule _r(const char *replace, QList<Match> matches) { return {QString::fromUtf8(replace), std::move(matches)}; }
Match _m(Pos pos, Scope scope, bool negate = false) { return {pos, scope, {}, negate}; }
Match _mx(Pos pos, const char *value, bool negate = false)
{
    return {pos, Scope::exact, QString::fromUtf8(value), negate};
}

constexpr Pos prefix = Pos::prefix;
constexpr Pos suffix = Pos::suffix;
constexpr Scope consonant = Scope::consonant;
constexpr Scope vowel = Scope::vowel;
constexpr Scope punctuation = Scope::punctuation;

// A vowel letter: independent form at the start of a word or after another vowel, sign form
// after a consonant; a following grave accent always forces the sign form.
Pattern vowelRow(const char *find, const char *sign, const char *letter)
{
    return _pr(find, sign,
               {_r(letter, {_m(prefix, consonant, true), _mx(suffix, "`", true)}),
                _r(letter, {_m(prefix, punctuation), _mx(suffix, "`", true)})});
}

// O, OI, OU and rri: the same without the grave-accent guard (their escapes are own rows).
Pattern vowelRowNoGuard(const char *find, const char *sign, const char *letter)
{
    return _pr(find, sign, {_r(letter, {_m(prefix, consonant, true)}), _r(letter, {_m(prefix, punctuation)})});
}

QList<Match> raPhalaContext(bool withZ)
{
    QList<Match> m = {_m(prefix, consonant), _mx(prefix, "r", true), _mx(prefix, "y", true), _mx(prefix, "w", true),
                      _mx(prefix, "x", true)};
    if (withZ)
        m << _mx(prefix, "Z", true);
    return m;
}

// The table in its written order. ড়, ঢ় and য় are written decomposed (base + nukta U+09BC).
QList<Pattern> buildRawPatterns()
{
    return {
        _p("bhl", "ভ্ল"), _p("psh", "পশ"), _p("bdh", "ব্ধ"), _p("bj", "ব্জ"), _p("bd", "ব্দ"), _p("bb", "ব্ব"),
        _p("bl", "ব্ল"), _p("bh", "ভ"), _p("vl", "ভ্ল"), _p("b", "ব"), _p("v", "ভ"),
        _p("cNG", "চ্ঞ"), _p("cch", "চ্ছ"), _p("cc", "চ্চ"), _p("ch", "ছ"), _p("c", "চ"),
        _p("dhn", "ধ্ন"), _p("dhm", "ধ্ম"), _p("dgh", "দ্ঘ"), _p("ddh", "দ্ধ"), _p("dbh", "দ্ভ"), _p("dv", "দ্ভ"),
        _p("dm", "দ্ম"), _p("DD", "ড্ড"), _p("Dh", "ঢ"), _p("dh", "ধ"), _p("dg", "দ্গ"), _p("dd", "দ্দ"),
        _p("D", "ড"), _p("d", "দ"),
        _p("...", "..."), _p(".`", "."), _p("..", "।।"), _p(".", "।"),
        _p("ghn", "ঘ্ন"), _p("Ghn", "ঘ্ন"), _p("gdh", "গ্ধ"), _p("Gdh", "গ্ধ"), _p("gN", "গ্ণ"), _p("GN", "গ্ণ"),
        _p("gn", "গ্ন"), _p("Gn", "গ্ন"), _p("gm", "গ্ম"), _p("Gm", "গ্ম"), _p("gl", "গ্ল"), _p("Gl", "গ্ল"),
        _p("gg", "জ্ঞ"), _p("GG", "জ্ঞ"), _p("Gg", "জ্ঞ"), _p("gG", "জ্ঞ"), _p("gh", "ঘ"), _p("Gh", "ঘ"),
        _p("g", "গ"), _p("G", "গ"),
        _p("hN", "হ্ণ"), _p("hn", "হ্ন"), _p("hm", "হ্ম"), _p("hl", "হ্ল"), _p("h", "হ"),
        _p("jjh", "জ্ঝ"), _p("jNG", "জ্ঞ"), _p("jh", "ঝ"), _p("jj", "জ্জ"), _p("j", "জ"), _p("J", "জ"),
        _p("kkhN", "ক্ষ্ণ"), _p("kShN", "ক্ষ্ণ"), _p("kkhm", "ক্ষ্ম"), _p("kShm", "ক্ষ্ম"), _p("kxN", "ক্ষ্ণ"),
        _p("kxm", "ক্ষ্ম"), _p("kkh", "ক্ষ"), _p("kSh", "ক্ষ"), _p("ksh", "কশ"), _p("kx", "ক্ষ"), _p("kk", "ক্ক"),
        _p("kT", "ক্ট"), _p("kt", "ক্ত"), _p("kl", "ক্ল"), _p("ks", "ক্স"), _p("kh", "খ"), _p("k", "ক"),
        _p("lbh", "ল্ভ"), _p("ldh", "ল্ধ"), _p("lkh", "লখ"), _p("lgh", "লঘ"), _p("lph", "লফ"), _p("lk", "ল্ক"),
        _p("lg", "ল্গ"), _p("lT", "ল্ট"), _p("lD", "ল্ড"), _p("lp", "ল্প"), _p("lv", "ল্ভ"), _p("lm", "ল্ম"),
        _p("ll", "ল্ল"), _p("lb", "ল্ব"), _p("l", "ল"),
        _p("mth", "ম্থ"), _p("mph", "ম্ফ"), _p("mbh", "ম্ভ"), _p("mpl", "মপ্ল"), _p("mn", "ম্ন"), _p("mp", "ম্প"),
        _p("mv", "ম্ভ"), _p("mm", "ম্ম"), _p("ml", "ম্ল"), _p("mb", "ম্ব"), _p("mf", "ম্ফ"), _p("m", "ম"),
        _p("0", "০"), _p("1", "১"), _p("2", "২"), _p("3", "৩"), _p("4", "৪"), _p("5", "৫"), _p("6", "৬"),
        _p("7", "৭"), _p("8", "৮"), _p("9", "৯"),
        _p("NgkSh", "ঙ্ক্ষ"), _p("Ngkkh", "ঙ্ক্ষ"), _p("NGch", "ঞ্ছ"), _p("Nggh", "ঙ্ঘ"), _p("Ngkh", "ঙ্খ"),
        _p("NGjh", "ঞ্ঝ"), _p("ngOU", "ঙ্গৌ"), _p("ngOI", "ঙ্গৈ"), _p("Ngkx", "ঙ্ক্ষ"), _p("NGc", "ঞ্চ"),
        _p("nch", "ঞ্ছ"), _p("njh", "ঞ্ঝ"), _p("ngh", "ঙ্ঘ"), _p("Ngk", "ঙ্ক"), _p("Ngx", "ঙ্ষ"), _p("Ngg", "ঙ্গ"),
        _p("Ngm", "ঙ্ম"), _p("NGj", "ঞ্জ"), _p("ndh", "ন্ধ"), _p("nTh", "ন্ঠ"), _p("NTh", "ণ্ঠ"), _p("nth", "ন্থ"),
        _p("nkh", "ঙ্খ"), _p("ngo", "ঙ্গ"), _p("nga", "ঙ্গা"), _p("ngi", "ঙ্গি"), _p("ngI", "ঙ্গী"),
        _p("ngu", "ঙ্গু"), _p("ngU", "ঙ্গূ"), _p("nge", "ঙ্গে"), _p("ngO", "ঙ্গো"), _p("NDh", "ণ্ঢ"),
        _p("nsh", "নশ"), _p("Ngr", "ঙর"), _p("NGr", "ঞর"), _p("ngr", "ংর"), _p("nj", "ঞ্জ"), _p("Ng", "ঙ"),
        _p("NG", "ঞ"), _p("nk", "ঙ্ক"), _p("ng", "ং"), _p("nn", "ন্ন"), _p("NN", "ণ্ণ"), _p("Nn", "ণ্ন"),
        _p("nm", "ন্ম"), _p("Nm", "ণ্ম"), _p("nd", "ন্দ"), _p("nT", "ন্ট"), _p("NT", "ণ্ট"), _p("nD", "ন্ড"),
        _p("ND", "ণ্ড"), _p("nt", "ন্ত"), _p("ns", "ন্স"), _p("nc", "ঞ্চ"), _p("n", "ন"), _p("N", "ণ"),
        _p("OI`", "ৈ"), _p("OU`", "ৌ"), _p("O`", "ো"),
        vowelRowNoGuard("OI", "ৈ", "ঐ"), vowelRowNoGuard("OU", "ৌ", "ঔ"), vowelRowNoGuard("O", "ো", "ও"),
        _p("phl", "ফ্ল"), _p("pT", "প্ট"), _p("pt", "প্ত"), _p("pn", "প্ন"), _p("pp", "প্প"), _p("pl", "প্ল"),
        _p("ps", "প্স"), _p("ph", "ফ"), _p("fl", "ফ্ল"), _p("f", "ফ"), _p("p", "প"),
        _p("rri`", "ৃ"), vowelRowNoGuard("rri", "ৃ", "ঋ"),
        _p("rrZ", "রর\u200D\u09CDয"), _p("rry", "রর\u200D\u09CDয"),
        _pr("rZ", "র\u200D\u09CDয", {_r("্র্য", raPhalaContext(false))}),
        _pr("ry", "র\u200D\u09CDয", {_r("্র্য", raPhalaContext(false))}),
        _pr("rr", "রর",
            {_r("র্", {_m(prefix, consonant, true), _m(suffix, vowel, true), _mx(suffix, "r", true),
                      _m(suffix, punctuation, true)}),
             _r("্রর", {_m(prefix, consonant), _mx(prefix, "r", true)})}),
        _p("Rg", "ড\u09BC\u09CDগ"), _p("Rh", "ঢ\u09BC"), _p("R", "ড\u09BC"),
        _pr("r", "র", {_r("্র", raPhalaContext(true))}),
        _p("shch", "শ্ছ"), _p("ShTh", "ষ্ঠ"), _p("Shph", "ষ্ফ"), _p("Sch", "শ্ছ"), _p("skl", "স্ক্ল"),
        _p("skh", "স্খ"), _p("sth", "স্থ"), _p("sph", "স্ফ"), _p("shc", "শ্চ"), _p("sht", "শ্ত"), _p("shn", "শ্ন"),
        _p("shm", "শ্ম"), _p("shl", "শ্ল"), _p("Shk", "ষ্ক"), _p("ShT", "ষ্ট"), _p("ShN", "ষ্ণ"), _p("Shp", "ষ্প"),
        _p("Shf", "ষ্ফ"), _p("Shm", "ষ্ম"), _p("spl", "স্প্ল"), _p("sk", "স্ক"), _p("Sc", "শ্চ"), _p("sT", "স্ট"),
        _p("st", "স্ত"), _p("sn", "স্ন"), _p("sp", "স্প"), _p("sf", "স্ফ"), _p("sm", "স্ম"), _p("sl", "স্ল"),
        _p("sh", "শ"), _p("St", "শ্ত"), _p("Sn", "শ্ন"), _p("Sm", "শ্ম"), _p("Sl", "শ্ল"), _p("Sh", "ষ"),
        _p("s", "স"), _p("S", "শ"),
        _p("oo`", "ু"), vowelRow("oo", "ু", "উ"),
        _p("o`", ""), _p("oZ", "অ্য"),
        _pr("o", "",
            {_r("ও", {_m(prefix, vowel), _mx(prefix, "o", true)}), _r("অ", {_m(prefix, vowel), _mx(prefix, "o")}),
             _r("অ", {_m(prefix, punctuation)})}),
        _p("tth", "ত্থ"), _p("t``", "ৎ"), _p("TT", "ট্ট"), _p("Tm", "ট্ম"), _p("Th", "ঠ"), _p("tn", "ত্ন"),
        _p("tm", "ত্ম"), _p("th", "থ"), _p("tt", "ত্ত"), _p("T", "ট"), _p("t", "ত"),
        _p("aZ", "অ্যা"), _p("AZ", "অ্যা"), _p("a`", "া"), _p("A`", "া"),
        _pr("a", "া",
            {_r("আ", {_m(prefix, punctuation), _mx(suffix, "`", true)}),
             _r("য\u09BCা", {_m(prefix, consonant, true), _mx(prefix, "a", true), _mx(suffix, "`", true)}),
             _r("আ", {_mx(prefix, "a"), _mx(suffix, "`", true)})}),
        _p("i`", "ি"), vowelRow("i", "ি", "ই"),
        _p("I`", "ী"), vowelRow("I", "ী", "ঈ"),
        _p("u`", "ু"), vowelRow("u", "ু", "উ"),
        _p("U`", "ূ"), vowelRow("U", "ূ", "ঊ"),
        _p("ee`", "ী"), vowelRow("ee", "ী", "ঈ"),
        _p("e`", "ে"), vowelRow("e", "ে", "এ"),
        _p("z", "য"), _p("Z", "্য"),
        _pr("y", "্য",
            {_r("য\u09BC", {_m(prefix, consonant, true), _m(prefix, punctuation, true)}),
             _r("ইয\u09BC", {_m(prefix, punctuation)})}),
        _p("Y", "য\u09BC"), _p("q", "ক"),
        _pr("w", "ও", {_r("ওয\u09BC", {_m(prefix, punctuation), _m(suffix, vowel)}), _r("্ব", {_m(prefix, consonant)})}),
        _pr("x", "ক্স", {_r("এক্স", {_m(prefix, punctuation)})}),
        _p(":`", ":"), _p(":", "ঃ"), _p("^`", "^"), _p("^", "ঁ"), _p(",,", "\u09CD\u200C"), _p(",", ","),
        _p("$", "৳"), _p("`", ""),
    };
}

struct Table
{
    QList<Pattern> raw;
    QList<Pattern> sorted;  // longest key first, equal lengths in table order
    // Rows of `sorted` by the first character of their key, in sorted order: the first key
    // that matches at a position is still the longest one.
    QHash<QChar, QList<int>> byFirst;
};

const Table &table()
{
    static const Table t = [] {
        Table t;
        t.raw = buildRawPatterns();
        t.sorted = t.raw;
        std::stable_sort(t.sorted.begin(), t.sorted.end(),
                         [](const Pattern &a, const Pattern &b) { return a.find.size() > b.find.size(); });
        for (int i = 0; i < t.sorted.size(); ++i)
            t.byFirst[t.sorted[i].find.at(0)].append(i);
        return t;
    }();
    return t;
}

bool isVowel(QChar c)
{
    const char16_t l = c.toLower().unicode();
    return l == u'a' || l == u'e' || l == u'i' || l == u'o' || l == u'u';
}

bool isConsonant(QChar c)
{
    const char16_t l = c.toLower().unicode();
    return l >= u'a' && l <= u'z' && !isVowel(c);
}

bool isCaseSignificant(QChar c)
{
    switch (c.unicode()) {
    case u'o': case u'i': case u'u': case u'd': case u'g': case u'j':
    case u'n': case u'r': case u's': case u't': case u'y': case u'z':
        return true;
    default:
        return false;
    }
}

// Letters outside the case-significant twelve are folded to lower case.
QString fixString(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QChar lower = c.toLower();
        if (!isCaseSignificant(lower))
            c = lower;
    }
    return out;
}

bool holds(const Match &m, const QString &text, qsizetype start, qsizetype end)
{
    const qsizetype n = text.size();
    bool result = false;
    if (m.scope == Scope::exact) {
        const qsizetype len = m.value.size();
        if (m.pos == Pos::prefix)
            result = start - len >= 0 && QStringView(text).mid(start - len, len) == m.value;
        else
            result = end + len <= n && QStringView(text).mid(end, len) == m.value;
    } else {
        const qsizetype at = m.pos == Pos::prefix ? start - 1 : end;
        const bool inside = at >= 0 && at < n;
        switch (m.scope) {
        case Scope::consonant: result = inside && isConsonant(text.at(at)); break;
        case Scope::vowel: result = inside && isVowel(text.at(at)); break;
        case Scope::punctuation:
            result = !inside || (!isVowel(text.at(at)) && !isConsonant(text.at(at)));
            break;
        case Scope::exact: break;
        }
    }
    return m.negate ? !result : result;
}

QList<PhoneticBanglaService::PatternInfo> infos(const QList<Pattern> &rows)
{
    QList<PhoneticBanglaService::PatternInfo> out;
    out.reserve(rows.size());
    for (const Pattern &p : rows)
        out.append({p.find, p.replace, int(p.rules.size())});
    return out;
}

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

const PhoneticBanglaService &PhoneticBanglaService::instance()
{
    static const PhoneticBanglaService service;
    return service;
}

QList<PhoneticBanglaService::PatternInfo> PhoneticBanglaService::rawPatterns() { return infos(table().raw); }
QList<PhoneticBanglaService::PatternInfo> PhoneticBanglaService::sortedPatterns() { return infos(table().sorted); }

QString PhoneticBanglaService::parse(const QString &input) const
{
    if (input.isEmpty())
        return input;
    const Table &t = table();
    const QString fixed = fixString(input);
    const qsizetype n = fixed.size();
    QString out;
    out.reserve(n * 2);
    qsizetype cur = 0;
    while (cur < n) {
        const Pattern *hit = nullptr;
        const auto bucket = t.byFirst.constFind(fixed.at(cur));
        if (bucket != t.byFirst.constEnd()) {
            for (int index : *bucket) {
                const Pattern &p = t.sorted.at(index);
                const qsizetype len = p.find.size();
                if (cur + len <= n && QStringView(fixed).mid(cur, len) == p.find) {
                    hit = &p;
                    break;
                }
            }
        }
        if (!hit) {
            out.append(fixed.at(cur));
            ++cur;
            continue;
        }
        const qsizetype end = cur + hit->find.size();
        const QString *replacement = &hit->replace;
        for (const Rule &rule : hit->rules) {
            const bool all = std::all_of(rule.matches.cbegin(), rule.matches.cend(),
                                         [&](const Match &m) { return holds(m, fixed, cur, end); });
            if (all) {
                replacement = &rule.replace;
                break;
            }
        }
        out.append(*replacement);
        cur = end;
    }
    return out;
}

bool PhoneticBanglaService::containsBangla(const QString &value)
{
    for (const char32_t cp : value.toUcs4())
        if (cp >= 0x0980 && cp <= 0x09FF)
            return true;
    return false;
}

const QList<std::pair<QString, QString>> &PhoneticBanglaService::wordDictionary()
{
    static const QList<std::pair<QString, QString>> dict = [] {
        const char *const rows[][2] = {
            {"tibro", "তীব্র"}, {"tIbro", "তীব্র"}, {"ami", "আমি"}, {"tumi", "তুমি"}, {"se", "সে"},
            {"apni", "আপনি"}, {"kemon", "কেমন"}, {"bhalo", "ভালো"}, {"bhalO", "ভালো"}, {"ache", "আছে"},
            {"achen", "আছেন"}, {"hobe", "হবে"}, {"korbe", "করবে"}, {"korben", "করবেন"}, {"khabe", "খাবে"},
            {"khaben", "খাবেন"}, {"jabe", "যাবে"}, {"jaben", "যাবেন"}, {"asbe", "আসবে"}, {"asben", "আসবেন"},
            {"din", "দিন"}, {"rat", "রাত"}, {"ratre", "রাত্রে"}, {"rate", "রাতে"}, {"sokale", "সকালে"},
            {"dupure", "দুপুরে"}, {"bikale", "বিকালে"}, {"bikele", "বিকেলে"},
            {"sondhay", "সন্ধ্যায\u09BC"}, {"protidin", "প্রতিদিন"}, {"protdin", "প্রতিদিন"}, {"dine", "দিনে"},
            {"roj", "রোজ"}, {"ekbar", "একবার"}, {"dubar", "দুবার"}, {"duibar", "দুইবার"}, {"tinbar", "তিনবার"},
            {"charbar", "চারবার"}, {"ghonTa", "ঘণ্টা"}, {"ghonta", "ঘণ্টা"}, {"por por", "পর পর"},
            {"somoy", "সময\u09BC"}, {"niyomito", "নিয\u09BCমিত"}, {"ekdin por por", "একদিন পর পর"},
            {"soptahe", "সপ্তাহে"}, {"mas", "মাস"}, {"mase", "মাসে"}, {"bochor", "বছর"},
            {"ghumanor age", "ঘুমানোর আগে"}, {"shobar age", "শোবার আগে"},
            {"khaoyar pore", "খাওয\u09BCার পরে"}, {"khaoyar age", "খাওয\u09BCার আগে"},
            {"khabar pore", "খাবার পরে"}, {"khabar age", "খাবার আগে"}, {"bhora peTe", "ভরা পেটে"},
            {"khali peTe", "খালি পেটে"}, {"khabarer sathe", "খাবারের সাথে"}, {"nastar pore", "নাস্তার পরে"},
            {"cholbe", "চলবে"}, {"colbe", "চলবে"}, {"khete hobe", "খেতে হবে"}, {"sebon korben", "সেবন করবেন"},
            {"byabohar korben", "ব্যবহার করবেন"}, {"lagaben", "লাগাবেন"},
            // Further dose, time, food and instruction words a prescription needs.
            {"makhben", "মাখবেন"}, {"ghumanor somoy", "ঘুমানোর সময\u09BC"}, {"pani", "পানি"},
            {"gorom pani", "গরম পানি"}, {"thanda pani", "ঠান্ডা পানি"}, {"beshi kore", "বেশি করে"},
            {"bisram", "বিশ্রাম"}, {"bisram niben", "বিশ্রাম নিবেন"}, {"byatha", "ব্যথা"},
            {"byathar jonno", "ব্যথার জন্য"}, {"jor", "জ্বর"}, {"jor hole", "জ্বর হলে"},
            {"proyojone", "প্রয\u09BCোজনে"}, {"dorkar hole", "দরকার হলে"}, {"chamoch", "চামচ"},
            {"ek chamoch", "এক চামচ"}, {"adha", "আধা"}, {"ekta", "একটা"}, {"duita", "দুইটা"},
            {"tablet", "ট্যাবলেট"}, {"kapsul", "ক্যাপসুল"}, {"sirap", "সিরাপ"}, {"foTa", "ফোঁটা"},
            {"chokhe", "চোখে"}, {"kane", "কানে"}, {"nake", "নাকে"}, {"ekhon", "এখন"}, {"bondho", "বন্ধ"},
            {"bondho korben", "বন্ধ করবেন"}, {"chalie jaben", "চালিয\u09BCে যাবেন"}, {"porjonto", "পর্যন্ত"},
            {"saptaho", "সপ্তাহ"}, {"masher jonno", "মাসের জন্য"}, {"diner jonno", "দিনের জন্য"},
        };
        QList<std::pair<QString, QString>> d;
        for (const auto &row : rows)
            d.append({text(row[0]), text(row[1])});
        return d;
    }();
    return dict;
}

namespace {

std::optional<QString> lookup(const QString &key)
{
    for (const auto &[k, v] : PhoneticBanglaService::wordDictionary())
        if (k == key)
            return v;
    return std::nullopt;
}

// Adds candidates in order: nothing empty, nothing twice, never beyond the limit.
struct Collector
{
    QList<PhoneticSuggestion> list;
    QSet<QString> seen;
    int limit;

    bool full() const { return list.size() >= limit; }
    void add(const QString &t, const QString &label, PhoneticSuggestionKind kind, int contextWords = 0,
             bool force = false)
    {
        if (t.isEmpty() || (!force && full()) || seen.contains(t))
            return;
        seen.insert(t);
        list.append({t, label, kind, contextWords});
    }
    void add(const QString &t, const char *label, PhoneticSuggestionKind kind, int contextWords = 0, bool force = false)
    {
        add(t, QString::fromUtf8(label), kind, contextWords, force);
    }
};

constexpr const char *kLabelPhonetic = "ফোনেটিক";
constexpr const char *kLabelWord = "শব্দ";
constexpr const char *kLabelConjunct = "যুক্তবর্ণ";
constexpr const char *kLabelPhrase = "বাক্যাংশ";

} // namespace

QStringList PhoneticBanglaService::getSuggestions(const QString &word) const
{
    QStringList out;
    if (word.isEmpty())
        return out;
    auto add = [&out](const QString &t) {
        if (!t.isEmpty() && !out.contains(t))
            out.append(t);
    };
    const QString lower = word.toLower();
    if (const auto v = lookup(word))
        add(*v);
    if (const auto v = lookup(lower))
        add(*v);
    add(parse(word));
    for (const auto &[k, v] : wordDictionary()) {
        if (out.size() >= 5)
            break;
        if (k.startsWith(lower))
            add(v);
    }
    while (out.size() > 5)
        out.removeLast();
    return out;
}

std::optional<QString> PhoneticBanglaService::conjunctFor(const QString &token) const
{
    for (const BanglaHint &h : conjunctHints())
        if (h.spellings().contains(token))
            return h.bangla;
    return std::nullopt;
}

QList<PhoneticSuggestion> PhoneticBanglaService::suggestToken(const QString &rawToken, int limit) const
{
    const QString token = rawToken.trimmed();
    if (token.isEmpty() || limit <= 0)
        return {};
    Collector c{{}, {}, limit};
    const QString lower = token.toLower();
    c.add(parse(token), kLabelPhonetic, PhoneticSuggestionKind::phonetic);
    if (const auto v = lookup(token))
        c.add(*v, kLabelWord, PhoneticSuggestionKind::word);
    if (const auto v = lookup(lower))
        c.add(*v, kLabelWord, PhoneticSuggestionKind::word);
    if (const auto v = conjunctFor(token))
        c.add(*v, kLabelConjunct, PhoneticSuggestionKind::conjunct);
    for (const auto &[k, v] : wordDictionary()) {
        if (c.full())
            break;
        if (k.size() > lower.size() && k.startsWith(lower))
            c.add(v, kLabelWord, PhoneticSuggestionKind::word);
    }
    if (token.size() >= 2) {
        for (const BanglaHint &h : conjunctHints()) {
            if (c.full())
                break;
            const QStringList spellings = h.spellings();
            const bool offered = std::any_of(spellings.cbegin(), spellings.cend(), [&token](const QString &s) {
                return s.size() > token.size() && s.startsWith(token);
            });
            if (offered)
                c.add(h.bangla, kLabelConjunct, PhoneticSuggestionKind::conjunct);
        }
    }
    return c.list;
}

QList<PhoneticSuggestion> PhoneticBanglaService::suggestPhrase(const QStringList &previousWords,
                                                               const QString &rawToken) const
{
    constexpr int kLimit = 8;
    const QString token = rawToken.trimmed();
    if (token.isEmpty())
        return {};
    if (previousWords.isEmpty())
        return suggestToken(token, kLimit);
    Collector c{{}, {}, kLimit};
    for (qsizetype n = previousWords.size(); n >= 1; --n) {
        const QString phrase =
            (previousWords.mid(previousWords.size() - n).join(QLatin1Char(' ')) + QLatin1Char(' ') + token).toLower();
        if (const auto v = lookup(phrase))
            c.add(*v, kLabelPhrase, PhoneticSuggestionKind::word, int(n), /*force=*/true);
        for (const auto &[k, v] : wordDictionary()) {
            if (c.full())
                break;
            if (k.size() > phrase.size() && k.startsWith(phrase))
                c.add(v, kLabelPhrase, PhoneticSuggestionKind::word, int(n));
        }
    }
    for (const PhoneticSuggestion &s : suggestToken(token, kLimit)) {
        if (c.full())
            break;
        c.add(s.text, s.label, s.kind, 0);
    }
    return c.list;
}

} // namespace orvanta
