#include "widgets/ai/ai_disclaimer_banner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvanta {

const QString AiDisclaimerBanner::kEnglish = QStringLiteral(
    "AI-generated · for physician use only · final clinical decision rests with the physician · use with caution");
const QString AiDisclaimerBanner::kBangla = QStringLiteral(
    "AI-প্রস্তুত · শুধু চিকিৎসকের ব্যবহারের জন্য · চূড়ান্ত চিকিৎসা সিদ্ধান্ত চিকিৎসকের · সতর্কতার সাথে ব্যবহার করুন");

AiDisclaimerBanner::AiDisclaimerBanner(bool dark, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ai_disclaimer_banner"));
    setStyleSheet(dark ? QStringLiteral("#ai_disclaimer_banner { background: #3B2F12; border: 1px solid #B45309;"
                                        " border-radius: 8px; } QLabel { color: #FDE68A; }")
                       : QStringLiteral("#ai_disclaimer_banner { background: #FFFBEB; border: 1px solid #FCD34D;"
                                        " border-radius: 8px; } QLabel { color: #78350F; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    for (const QString &text : {kEnglish, kBangla}) {
        auto *line = new QLabel(text, this);
        line->setWordWrap(true);
        line->setStyleSheet(QStringLiteral("font-size: 11px;"));
        column->addWidget(line);
    }
}

} // namespace orvanta
