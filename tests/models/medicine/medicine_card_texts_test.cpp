// The card's wording of dose texts and durations, as tables: the form classes (read the
// editor's way, alike for one stored row and several), counted rows with Bangla digits and
// fractions, the injection, infusion and insulin rows, "তারপর" between rows, durations.
#include "models/medicine/medicine_card_texts.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

namespace t = medicine_card_texts;

// A stored row from fields by number; the rest "~", as the editor stores empty fields.
QString row(std::initializer_list<std::pair<int, QString>> fields, int count = 21)
{
    QStringList f(count, QStringLiteral("~"));
    for (const auto &[i, v] : fields)
        f[i] = v;
    return f.join('|');
}

TEST(MedicineCardTexts, FormsReadTheSameInBothStoredShapes)
{
    using C = t::FormClass;
    const std::pair<const char *, C> cases[] = {
        {"Tab.", C::counted},        {"Suspension", C::counted}, {"Susp.", C::counted},
        {"Insulin", C::insulin},     {"Insulin Pen", C::insulin}, {"IV Infusion", C::infusion},
        {"Inj.", C::injection},      {"Eye Drops", C::drops},     {"Eye Oint.", C::drops},
        {"Oint.", C::topical},       {"Cream", C::topical},       {"Inhaler", C::inhaled},
        {"Supp.", C::suppository},   {"Vag. Tab.", C::suppository}, {"Pen", C::counted},
    };
    for (const auto &[form, cls] : cases)
        EXPECT_EQ(t::classify(QString::fromUtf8(form)), cls) << form;

    // "Suspension" is no insulin pen: its one stored row is counted, not "… Unit SC".
    const auto rows = t::doseRows("Suspension", row({{0, "1+0+1"}, {1, "চামচ"}}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(t::rowText(rows.first()), "১ + ০ + ১ চামচ");
    // An eye ointment row reads alike alone and among several rows.
    const QString eye = row({{12, "Left eye"}, {13, "a little"}});
    EXPECT_EQ(t::doseRows("Eye Oint.", eye).first().text, t::doseRows("Eye Oint.", eye + "||" + eye).first().text);
}

TEST(MedicineCardTexts, DoseRowsOfEachKind)
{
    struct Case
    {
        const char *form;
        QString dosage;
        QStringList shown;
    };
    const QString bd = row({{0, "1+0+1"}, {2, "৭ দিন"}});
    const Case cases[] = {
        {"Tab.", "", {}},
        {"Tab.", "0+0+0", {"০ + ০ + ০ টি"}},
        {"Tab.", "১/২+০+১/২", {"১/২ + ০ + ১/২ টি"}},
        {"Tab.", "2/3+x+-4+1>2", {"০ + ০ + ১ ১/২ টি"}},
        {"Inj.", row({{12, "IM"}}), {"১ আম্পুল"}},
        {"Inj.", row({{12, "IM"}}) + "||" + row({{12, "IM"}, {9, "1"}}), {"১ আম্পুল, IM", "তারপর ১ আম্পুল, IM"}},
        {"IV Infusion", row({{12, "IV"}, {15, "100 ml NS"}, {16, "30 drops/min"}}),
         {"১ Bag, (IV), Dilution: 100 ml NS, Rate: 30 drops/min"}},
        {"IV Infusion", row({{12, "IV"}, {15, "100 ml NS"}, {16, "30 drops/min"}}) + "||" + row({}),
         {"১ Bag, IV, 100 ml NS, 30 drops/min", "তারপর ১ Bag"}},
        {"Insulin Pen", row({{0, "10+0+8"}}), {"10+0+8 Unit SC"}},
        {"Tab.", bd + "||" + row({{0, "1+0+0"}, {9, "1"}}), {"১ + ০ + ১ টি", "তারপর ১ + ০ + ০ টি"}},
        {"Tab.", bd + "||" + row({{0, "1+0+0"}, {9, "0"}}), {"১ + ০ + ১ টি", "১ + ০ + ০ টি"}},
        {"Tab.", bd + "||1+0+0", {"১ + ০ + ১ টি", "তারপর ১ + ০ + ০ টি"}},
        {"Tab.", bd + "||" + row({{0, ">"}}) + "||" + row({{0, "0+1+0"}}), {"১ + ০ + ১ টি", "তারপর ০ + ১ + ০ টি"}},
    };
    for (const Case &c : cases) {
        QStringList shown;
        for (const auto &r : t::doseRows(QString::fromUtf8(c.form), c.dosage))
            shown.append(t::rowText(r));
        EXPECT_EQ(shown.join(" / ").toStdString(), c.shown.join(" / ").toStdString()) << c.form << " " << qPrintable(c.dosage);
    }
    EXPECT_EQ(t::countCode("-4"), -4);
    EXPECT_EQ(t::parseFractionToCode("3/4"), -3);
    EXPECT_EQ(t::parseFractionToCode("1/2/3"), 0);
}

TEST(MedicineCardTexts, DurationsAndTheirParsing)
{
    const std::pair<QString, QString> phrases[] = {
        {row({{2, "৭ দিন"}, {3, "x"}, {4, "২"}, {5, "মাস"}}), "৭ দিন, পর পর ২ মাস পর্যন্ত"},
        {row({{2, "৭ দিন"}, {3, "x"}, {4, "২"}, {5, "মাস"}, {10, "1"}}), "৭ দিন, পর পর এভাবে ২ মাস পর্যন্ত"},
        {row({{2, "৭ দিন"}, {3, "x"}, {5, "চলবে"}}), "৭ দিন, পর পর চলবে"},
        {row({{2, "0 দিন"}}), "দিন"},
        {row({{2, "আরও ৫ দিন চলবে"}}), "চলবে"},
    };
    for (const auto &[stored, shown] : phrases)
        EXPECT_EQ(t::durationForDisplay({.dosage = stored}), shown) << qPrintable(stored);

    EXPECT_EQ(t::parseDuration("7 days"), (t::Duration{"7", "Days"}));
    EXPECT_EQ(t::parseDuration("2 HOURS"), (t::Duration{"2", "Hours"}));
    EXPECT_EQ(t::parseDuration("0 সপ্তাহ"), (t::Duration{"", "সপ্তাহ"}));
    EXPECT_EQ(t::parseDuration("Continues"), (t::Duration{"চলবে", "চলবে"}));
    EXPECT_EQ(t::parseDuration(""), (t::Duration{"", "Days"}));
    EXPECT_EQ(t::durationForDisplay({.duration = {"", "মাস"}, .interval = "x", .tillNumber = "৩", .tillUnit = "মাস"}),
              "মাস পর পর, এভাবে ৩ মাস পর্যন্ত");
    EXPECT_EQ(t::durationForDisplay({.duration = {"", "Days"}}), "");
}

} // namespace
} // namespace orvanta
