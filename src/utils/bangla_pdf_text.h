#pragma once
// Bangla in printed documents. SafeBanglaFont loads the Bangla print font once per process
// (the "Kalpurush" family of the settings, served by Noto Sans Bengali); banglaAwarePdfText
// builds a text element for any mix of Latin and Bangla, each run in its own font, all on one
// baseline; safeBanglaFix cleans a text for print; splitByBanglaScript cuts a text into runs of
// one script.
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

// Empty text: an empty box. Otherwise one text element whose runs are cut at every change of
// script, each run in its own font: Bangla (U+0980..U+09FF) in the Bangla font, everything else
// in `latinFont`. Spaces, digits, punctuation and joiners belong to the run they follow (at the
// start, to the run after them). Every character is kept. The alignment applies to the whole
// text. Throws BanglaFontStateError for Bangla before SafeBanglaFont::ensure loaded a font.
PdfTextElement banglaAwarePdfText(const QString &text, const std::optional<QFont> &latinFont,
                                  const PdfTextStyle &style = {});

// The text without invisible characters (zero-width spaces and marks, embedding and override
// controls, word joiner, byte order mark), keeping a zero-width non-joiner or joiner that stands
// between two Bangla characters, where it steers the shaping. Never fails. Every printed
// document passes its texts through it.
QString safeBanglaFix(const QString &text);

// Runs of Bangla (U+0980..U+09FF) and non-Bangla code points, in order; empty for "".
QList<BanglaScriptSegment> splitByBanglaScript(const QString &text);
// Runs for printing: cut where the script changes, neutral characters joined to a neighbour
// (see banglaAwarePdfText); empty for "".
QList<BanglaScriptSegment> splitForPrint(const QString &text);
// True when any code point lies in U+0980..U+09FF.
bool containsBangla(const QString &text);

} // namespace orvanta
