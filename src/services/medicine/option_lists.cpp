// The built-in choices of every remembered option field, in Bangla and in English, in the
// order they are offered. Generated from the field lists; edit with care: the texts are
// what the doctor sees and what the usage counts are keyed by.

#include "services/medicine/option_lists.h"

namespace orvanta {

const OptionLists::Table &OptionLists::table()
{
    static const Table lists{
        {OptionType::injectionFrequency,
         {{QStringLiteral("দিনে ১ বার"), QStringLiteral("দিনে ২ বার"), QStringLiteral("দিনে ৩ বার"), QStringLiteral("৪ ঘণ্টা পর পর"), QStringLiteral("৬ ঘণ্টা পর পর"), QStringLiteral("৮ ঘণ্টা পর পর"), QStringLiteral("১২ ঘণ্টা পর পর"), QStringLiteral("STAT (এখনই)"), QStringLiteral("লোডিং ডোজ"), QStringLiteral("মেইনটেনেন্স ডোজ"), QStringLiteral("প্রি-মেডিকেশন (৫ মিনিট আগে)"), QStringLiteral("প্রি-মেডিকেশন (১৫ মিনিট আগে)"), QStringLiteral("প্রি-মেডিকেশন (৩০ মিনিট আগে)"), QStringLiteral("সপ্তাহে ১ বার"), QStringLiteral("সপ্তাহে ২ বার"), QStringLiteral("সপ্তাহে ৩ বার"), QStringLiteral("মাসে ১ বার"), QStringLiteral("প্রতি ২ সপ্তাহে"), QStringLiteral("প্রতি ৩ সপ্তাহে"), QStringLiteral("প্রতি ৪ সপ্তাহে"), QStringLiteral("প্রয়োজনে"), QStringLiteral("দিনে ৪ বার"), QStringLiteral("২৪ ঘণ্টা পর পর"), QStringLiteral("একদিন পর পর"), QStringLiteral("প্রতি ৩ মাসে"), QStringLiteral("প্রতি ৬ মাসে"), QStringLiteral("বছরে ১ বার"), QStringLiteral("ঘুমানোর আগে"), QStringLiteral("সকালে"), QStringLiteral("রাতে"), QStringLiteral("সকালে ও রাতে"), QStringLiteral("খাবারের সাথে")},
          {QStringLiteral("Once daily"), QStringLiteral("Twice daily"), QStringLiteral("Three times daily"), QStringLiteral("Every 4 hours"), QStringLiteral("Every 6 hours"), QStringLiteral("Every 8 hours"), QStringLiteral("Every 12 hours"), QStringLiteral("STAT (now)"), QStringLiteral("Loading dose"), QStringLiteral("Maintenance dose"), QStringLiteral("Pre-med (5 min before)"), QStringLiteral("Pre-med (15 min before)"), QStringLiteral("Pre-med (30 min before)"), QStringLiteral("Once weekly"), QStringLiteral("Twice weekly"), QStringLiteral("Three times weekly"), QStringLiteral("Once monthly"), QStringLiteral("Every 2 weeks"), QStringLiteral("Every 3 weeks"), QStringLiteral("Every 4 weeks"), QStringLiteral("As needed"), QStringLiteral("4 times daily"), QStringLiteral("Every 24 hours"), QStringLiteral("Alternate day"), QStringLiteral("Every 3 months"), QStringLiteral("Every 6 months"), QStringLiteral("Yearly"), QStringLiteral("At bedtime"), QStringLiteral("In the morning"), QStringLiteral("At night"), QStringLiteral("Morning & night"), QStringLiteral("With meals")}}},
        {OptionType::injectionUnit,
         {{QStringLiteral("অ্যাম্পুল"), QStringLiteral("ভায়াল"), QStringLiteral("বোতল"), QStringLiteral("ব্যাগ"), QStringLiteral("পিএফএস"), QStringLiteral("কার্ট্রিজ"), QStringLiteral("সিরিঞ্জ"), QStringLiteral("পেন"), QStringLiteral("মি.লি."), QStringLiteral("ml"), QStringLiteral("ইউনিট"), QStringLiteral("লিটার"), QStringLiteral("ফোঁটা/মিনিট"), QStringLiteral("মি.লি./ঘণ্টা"), QStringLiteral("মাইক্রোগ্রাম/কেজি/মিনিট"), QStringLiteral("আই.ইউ."), QStringLiteral("মি.গ্রা."), QStringLiteral("গ্রাম"), QStringLiteral("মাইক্রোগ্রাম"), QStringLiteral("প্রিফিল্ড সিরিঞ্জ"), QStringLiteral("ডোজ")},
          {QStringLiteral("Ampoule"), QStringLiteral("Vial"), QStringLiteral("Bottle"), QStringLiteral("Bag"), QStringLiteral("PFS"), QStringLiteral("Cartridge"), QStringLiteral("Syringe"), QStringLiteral("Pen"), QStringLiteral("mL"), QStringLiteral("ml"), QStringLiteral("Unit"), QStringLiteral("Litre"), QStringLiteral("drops/min"), QStringLiteral("mL/hour"), QStringLiteral("mcg/kg/min"), QStringLiteral("IU"), QStringLiteral("mg"), QStringLiteral("g"), QStringLiteral("mcg"), QStringLiteral("Prefilled syringe"), QStringLiteral("Dose")}}},
        {OptionType::injectionRoute,
         {{QStringLiteral("চামড়ার নিচে "), QStringLiteral("মাংসে "), QStringLiteral("শিরায় "), QStringLiteral("চামড়ায় "), QStringLiteral("IV ইনফিউশন"), QStringLiteral("IV বোলাস"), QStringLiteral("ধীরে শিরায়"), QStringLiteral("ইন্ট্রা-আর্টিকুলার"), QStringLiteral("পেরি-আর্টিকুলার"), QStringLiteral("সাবকনজাংটিভাল"), QStringLiteral("ইন্ট্রাথেক্যাল"), QStringLiteral("এপিডুরাল")},
          {QStringLiteral("Subcutaneous"), QStringLiteral("Intramuscular"), QStringLiteral("Intravenous"), QStringLiteral("Intradermal"), QStringLiteral("IV infusion"), QStringLiteral("IV bolus"), QStringLiteral("Slow IV"), QStringLiteral("Intra-articular"), QStringLiteral("Peri-articular"), QStringLiteral("Subconjunctival"), QStringLiteral("Intrathecal"), QStringLiteral("Epidural")}}},
        {OptionType::ivDilution,
         {{QStringLiteral("সরাসরি"), QStringLiteral("৫ মি.লি. পানির সাথে মিশিয়ে"), QStringLiteral("১০ মি.লি. পানির সাথে মিশিয়ে"), QStringLiteral("৫০ মি.লি. নরমাল স্যালাইনে মিশিয়ে"), QStringLiteral("১০০ মি.লি. নরমাল স্যালাইনে মিশিয়ে"), QStringLiteral("৫০০ মি.লি. নরমাল স্যালাইনে মিশিয়ে"), QStringLiteral("১০০ মি.লি. ৫% ডেক্সট্রোজে মিশিয়ে"), QStringLiteral("২৫০ মি.লি. নরমাল স্যালাইনে মিশিয়ে"), QStringLiteral("১০০০ মি.লি. নরমাল স্যালাইনে মিশিয়ে"), QStringLiteral("২৫০ মি.লি. ৫% ডেক্সট্রোজে মিশিয়ে"), QStringLiteral("৫০০ মি.লি. ৫% ডেক্সট্রোজে মিশিয়ে"), QStringLiteral("হার্টম্যান দ্রবণে মিশিয়ে"), QStringLiteral("১০ মি.লি. ডিস্টিল্ড ওয়াটারে মিশিয়ে")},
          {QStringLiteral("Direct"), QStringLiteral("Mix with 5 mL water"), QStringLiteral("Mix with 10 mL water"), QStringLiteral("Mix in 50 mL normal saline"), QStringLiteral("Mix in 100 mL normal saline"), QStringLiteral("Mix in 500 mL normal saline"), QStringLiteral("Mix in 100 mL 5% dextrose"), QStringLiteral("Mix in 250 mL normal saline"), QStringLiteral("Mix in 1000 mL normal saline"), QStringLiteral("Mix in 250 mL 5% dextrose"), QStringLiteral("Mix in 500 mL 5% dextrose"), QStringLiteral("Mix in Hartmann's solution"), QStringLiteral("Mix in 10 mL distilled water")}}},
        {OptionType::ivInfusionRate,
         {{QStringLiteral("২০ ফোঁটা/মিনিট"), QStringLiteral("৩০ ফোঁটা/মিনিট"), QStringLiteral("৬০ ফোঁটা/মিনিট"), QStringLiteral("১২০ ফোঁটা/মিনিট"), QStringLiteral("চলবে"), QStringLiteral("১০ ফোঁটা/মিনিট"), QStringLiteral("৪০ ফোঁটা/মিনিট"), QStringLiteral("১০ মি.লি./ঘণ্টা"), QStringLiteral("২৫ মি.লি./ঘণ্টা"), QStringLiteral("৫০ মি.লি./ঘণ্টা"), QStringLiteral("১০০ মি.লি./ঘণ্টা"), QStringLiteral("১২৫ মি.লি./ঘণ্টা"), QStringLiteral("ধীরে ধীরে (৩০ মিনিটে)"), QStringLiteral("১ ঘণ্টায়"), QStringLiteral("২ ঘণ্টায়"), QStringLiteral("৪ ঘণ্টায়"), QStringLiteral("৬ ঘণ্টায়"), QStringLiteral("৮ ঘণ্টায়"), QStringLiteral("১২ ঘণ্টায়"), QStringLiteral("২৪ ঘণ্টায়")},
          {QStringLiteral("20 drops/min"), QStringLiteral("30 drops/min"), QStringLiteral("60 drops/min"), QStringLiteral("10 drops/min"), QStringLiteral("40 drops/min"), QStringLiteral("120 drops/min"), QStringLiteral("10 mL/hour"), QStringLiteral("25 mL/hour"), QStringLiteral("50 mL/hour"), QStringLiteral("100 mL/hour"), QStringLiteral("125 mL/hour"), QStringLiteral("Slowly over 30 min"), QStringLiteral("Over 1 hour"), QStringLiteral("Over 2 hours"), QStringLiteral("Over 4 hours"), QStringLiteral("Over 6 hours"), QStringLiteral("Over 8 hours"), QStringLiteral("Over 12 hours"), QStringLiteral("Over 24 hours")}}},
        {OptionType::syrupUnit,
         {{QStringLiteral("চামচ (5 ml)"), QStringLiteral("মি.লি."), QStringLiteral("ml"), QStringLiteral("ফোঁটা"), QStringLiteral("চা চামচ"), QStringLiteral("টেবিল চামচ"), QStringLiteral("কাপ"), QStringLiteral("আউন্স"), QStringLiteral("স্কুপ"), QStringLiteral("প্যাকেট"), QStringLiteral("স্যাশে")},
          {QStringLiteral("spoon (5 ml)"), QStringLiteral("mL"), QStringLiteral("ml"), QStringLiteral("drops"), QStringLiteral("tsf"), QStringLiteral("tbsf"), QStringLiteral("cup"), QStringLiteral("oz"), QStringLiteral("scoop"), QStringLiteral("sachet")}}},
        {OptionType::tabletUnit,
         {{QStringLiteral("টি"), QStringLiteral("টা"), QStringLiteral("ট্যাবলেট")},
          {QStringLiteral("tab"), QStringLiteral("pcs"), QStringLiteral("tabs"), QStringLiteral("tablet"), QStringLiteral("tablets")}}},
        {OptionType::durationUnit,
         {{QStringLiteral("দিন"), QStringLiteral("সপ্তাহ"), QStringLiteral("মাস"), QStringLiteral("বছর"), QStringLiteral("চলবে"), QStringLiteral("ঘণ্টা"), QStringLiteral("ডোজ"), QStringLiteral("বেলা")},
          {QStringLiteral("Hour"), QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"), QStringLiteral("Year"), QStringLiteral("Continue"), QStringLiteral("Ongoing"), QStringLiteral("Dose"), QStringLiteral("Doses")}}},
        {OptionType::tillUnit,
         {{QStringLiteral("দিন"), QStringLiteral("সপ্তাহ"), QStringLiteral("মাস"), QStringLiteral("বছর"), QStringLiteral("চলবে"), QStringLiteral("ঘণ্টা"), QStringLiteral("ডোজ"), QStringLiteral("বেলা")},
          {QStringLiteral("Hour"), QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"), QStringLiteral("Year"), QStringLiteral("Ongoing"), QStringLiteral("Continue"), QStringLiteral("Dose"), QStringLiteral("Doses")}}},
        {OptionType::dropFrequency,
         {{QStringLiteral("দিনে ১ বার"), QStringLiteral("দিনে ২ বার"), QStringLiteral("দিনে ৩ বার"), QStringLiteral("দিনে ৪ বার"), QStringLiteral("৪ ঘণ্টা পর পর"), QStringLiteral("৬ ঘণ্টা পর পর"), QStringLiteral("৮ ঘণ্টা পর পর"), QStringLiteral("রাতে ১ বার"), QStringLiteral("সকালে ১ বার"), QStringLiteral("সপ্তাহে ১ বার"), QStringLiteral("প্রয়োজনে"), QStringLiteral("২ ঘণ্টা পর পর"), QStringLiteral("১২ ঘণ্টা পর পর"), QStringLiteral("একদিন পর পর"), QStringLiteral("সপ্তাহে ২ বার"), QStringLiteral("সপ্তাহে ৩ বার"), QStringLiteral("ঘুমানোর আগে"), QStringLiteral("সকালে ও রাতে"), QStringLiteral("একবারই (স্ট্যাট)")},
          {QStringLiteral("Every 2 hours"), QStringLiteral("Every 4 hours"), QStringLiteral("Every 6 hours"), QStringLiteral("3 times daily"), QStringLiteral("4 times daily"), QStringLiteral("Once daily"), QStringLiteral("Twice daily"), QStringLiteral("Every 8 hours"), QStringLiteral("Every 12 hours"), QStringLiteral("Once at night"), QStringLiteral("In the morning"), QStringLiteral("Once weekly"), QStringLiteral("Twice weekly"), QStringLiteral("Three times weekly"), QStringLiteral("Alternate day"), QStringLiteral("At bedtime"), QStringLiteral("Morning & night"), QStringLiteral("As needed"), QStringLiteral("Single dose (STAT)")}}},
        {OptionType::topicalFrequency,
         {{QStringLiteral("দিনে ১ বার"), QStringLiteral("দিনে ২ বার"), QStringLiteral("দিনে ৩ বার"), QStringLiteral("দিনে ৪ বার"), QStringLiteral("৪ ঘণ্টা পর পর"), QStringLiteral("৬ ঘণ্টা পর পর"), QStringLiteral("৮ ঘণ্টা পর পর"), QStringLiteral("১২ ঘণ্টা পর পর"), QStringLiteral("রাতে ১ বার"), QStringLiteral("সকালে ১ বার"), QStringLiteral("সপ্তাহে ১ বার"), QStringLiteral("প্রয়োজনে"), QStringLiteral("একদিন পর পর"), QStringLiteral("সপ্তাহে ২ বার"), QStringLiteral("সপ্তাহে ৩ বার"), QStringLiteral("ঘুমানোর আগে"), QStringLiteral("সকালে ও রাতে"), QStringLiteral("গোসলের পরে")},
          {QStringLiteral("Once daily"), QStringLiteral("Twice daily"), QStringLiteral("3 times daily"), QStringLiteral("4 times daily"), QStringLiteral("Once at night"), QStringLiteral("In the morning"), QStringLiteral("Every alternate day"), QStringLiteral("As needed"), QStringLiteral("Every 4 hours"), QStringLiteral("Every 6 hours"), QStringLiteral("Every 8 hours"), QStringLiteral("Every 12 hours"), QStringLiteral("Once weekly"), QStringLiteral("Twice weekly"), QStringLiteral("Three times weekly"), QStringLiteral("At bedtime"), QStringLiteral("Morning & night"), QStringLiteral("After bath")}}},
        {OptionType::dropTarget,
         {{QStringLiteral("উভয় চোখে"), QStringLiteral("ডান চোখে"), QStringLiteral("বাম চোখে"), QStringLiteral("উভয় কানে"), QStringLiteral("ডান কানে"), QStringLiteral("বাম কানে"), QStringLiteral("উভয় নাকে"), QStringLiteral("ডান নাকে"), QStringLiteral("বাম নাকে"), QStringLiteral("আক্রান্ত চোখে"), QStringLiteral("আক্রান্ত কানে")},
          {QStringLiteral("Both eyes"), QStringLiteral("Right eye"), QStringLiteral("Left eye"), QStringLiteral("Both ears"), QStringLiteral("Right ear"), QStringLiteral("Left ear"), QStringLiteral("Both nostrils"), QStringLiteral("Right nostril"), QStringLiteral("Left nostril"), QStringLiteral("Affected eye"), QStringLiteral("Affected ear")}}},
        {OptionType::dropQuantity,
         {{QStringLiteral("০.৫"), QStringLiteral("১"), QStringLiteral("১.৫"), QStringLiteral("২"), QStringLiteral("২.৫"), QStringLiteral("৩"), QStringLiteral("৩.৫"), QStringLiteral("৪"), QStringLiteral("৪.৫"), QStringLiteral("৫"), QStringLiteral("৬"), QStringLiteral("৭"), QStringLiteral("৮"), QStringLiteral("৯"), QStringLiteral("১০")},
          {QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("3.5"), QStringLiteral("4"), QStringLiteral("4.5"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")}}},
        {OptionType::dropUnit,
         {{QStringLiteral("ফোঁটা"), QStringLiteral("চাপ"), QStringLiteral("স্প্রে"), QStringLiteral("মাইক্রোড্রপ"), QStringLiteral("পাফ")},
          {QStringLiteral("drop"), QStringLiteral("puff"), QStringLiteral("spray"), QStringLiteral("microdrop"), QStringLiteral("drops")}}},
        {OptionType::applicationArea,
         {{QStringLiteral("আক্রান্ত স্থানে"), QStringLiteral("মুখে"), QStringLiteral("হাতে"), QStringLiteral("পায়ে"), QStringLiteral("পেটে"), QStringLiteral("পিঠে"), QStringLiteral("মাথায়"), QStringLiteral("গলায়"), QStringLiteral("বুকে"), QStringLiteral("কোমরে"), QStringLiteral("সারা শরীরে (ঘাড়ের নিচ থেকে)"), QStringLiteral("মাথার ত্বকে"), QStringLiteral("ভাঁজযুক্ত স্থানে"), QStringLiteral("ক্ষতস্থানে"), QStringLiteral("ক্ষতস্থানের চারপাশে"), QStringLiteral("আঙুলের ফাঁকে"), QStringLiteral("নখে"), QStringLiteral("ঠোঁটে"), QStringLiteral("কুঁচকিতে"), QStringLiteral("বগলে")},
          {QStringLiteral("Affected area"), QStringLiteral("Face"), QStringLiteral("Hands"), QStringLiteral("Feet"), QStringLiteral("Abdomen"), QStringLiteral("Back"), QStringLiteral("Head"), QStringLiteral("Neck"), QStringLiteral("Chest"), QStringLiteral("Lower back"), QStringLiteral("Whole body below neck"), QStringLiteral("Scalp"), QStringLiteral("Skin folds"), QStringLiteral("On wound"), QStringLiteral("Around wound"), QStringLiteral("Between fingers"), QStringLiteral("Nails"), QStringLiteral("Lips"), QStringLiteral("Groin"), QStringLiteral("Armpits")}}},
        {OptionType::noseRoute,
         {{QStringLiteral("উভয় নাকে"), QStringLiteral("ডান নাকে"), QStringLiteral("বাম নাকে")},
          {QStringLiteral("Both nostrils"), QStringLiteral("Right nostril"), QStringLiteral("Left nostril")}}},
        {OptionType::sprayUnit,
         {{QStringLiteral("ফোঁটা"), QStringLiteral("চাপ"), QStringLiteral("স্প্রে"), QStringLiteral("পাফ")},
          {QStringLiteral("drop"), QStringLiteral("puff"), QStringLiteral("spray")}}},
        {OptionType::inhalerUnit,
         {{QStringLiteral("পাফ"), QStringLiteral("ইনহেলেশন"), QStringLiteral("ডোজ"), QStringLiteral("অ্যাকচুয়েশন"), QStringLiteral("স্প্রে"), QStringLiteral("চাপ"), QStringLiteral("ফোঁটা"), QStringLiteral("ক্যাপসুল (রোটাক্যাপ)"), QStringLiteral("রেসপিউল"), QStringLiteral("নেবুলাইজেশন")},
          {QStringLiteral("puff"), QStringLiteral("inhalation"), QStringLiteral("dose"), QStringLiteral("actuation"), QStringLiteral("spray"), QStringLiteral("puff"), QStringLiteral("drop"), QStringLiteral("rotacap"), QStringLiteral("respule"), QStringLiteral("nebulization")}}},
        {OptionType::inhalerDevice,
         {{QStringLiteral("MDI"), QStringLiteral("DPI"), QStringLiteral("নেবুলাইজার"), QStringLiteral("স্পেসার"), QStringLiteral("সাব-লিঙ্গুয়াল স্প্রে"), QStringLiteral("অরাল স্প্রে"), QStringLiteral("টপিকাল স্প্রে"), QStringLiteral("ন্যাজাল স্প্রে"), QStringLiteral("রোটাহেলার"), QStringLiteral("স্পেসারসহ ইনহেলার"), QStringLiteral("ডিস্কাস"), QStringLiteral("টারবুহেলার"), QStringLiteral("হ্যান্ডিহেলার"), QStringLiteral("ব্রিজহেলার")},
          {QStringLiteral("MDI"), QStringLiteral("DPI"), QStringLiteral("Nebulizer"), QStringLiteral("Spacer"), QStringLiteral("Sublingual spray"), QStringLiteral("Oral spray"), QStringLiteral("Topical spray"), QStringLiteral("Nasal spray"), QStringLiteral("Rotahaler"), QStringLiteral("Inhaler with spacer"), QStringLiteral("Diskus"), QStringLiteral("Turbuhaler"), QStringLiteral("Handihaler"), QStringLiteral("Breezhaler")}}},
        {OptionType::inhalerRoute,
         {{QStringLiteral("মুখে"), QStringLiteral("নাকে"), QStringLiteral("মুখ ও নাকে"), QStringLiteral("জিহ্বার নিচে"), QStringLiteral("গালের ভিতরে"), QStringLiteral("গলায়"), QStringLiteral("বাহ্যিকভাবে"), QStringLiteral("শ্বাসের মাধ্যমে")},
          {QStringLiteral("Oral"), QStringLiteral("Nasal"), QStringLiteral("Oral & nasal"), QStringLiteral("Under tongue"), QStringLiteral("Inside cheek"), QStringLiteral("Throat"), QStringLiteral("External"), QStringLiteral("By inhalation")}}},
        {OptionType::suppositoryRoute,
         {{QStringLiteral("মলদ্বারে"), QStringLiteral("যোনিতে"), QStringLiteral("পায়ুপথে"), QStringLiteral("যোনিপথে")},
          {QStringLiteral("Rectal"), QStringLiteral("Vaginal"), QStringLiteral("Per rectum (PR)"), QStringLiteral("Per vagina (PV)")}}},
        {OptionType::applicationTime,
         {{QStringLiteral("মল ত্যাগের পর"), QStringLiteral("রাতে শোবার আগে"), QStringLiteral("সকালে"), QStringLiteral("গোসলের পর"), QStringLiteral("খাবার আগে"), QStringLiteral("খাবার পরে"), QStringLiteral("গোসলের আগে"), QStringLiteral("রাতে"), QStringLiteral("দুপুরে"), QStringLiteral("সকালে ও রাতে"), QStringLiteral("দিনে ২ বার"), QStringLiteral("দিনে ৩ বার"), QStringLiteral("প্রয়োজনে")},
          {QStringLiteral("After bowel movement"), QStringLiteral("Before bedtime"), QStringLiteral("Morning"), QStringLiteral("After bath"), QStringLiteral("Before meal"), QStringLiteral("After meal"), QStringLiteral("Before bath"), QStringLiteral("At night"), QStringLiteral("Noon"), QStringLiteral("Morning & night"), QStringLiteral("Twice daily"), QStringLiteral("3 times daily"), QStringLiteral("As needed")}}},
        {OptionType::applicationInstruction,
         {{QStringLiteral("পাতলা করে লাগাবেন"), QStringLiteral("মূলকালে / ঘষে ঘষে"), QStringLiteral("আলতো করে লাগাবেন"), QStringLiteral("পুরো শরীরে লাগাবেন"), QStringLiteral("পরিস্কার শুকনো ত্বকে"), QStringLiteral("গোসলের পর লাগাবেন"), QStringLiteral("আলতোভাবে মালিশ করবেন"), QStringLiteral("ঘষবেন না"), QStringLiteral("লাগানোর পর হাত ধুয়ে ফেলবেন"), QStringLiteral("ব্যান্ডেজ দিয়ে ঢাকবেন না"), QStringLiteral("কিছুক্ষণ পর ধুয়ে ফেলবেন"), QStringLiteral("ঢেকে রাখবেন"), QStringLiteral("শুকনো ত্বকে লাগাবেন"), QStringLiteral("চোখের সংস্পর্শ এড়িয়ে চলবেন"), QStringLiteral("রোদে যাওয়ার আগে লাগাবেন")},
          {QStringLiteral("Apply thinly"), QStringLiteral("Rub in gently"), QStringLiteral("Apply lightly"), QStringLiteral("Apply to whole body"), QStringLiteral("On clean dry skin"), QStringLiteral("Apply after bath"), QStringLiteral("Massage gently"), QStringLiteral("Do not rub"), QStringLiteral("Wash hands after applying"), QStringLiteral("Do not cover with bandage"), QStringLiteral("Wash off after some time"), QStringLiteral("Keep covered"), QStringLiteral("Apply on dry skin"), QStringLiteral("Avoid contact with eyes"), QStringLiteral("Apply before sun exposure")}}},
        {OptionType::injectionQuantity,
         {{QStringLiteral("০.৫"), QStringLiteral("১"), QStringLiteral("১.৫"), QStringLiteral("২"), QStringLiteral("২.৫"), QStringLiteral("৩"), QStringLiteral("৩.৫"), QStringLiteral("৪"), QStringLiteral("৪.৫"), QStringLiteral("৫"), QStringLiteral("৬"), QStringLiteral("৭"), QStringLiteral("৮"), QStringLiteral("৯"), QStringLiteral("১০"), QStringLiteral("১২"), QStringLiteral("১৫"), QStringLiteral("২০"), QStringLiteral("২৫"), QStringLiteral("৩০"), QStringLiteral("৪০"), QStringLiteral("৫০"), QStringLiteral("১০০")},
          {QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("3.5"), QStringLiteral("4"), QStringLiteral("4.5"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("100")}}},
        {OptionType::inhalerQuantity,
         {{QStringLiteral("১"), QStringLiteral("২"), QStringLiteral("৩"), QStringLiteral("৪"), QStringLiteral("৫"), QStringLiteral("৬"), QStringLiteral("৭"), QStringLiteral("৮"), QStringLiteral("৯"), QStringLiteral("১০"), QStringLiteral("১/২")},
          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("1/2")}}},
    };
    return lists;
}

const QStringList &OptionLists::frequencies()
{
    static const QStringList list{QStringLiteral("দিনে ১ বার"), QStringLiteral("দিনে ২ বার"), QStringLiteral("দিনে ৩ বার"), QStringLiteral("দিনে ৪ বার"), QStringLiteral("রাতে ১ বার"), QStringLiteral("সকালে"), QStringLiteral("একদিন পর পর"), QStringLiteral("প্রয়োজনে")};
    return list;
}

} // namespace orvanta

namespace orvanta {

const QList<OptionType> &OptionLists::all()
{
    static const QList<OptionType> types = [] {
        QList<OptionType> t;
        for (int i = 0; i <= int(OptionType::inhalerQuantity); ++i)
            t.append(OptionType(i));
        return t;
    }();
    return types;
}

QString OptionLists::name(OptionType type)
{
    static const char *const names[] = {
        "injectionFrequency", "injectionUnit", "injectionRoute", "ivDilution", "ivInfusionRate", "syrupUnit", "tabletUnit",
        "durationUnit", "tillUnit", "dropFrequency", "topicalFrequency", "dropTarget", "dropQuantity", "dropUnit",
        "applicationArea", "noseRoute", "sprayUnit", "inhalerUnit", "inhalerDevice", "inhalerRoute", "suppositoryRoute",
        "applicationTime", "applicationInstruction", "injectionQuantity", "inhalerQuantity",
    };
    return QString::fromLatin1(names[int(type)]);
}

} // namespace orvanta
