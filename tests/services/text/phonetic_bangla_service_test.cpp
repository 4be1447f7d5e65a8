#include "services/text/bangla_hints.h"
#include "services/text/phonetic_bangla_service.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace orvanta;

namespace {
const PhoneticBanglaService &svc() { return PhoneticBanglaService::instance(); }
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

TEST(PhoneticBanglaService, TableShape)
{
    const auto raw = PhoneticBanglaService::rawPatterns();
    EXPECT_EQ(raw.size(), 288);
    QSet<QString> keys;
    int byLength[6] = {};
    int withRules = 0, withGrave = 0;
    for (const auto &p : raw) {
        EXPECT_FALSE(keys.contains(p.find)) << p.find.toStdString();
        keys.insert(p.find);
        ASSERT_GE(p.find.size(), 1);
        ASSERT_LE(p.find.size(), 5);
        ++byLength[p.find.size()];
        withRules += p.ruleCount > 0;
        withGrave += p.find.contains(QLatin1Char('`'));
    }
    EXPECT_EQ(byLength[1], 54);
    EXPECT_EQ(byLength[2], 132);
    EXPECT_EQ(byLength[3], 85);
    EXPECT_EQ(byLength[4], 15);
    EXPECT_EQ(byLength[5], 2);
    EXPECT_EQ(withRules, 20);
    EXPECT_EQ(withGrave, 19);

    // Longest first; equal lengths keep the written order.
    const auto sorted = PhoneticBanglaService::sortedPatterns();
    ASSERT_EQ(sorted.size(), raw.size());
    EXPECT_EQ(sorted.first().find, u("NgkSh"));
    EXPECT_EQ(sorted.at(1).find, u("Ngkkh"));
    EXPECT_EQ(sorted.last().find, u("`"));
    for (int i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i - 1].find.size(), sorted[i].find.size());
}

// Every context rule of the scheme, with the exact Bangla it must give.
TEST(PhoneticBanglaService, TransliterationTable)
{
    struct Case { const char *in; const char *out; };
    const Case cases[] = {
        // ordinary words
        {"ami", "আমি"}, {"kemon", "কেমন"}, {"tumi", "তুমি"}, {"bangla", "বাংলা"}, {"ekhon", "এখন"},
        // vowel at the word start or after a vowel: letter; after a consonant: sign
        {"e", "এ"}, {"ke", "কে"}, {"ai", "আই"}, {"boi", "বই"}, {"i", "ই"}, {"ki", "কি"},
        {"I", "ঈ"}, {"kI", "কী"}, {"u", "উ"}, {"ku", "কু"}, {"U", "ঊ"}, {"kU", "কূ"},
        {"ee", "ঈ"}, {"kee", "কী"}, {"oo", "উ"}, {"koo", "কু"},
        {"OI", "ঐ"}, {"kOI", "কৈ"}, {"OU", "ঔ"}, {"bOU", "বৌ"}, {"rri", "ঋ"}, {"krri", "কৃ"},
        {"O", "ও"}, {"bhalO", "ভালো"}, {"Oo", "ওও"},
        // the "o" rules: inherent vowel letter alone, silent after a consonant, ও after a vowel
        {"o", "অ"}, {"ko", "ক"}, {"bhalo", "ভাল"}, {"ao", "আও"}, {"ooo", "উঅ"}, {"oZ", "অ্য"},
        // the "a" rules: আ at the start or after a, য়া after another vowel, sign after a consonant
        {"a", "আ"}, {"ka", "কা"}, {"aa", "আআ"}, {"ia", "ইয\u09BCা"}, {"aZ", "অ্যা"}, {"AZ", "অ্যা"},
        // r: ra-phala after a consonant, reph before a consonant, ja-phala forms
        {"kr", "ক্র"}, {"rka", "রকা"}, {"rrk", "র্ক"}, {"rrr", "ররর"}, {"rra", "ররা"}, {"krr", "ক্রর"},
        {"kZr", "ক্যর"}, {"ry", "র\u200D\u09CDয"}, {"kry", "ক্র্য"}, {"rry", "রর\u200D\u09CDয"},
        // y, w, x: word-initial and after-consonant forms
        {"x", "এক্স"}, {"kw", "ক্ব"}, {"dw", "দ্ব"}, {"w", "ও"}, {"wa", "ওয\u09BCা"},
        {"y", "ইয\u09BC"}, {"ky", "ক্য"}, {"ay", "আয\u09BC"},
        // conjuncts
        {"kkh", "ক্ষ"}, {"kSh", "ক্ষ"}, {"ksh", "কশ"}, {"gg", "জ্ঞ"}, {"kkhm", "ক্ষ্ম"}, {"NgkSh", "ঙ্ক্ষ"},
        {"sth", "স্থ"}, {"ShTh", "ষ্ঠ"}, {"ngi", "ঙ্গি"}, {"ng", "ং"}, {"Rg", "ড\u09BC\u09CDগ"},
        {"R", "ড\u09BC"}, {"Rh", "ঢ\u09BC"}, {"Y", "য\u09BC"}, {"z", "য"}, {"Z", "্য"}, {"q", "ক"},
        // folding: letters outside the twelve case-significant ones are lower-cased
        {"Ka", "কা"}, {"KA", "কা"}, {"T", "ট"}, {"t", "ত"}, {"Hello", "হেল্ল"},
        // punctuation and digits
        {"123", "১২৩"}, {".", "।"}, {"..", "।।"}, {"...", "..."}, {"$", "৳"}, {":", "ঃ"}, {"^", "ঁ"},
        {",", ","}, {",,", "\u09CD\u200C"}, {"k,,", "ক\u09CD\u200C"}, {"cha^d", "ছাঁদ"}, {"b12", "ব১২"},
        {"ami.", "আমি।"}, {"# 5%", "# ৫%"},
        // grave-accent escapes
        {"t``", "ৎ"}, {"a`", "া"}, {"ka`", "কা"}, {"i`", "ি"}, {"e`k", "েক"}, {"oo`", "ু"}, {"O`", "ো"},
        {"OI`", "ৈ"}, {"rri`", "ৃ"}, {"o`", ""}, {"`", ""}, {"kor`", "কর"}, {".`", "."}, {":`", ":"},
        {"^`", "^"},
        // mixed and already-Bangla text
        {"ami বাংলা 5", "আমি বাংলা ৫"}, {"বাংলা", "বাংলা"}, {"", ""}, {"  ", "  "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(svc().parse(u(c.in)).toStdString(), std::string(c.out)) << "input: " << c.in;
}

TEST(PhoneticBanglaService, LongTextAndContainsBangla)
{
    const QString longLatin = QStringLiteral("ami bhalO achi ").repeated(2000);
    const QString out = svc().parse(longLatin);
    EXPECT_TRUE(out.startsWith(u("আমি ভালো আছি ")));
    EXPECT_EQ(out, u("আমি ভালো আছি ").repeated(2000));

    EXPECT_FALSE(PhoneticBanglaService::containsBangla(QString()));
    EXPECT_FALSE(PhoneticBanglaService::containsBangla(u("abc 123")));
    EXPECT_TRUE(PhoneticBanglaService::containsBangla(u("abc ক")));
    EXPECT_FALSE(PhoneticBanglaService::containsBangla(u("\u0964")));  // danda is outside the block
}

TEST(PhoneticSuggestions, GetSuggestions)
{
    EXPECT_EQ(svc().getSuggestions(u("bhalo")), (QStringList{u("ভালো"), u("ভাল")}));
    EXPECT_EQ(svc().getSuggestions(u("khabar")),
              (QStringList{u("খাবার"), u("খাবার পরে"), u("খাবার আগে"), u("খাবারের সাথে")}));
    EXPECT_TRUE(svc().getSuggestions(QString()).isEmpty());
    for (const char *w : {"k", "a", "s", "kh", "b"}) {
        const QStringList list = svc().getSuggestions(u(w));
        EXPECT_LE(list.size(), 5) << w;
        EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), list.size()) << w;
    }
}

