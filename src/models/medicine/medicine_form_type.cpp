#include "models/medicine/medicine_form_type.h"

namespace orvanta {

namespace {

struct Row
{
    const char16_t *code, *nameEn, *nameBn, *category, *panel, *unit;
};

QString text(const char16_t *s) { return QString::fromUtf16(s); }

} // namespace

const QList<MedicineFormType> &MedicineFormType::all()
{
    // Order matters: it is the order of every menu that lists the forms. "Patch" (topical) and
    // "Gargle" (oral) stand last on purpose.
    static const QList<MedicineFormType> list = [] {
        static constexpr Row rows[] = {
            {u"Tab.", u"Tablet", u"ট্যাবলেট", u"oral", u"tablet", u"টি"},
            {u"Cap.", u"Capsule", u"ক্যাপসুল", u"oral", u"tablet", u"টি"},
            {u"Chew Tab.", u"Chewable Tablet", u"চিবানো ট্যাবলেট", u"oral", u"tablet", u"টি"},
            {u"Subl. Tab.", u"Sublingual Tablet", u"জিহ্বার নিচে ট্যাবলেট", u"oral", u"tablet", u"টি"},
            {u"Buccal Tab.", u"Buccal Tablet", u"গালের ভিতরে ট্যাবলেট", u"oral", u"tablet", u"টি"},
            {u"ODT", u"Orally Disintegrating", u"মুখে গলে যায়", u"oral", u"tablet", u"টি"},
            {u"Effervescent", u"Effervescent Tablet", u"ইফারভিসেন্ট ট্যাবলেট", u"oral", u"tablet", u"টি"},
            {u"Lozenge", u"Lozenge", u"লজেন্স", u"oral", u"tablet", u"টি"},
            {u"Syp.", u"Syrup", u"সিরাপ", u"oral", u"syrup", u"চামচ"},
            {u"Susp.", u"Suspension", u"সাসপেনশন", u"oral", u"syrup", u"চামচ"},
            {u"Drops", u"Oral Drops", u"ড্রপস", u"oral", u"nasal", u"ফোঁটা"},
            {u"Sachet", u"Sachet/Powder", u"স্যাশে/গুঁড়া", u"oral", u"syrup", u"প্যাকেট"},
            {u"Granules", u"Granules", u"গ্র্যানিউলস", u"oral", u"syrup", u"প্যাকেট"}, // keywords: টি
            {u"Sol.", u"Solution", u"সলিউশন", u"oral", u"syrup", u"চামচ"}, // keywords: টি
            {u"Oral Spray", u"Oral Spray", u"মুখে স্প্রে", u"oral", u"inhaler", u"চাপ"}, // keywords: টি
            {u"Subl. Spray", u"Sublingual Spray", u"জিহ্বার নিচে স্প্রে", u"oral", u"inhaler", u"চাপ"}, // keywords: টি
            {u"Inj.", u"Injection", u"ইনজেকশন", u"injection", u"injection", u"অ্যাম্পুল"},
            {u"IV Infusion", u"IV Infusion", u"আই.ভি ইনফিউশন", u"injection", u"injection", u"ব্যাগ"}, // keywords: অ্যাম্পুল
            {u"Microdrip", u"Microdrip Set", u"মাইক্রোড্রিপ", u"injection", u"injection", u"ব্যাগ"}, // keywords: টি
            {u"Microburette", u"Microburette", u"মাইক্রোবিউরেট", u"injection", u"injection", u"ব্যাগ"}, // keywords: টি
            {u"Infusion Pump", u"Infusion Pump", u"ইনফিউশন পাম্প", u"injection", u"injection", u"ব্যাগ"}, // keywords: টি
            {u"Syringe Pump", u"Syringe Pump", u"সিরিঞ্জ পাম্প", u"injection", u"injection", u"সিরিঞ্জ"}, // keywords: টি
            {u"PCA Pump", u"PCA Pump", u"পিসিএ পাম্প", u"injection", u"injection", u"সিরিঞ্জ"}, // keywords: টি
            {u"Dial-a-flow", u"Dial-a-flow", u"ডায়াল-এ-ফ্লো", u"injection", u"injection", u"ব্যাগ"}, // keywords: টি
            {u"Insulin", u"Insulin Pen", u"ইনসুলিন পেন", u"injection", u"injection", u"ইউনিট"}, // keywords: অ্যাম্পুল
            {u"Cream", u"Cream", u"ক্রিম", u"topical", u"topical", u"প্রয়োগ"},
            {u"Oint.", u"Ointment", u"মলম", u"topical", u"topical", u"প্রয়োগ"},
            {u"Gel", u"Gel", u"জেল", u"topical", u"topical", u"প্রয়োগ"},
            {u"Lotion", u"Lotion", u"লোশন", u"topical", u"topical", u"প্রয়োগ"},
            {u"Shampoo", u"Shampoo", u"শ্যাম্পু", u"topical", u"topical", u"প্রয়োগ"}, // keywords: অ্যাম্পুল ("sh-amp-oo")
            {u"Topical Spray", u"Topical Spray", u"বাহ্যিক স্প্রে", u"topical", u"topical", u"প্রয়োগ"}, // keywords: inhaler, টি
            {u"Topical Powder", u"Topical Powder", u"বাহ্যিক পাউডার", u"topical", u"topical", u"প্রয়োগ"}, // keywords: প্যাকেট
            {u"Lacquer", u"Nail Lacquer", u"নখের ল্যাকার", u"topical", u"topical", u"প্রয়োগ"}, // keywords: টি
            {u"Eye Drops", u"Eye Drops", u"চোখের ড্রপ", u"ophthalmic", u"nasal", u"ফোঁটা"},
            {u"Eye Oint.", u"Eye Ointment", u"চোখের মলম", u"ophthalmic", u"nasal", u"প্রয়োগ"}, // keywords: ফোঁটা
            {u"Eye Gel", u"Eye Gel", u"চোখের জেল", u"ophthalmic", u"nasal", u"প্রয়োগ"}, // keywords: ফোঁটা
            {u"Ear Drops", u"Ear Drops", u"কানের ড্রপ", u"otic", u"nasal", u"ফোঁটা"},
            {u"Nasal Spray", u"Nasal Spray", u"নাকের স্প্রে", u"nasal", u"nasal", u"চাপ"}, // keywords: ফোঁটা
            {u"Nasal Drops", u"Nasal Drops", u"নাকের ড্রপ", u"nasal", u"nasal", u"ফোঁটা"},
            {u"Nasal Oint.", u"Nasal Ointment", u"নাকের মলম", u"nasal", u"nasal", u"প্রয়োগ"}, // keywords: ফোঁটা
            {u"Inhaler", u"Inhaler", u"ইনহেলার", u"respiratory", u"inhaler", u"পাফ"},
            {u"Rotacaps", u"Rotacaps", u"রোটাক্যাপস", u"respiratory", u"inhaler", u"পাফ"},
            {u"Nebulizer", u"Nebulizer Solution", u"নেবুলাইজার", u"respiratory", u"inhaler", u"মি.লি."}, // keywords: পাফ
            {u"Supp.", u"Suppository", u"সাপোজিটরি", u"rectal", u"suppository", u"টি"},
            {u"Enema", u"Enema", u"এনিমা", u"rectal", u"suppository", u"টি"},
            {u"Vag. Tab.", u"Vaginal Tablet", u"যোনি ট্যাবলেট", u"vaginal", u"suppository", u"টি"},
            {u"Vag. Cream", u"Vaginal Cream", u"যোনি ক্রিম", u"vaginal", u"suppository", u"প্রয়োগ"},
            {u"Vag. Gel", u"Vaginal Gel", u"যোনি জেল", u"vaginal", u"suppository", u"প্রয়োগ"},
            {u"Vag. Pessary", u"Vaginal Pessary", u"যোনি পেসারি", u"vaginal", u"suppository", u"টি"},
            {u"Patch", u"Transdermal Patch", u"ত্বকের প্যাচ", u"topical", u"topical", u"টি"},
            {u"Gargle", u"Gargle/Mouthwash", u"গার্গল/মাউথওয়াশ", u"oral", u"syrup", u"মি.লি."}, // keywords: টি
        };
        QList<MedicineFormType> out;
        for (const Row &r : rows)
            out.append({text(r.code), text(r.nameEn), text(r.nameBn), text(r.category), text(r.panel), text(r.unit)});
        return out;
    }();
    return list;
}

const QStringList &MedicineFormType::categories()
{
    static const QStringList list{
        QStringLiteral("oral"),        QStringLiteral("injection"), QStringLiteral("topical"),
        QStringLiteral("ophthalmic"),  QStringLiteral("otic"),      QStringLiteral("nasal"),
        QStringLiteral("respiratory"), QStringLiteral("rectal"),    QStringLiteral("vaginal")};
    return list;
}

QList<MedicineFormType> MedicineFormType::getByCategory(const QString &category)
{
    QList<MedicineFormType> out;
    for (const MedicineFormType &f : all())
        if (f.category == category)
            out.append(f);
    return out;
}

std::optional<MedicineFormType> MedicineFormType::getByCode(const QString &text)
{
    for (const MedicineFormType &f : all())
        if (f.code.compare(text, Qt::CaseInsensitive) == 0 || f.nameEn.compare(text, Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

} // namespace orvanta
