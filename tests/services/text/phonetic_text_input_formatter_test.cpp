#include "services/text/bangla_input_provider.h"
#include "services/text/phonetic_text_input_formatter.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// Types `keys` one character at a time at the caret, as a text field would.
struct Field
{
    TextEditingValue value = TextEditingValue::collapsed(QString(), 0);

    template <typename F>
    void type(F &formatter, const QString &keys)
    {
        for (QChar c : keys) {
            const int caret = value.selectionBase;
            TextEditingValue next = TextEditingValue::collapsed(value.text.left(caret) + c + value.text.mid(caret), caret + 1);
            value = formatter.formatEditUpdate(value, next);
        }
    }
    template <typename F>
    void backspace(F &formatter)
    {
        const int caret = value.selectionBase;
        TextEditingValue next = TextEditingValue::collapsed(value.text.left(caret - 1) + value.text.mid(caret), caret - 1);
        value = formatter.formatEditUpdate(value, next);
    }
};
} // namespace

TEST(PhoneticTextInputFormatter, TypesWordByWord)
{
    PhoneticTextInputFormatter f;
    Field field;
    const char *shown[] = {"ক", "ক", "কর", "করব", "করবে"};
    const QString keys = u("korbe");
    for (int i = 0; i < keys.size(); ++i) {
        field.type(f, keys.mid(i, 1));
        EXPECT_EQ(field.value.text, u(shown[i]));
        EXPECT_EQ(field.value.selectionBase, field.value.text.size());
    }
    field.type(f, u(" "));
    EXPECT_EQ(field.value, TextEditingValue::collapsed(u("করবে "), 5));
    EXPECT_EQ(f.recentWords(), QStringList{u("korbe")});
    EXPECT_EQ(f.currentWordStart(), 5);

    // A full stop ends the word before it could become a dari.
    field.type(f, u("ami."));
    EXPECT_EQ(field.value.text, u("করবে আমি."));
    EXPECT_TRUE(f.recentWords().isEmpty());
}

TEST(PhoneticTextInputFormatter, RecentWordsAndNumbers)
{
    PhoneticTextInputFormatter f;
    Field field;
    field.type(f, u("ami tumi se ki "));
    EXPECT_EQ(field.value.text, u("আমি তুমি সে কি "));
    EXPECT_EQ(f.recentWords(), (QStringList{u("tumi"), u("se"), u("ki")}));
    EXPECT_EQ(f.recentWordStarts(), (QList<int>{4, 9, 12}));

    field.type(f, u("10"));
    EXPECT_EQ(field.value.text, u("আমি তুমি সে কি ১০"));

    PhoneticTextInputFormatter plain(/*convertNumbers=*/false);
    Field other;
    other.type(plain, u("ab1"));
    EXPECT_EQ(other.value.text, u("আব1"));
    EXPECT_TRUE(plain.pendingWord().isEmpty());
    EXPECT_EQ(plain.currentWordStart(), 3);
}

TEST(PhoneticTextInputFormatter, DeletionPasteBanglaAndComposing)
{
    PhoneticTextInputFormatter f;
    Field field;
    field.type(f, u("ami kemon"));
    field.backspace(f);  // কেমন -> কেম
    EXPECT_EQ(field.value.text, u("আমি কেম"));
    EXPECT_TRUE(f.pendingWord().isEmpty());
    EXPECT_EQ(f.currentWordStart(), 4);
    field.type(f, u("a"));  // a new word starts at the caret: আ, not a sign
    EXPECT_EQ(field.value.text, u("আমি কেমআ"));

    // Bangla typed directly passes through and empties the pending word.
    PhoneticTextInputFormatter g;
    Field bangla;
    bangla.type(g, u("k"));
    bangla.type(g, u("া"));
    EXPECT_EQ(bangla.value.text, u("কা"));
    EXPECT_TRUE(g.pendingWord().isEmpty());

    // A paste that mixes letters and blanks is not Latin typing.
    const TextEditingValue pasted = TextEditingValue::collapsed(u("hello world"), 11);
    EXPECT_EQ(g.formatEditUpdate(TextEditingValue::collapsed(QString(), 0), pasted), pasted);

    // While an input method composes, nothing changes.
    const TextEditingValue composing{u("kk"), 2, 2, 0, 2};
    EXPECT_EQ(g.formatEditUpdate(TextEditingValue::collapsed(u("k"), 1), composing), composing);

    // Clearing the field resets everything.
    g.formatEditUpdate(bangla.value, TextEditingValue::collapsed(QString(), 0));
    EXPECT_EQ(g.currentWordStart(), 0);
    EXPECT_TRUE(g.recentWords().isEmpty());
}

TEST(SmartPhoneticTextInputFormatter, ConvertsAtBoundaries)
{
    SmartPhoneticTextInputFormatter f;
    Field field;
    field.type(f, u("ami"));
    EXPECT_EQ(field.value.text, u("ami"));
    field.type(f, u(" "));
    EXPECT_EQ(field.value, TextEditingValue::collapsed(u("আমি "), 4));
    field.type(f, u("tumi,"));
    EXPECT_EQ(field.value, TextEditingValue::collapsed(u("আমি তুমি,"), 9));

    // Only the word before the caret converts, text after it stays.
    const TextEditingValue mid = f.formatEditUpdate(TextEditingValue::collapsed(u("bhalO rest"), 5),
                                                    TextEditingValue::collapsed(u("bhalO  rest"), 6));
    EXPECT_EQ(mid, TextEditingValue::collapsed(u("ভালো  rest"), 5));
}

TEST(BanglaTextService, ContainsBangla)
{
    EXPECT_FALSE(BanglaTextService::instance().containsBangla(QString()));
    EXPECT_FALSE(BanglaTextService::instance().containsBangla(u("abc")));
    EXPECT_TRUE(BanglaTextService::instance().containsBangla(u("abc ক")));
}

TEST(BanglaInputProvider, ToggleNotifies)
{
    BanglaInputProvider p;
    int notified = 0;
    QObject context;
    QObject::connect(&p, &BanglaInputProvider::changed, &context, [&notified] { ++notified; });
    p.toggleMode();
    EXPECT_TRUE(p.isBanglaMode());
    p.toggleMode();
    EXPECT_FALSE(p.isBanglaMode());
    EXPECT_EQ(notified, 2);
}
