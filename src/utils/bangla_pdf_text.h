#pragma once
// Bangla in printed documents. SafeBanglaFont loads the Bangla print font once per process
// (the "Kalpurush" family of the settings, served by Noto Sans Bengali); banglaAwarePdfText
// builds a text element for any mix of Latin and Bangla, each run in its own font;
// splitByBanglaScript cuts a text into runs of one script.
//
// Needs a QGuiApplication (fonts). Event loop thread only.

#include "utils/pdf_text_element.h"

#include <QCoro/QCoroTask>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace orvanta {

// Drawing Bangla before the font is loaded.
class BanglaFontStateError : public std::logic_error
{
public:
    BanglaFontStateError();
};

struct BanglaScriptSegment
{
    QString text;
    bool isBangla = false;

    friend bool operator==(const BanglaScriptSegment &, const BanglaScriptSegment &) = default;
};

class SafeBanglaFont
{
public:
    static constexpr const char *kFamilyName = "Kalpurush";

    // Completes when loading has been attempted. The first call loads (the installed Bangla
    // family, else the bundled font file read off the event loop); concurrent callers share
    // that one load; later calls return at once, found or not.
    static QCoro::Task<void> ensure();

    // The loaded font; throws BanglaFontStateError when none is loaded.
    static QFont kalpurush();
    // A left-aligned black text in the Bangla font; throws BanglaFontStateError without one.
    static PdfTextElement banglaText(const QString &text, std::optional<QFont::Weight> weight, qreal fontSize);

    static bool isLoaded();
    static bool isShapingReady();
    static int loadCount();

    // Test hooks: forget everything, and point the two sources elsewhere.
    static void resetForTesting();
    static void setSourcesForTesting(const QString &installedFamily, const QString &bundledFile);
};

struct PdfTextStyle
{
    std::optional<QColor> color;
    qreal fontSize = 10;
    std::optional<QFont::Weight> fontWeight;
    std::optional<Qt::Alignment> textAlign;
};

// Empty text: an empty box. Latin only: one text in `latinFont` with the alignment. One Bangla
// run: one text in the Bangla font, no alignment. Mixed: a wrapping row, one element per run
// (spacing 2). Throws BanglaFontStateError for Bangla before SafeBanglaFont::ensure loaded a font.
PdfTextElement banglaAwarePdfText(const QString &text, const std::optional<QFont> &latinFont,
                                  const PdfTextStyle &style = {});

// Runs of Bangla (U+0980..U+09FF) and non-Bangla code points, in order; empty for "".
QList<BanglaScriptSegment> splitByBanglaScript(const QString &text);
// True when any code point lies in U+0980..U+09FF.
bool containsBangla(const QString &text);

} // namespace orvanta