TEST(PhoneticSuggestions, SuggestToken)
{
    const auto ksh = svc().suggestToken(u("kSh"), 8);
    ASSERT_FALSE(ksh.isEmpty());
    EXPECT_EQ(ksh.first(), (PhoneticSuggestion{u("ক্ষ"), u("ফোনেটিক"), PhoneticSuggestionKind::phonetic, 0}));
    EXPECT_EQ(std::count_if(ksh.begin(), ksh.end(), [](const auto &s) { return s.text == u("ক্ষ"); }), 1);

    // One letter: no hint-table prefixes, only transliteration and dictionary words.
    for (const auto &s : svc().suggestToken(u("k"), 8))
        EXPECT_NE(s.kind, PhoneticSuggestionKind::conjunct) << s.text.toStdString();

    const auto kk = svc().suggestToken(u("kk"), 8);
    QStringList texts;
    for (const auto &s : kk)
        texts << s.text;
    EXPECT_EQ(texts, (QStringList{u("ক্ক"), u("ক্ষ"), u("ক্ষ্ণ"), u("ক্ষ্ম")}));
    EXPECT_EQ(kk.at(1).label, u("যুক্তবর্ণ"));

    EXPECT_EQ(svc().suggestToken(u("kh"), 2).size(), 2);
    EXPECT_TRUE(svc().suggestToken(u("   "), 8).isEmpty());
    EXPECT_EQ(svc().conjunctFor(u("jNG")), std::optional<QString>(u("জ্ঞ")));
    EXPECT_EQ(svc().conjunctFor(u("JNG")), std::nullopt);
}

TEST(PhoneticSuggestions, SuggestPhrase)
{
    const auto list = svc().suggestPhrase({u("khabar")}, u("pore"));
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first(), (PhoneticSuggestion{u("খাবার পরে"), u("বাক্যাংশ"), PhoneticSuggestionKind::word, 1}));

    // Two words back: the longest context is tried first.
    const auto two = svc().suggestPhrase({u("ekdin"), u("por")}, u("por"));
    ASSERT_FALSE(two.isEmpty());
    EXPECT_EQ(two.first().text, u("একদিন পর পর"));
    EXPECT_EQ(two.first().contextWords, 2);

    EXPECT_EQ(svc().suggestPhrase({}, u("kh")), svc().suggestToken(u("kh"), 8));
    EXPECT_TRUE(svc().suggestPhrase({u("ami")}, u("  ")).isEmpty());
    EXPECT_LE(svc().suggestPhrase({u("khabar")}, u("a")).size(), 8);
}

TEST(BanglaHints, TablesHaveTheirRows)
{
    EXPECT_EQ(basicHints().size(), 20);
    EXPECT_EQ(basicHints().first().bangla, u("আ / া"));
    EXPECT_EQ(conjunctHints().size(), 61);
    EXPECT_EQ(conjunctHints().first().spellings(), (QStringList{u("kkh"), u("kSh"), u("kx")}));
    // Every single-spelling conjunct that the scheme has as a key transliterates to itself.
    for (const BanglaHint &h : conjunctHints()) {
        if (h.note.isEmpty() && !h.latin.contains(QLatin1Char('+')) && h.latin != u("str"))
            for (const QString &s : h.spellings())
                EXPECT_EQ(svc().parse(s), h.bangla) << s.toStdString();
    }
}
