#include "services/text/bangla_hints.h"

namespace orvanta {

namespace {
BanglaHint hint(const char *bangla, const char *latin, const char *note = "")
{
    return {QString::fromUtf8(bangla), QString::fromUtf8(latin), QString::fromUtf8(note)};
}
} // namespace

const QList<BanglaHint> &basicHints()
{
    static const QList<BanglaHint> rows = {
        hint("আ / া", "a"), hint("ই / ি", "i"), hint("ক", "k"),  hint("খ", "kh"), hint("গ", "g"),
        hint("ঘ", "gh"),      hint("চ", "ch"),    hint("জ", "j"),  hint("ত", "t"),  hint("ট", "T"),
        hint("দ", "d"),       hint("ড", "D"),     hint("প", "p"),  hint("ব", "b"),  hint("ম", "m"),
        hint("ন", "n"),       hint("র", "r"),     hint("ল", "l"),  hint("শ", "sh"), hint("ং", "ng"),
    };
    return rows;
}

const QList<BanglaHint> &conjunctHints()
{
    static const QList<BanglaHint> rows = {
        hint("ক্ষ", "kkh/kSh/kx"),
        hint("জ্ঞ", "gg/jNG"),
        hint("ক্ষ্ণ", "kkhN"),
        hint("ক্ষ্ম", "kkhm"),
        hint("ঞ্চ", "nc/NGc"),
        hint("ঞ্জ", "nj/NGj"),
        hint("ঞ্ছ", "nch"),
        hint("ঞ্ঝ", "njh"),
        hint("ঙ্ক", "nk/Ngk"),
        hint("ঙ্গ", "Ngg"),
        hint("ঙ্ক্ষ", "Ngkkh"),
        hint("ঙ্খ", "nkh"),
        hint("ত্ত", "tt"),
        hint("ত্থ", "tth"),
        hint("ত্ম", "tm"),
        hint("ত্ন", "tn"),
        hint("দ্ধ", "ddh"),
        hint("দ্ভ", "dbh/dv"),
        hint("ন্ধ", "ndh"),
        hint("ন্থ", "nth"),
        hint("ষ্ঠ", "ShTh"),
        hint("ষ্ণ", "ShN"),
        hint("শ্চ", "Sc/shc"),
        hint("শ্ছ", "Sch"),
        hint("স্থ", "sth"),
        hint("স্ত্র", "str"),
        hint("হ্ম", "hm"),
        hint("হ্ন", "hn"),
        hint("হ্ণ", "hN"),
        hint("হ্ল", "hl"),
        hint("ব্ধ", "bdh"),
        hint("দ্ব", "d+w", "ba-fola"),
        hint("্য", "Z/y", "ja-fola, after consonant"),
        hint("্ব", "w", "ba-fola, after consonant"),
        hint("্র", "r", "ra-fola, after consonant (kr→ক্র)"),
        hint("র্", "rr", "reph, before consonant (rrk→র্ক)"),
        hint("র\u200D\u09CDয", "ry/rZ", "word-initial"),
        hint("ৎ", "t``"),
        hint("\u09CD\u200C", ",,", "forced hasant"),
        hint("ং", "ng"),
        hint("ঃ", ":"),
        hint("ঁ", "^", "after vowel: cha^d→চাঁদ"),
        hint("ঋ", "rri"),
        hint("ড\u09BC", "R"),
        // Common conjuncts a prescription needs, beyond the scheme's teaching table.
        hint("ঢ\u09BC", "Rh"),
        hint("য\u09BC", "Y"),
        hint("ক্ত", "kt"),
        hint("ক্ল", "kl"),
        hint("ক্স", "ks"),
        hint("গ্ন", "gn"),
        hint("ন্দ", "nd"),
        hint("ন্ত", "nt"),
        hint("ন্ট", "nT"),
        hint("ন্ড", "nD"),
        hint("ম্প", "mp"),
        hint("ম্ব", "mb"),
        hint("ল্প", "lp"),
        hint("স্ট", "sT"),
        hint("স্ত", "st"),
        hint("স্প", "sp"),
        hint("ষ্ট", "ShT"),
    };
    return rows;
}

} // namespace orvanta
