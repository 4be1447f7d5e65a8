#pragma once
// The notice under AI output: "AI-generated · for physician use only · final clinical decision
// rests with the physician · use with caution", the same in Bangla below. A light form for
// light surfaces and a dark one for dark themes.

#include <QFrame>

namespace orvanta {

class AiDisclaimerBanner : public QFrame
{
    Q_OBJECT
public:
    static const QString kEnglish;
    static const QString kBangla;

    explicit AiDisclaimerBanner(bool dark = false, QWidget *parent = nullptr);
};

} // namespace orvanta
