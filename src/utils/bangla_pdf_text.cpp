#include "utils/bangla_pdf_text.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace orvanta {

namespace {

const char *const kStateError
    = "SafeBanglaFont not initialised or Kalpurush asset missing — call SafeBanglaFont.ensure() first.";

struct FontState
{
    std::optional<QFont> font;
    bool shapingReady = false;
    bool finished = false;
    std::optional<QFuture<QByteArray>> inFlight;
    int loads = 0;
    // The settings' "Kalpurush" is served by Noto Sans Bengali (free to ship).
    QString installedFamily = QStringLiteral("Noto Sans Bengali");
    QString bundledFile;
};

FontState &state()
{
    static FontState s;
    return s;
}

QString bundledFontPath()
{
    const FontState &s = state();
    if (!s.bundledFile.isEmpty())
        return s.bundledFile;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("assets/fonts/NotoSansBengali-Regular.ttf"));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool isBanglaCodePoint(char32_t cp) { return cp >= 0x0980 && cp <= 0x09FF; }

// Characters of no script of their own (spaces, digits, punctuation, joiners): they belong to
// the run around them rather than starting one.
bool isNeutral(char32_t cp)
{
    const QChar::Script script = QChar::script(cp);
    return script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown;
}

bool isInvisible(char16_t c)
{
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || c == 0x2060 || c == 0xFEFF;
}

QFont withWeight(QFont font, std::optional<QFont::Weight> weight, qreal size)
{
    font.setPointSizeF(size);
    font.setWeight(weight.value_or(QFont::Normal));
    return font;
}

} // namespace

BanglaFontStateError::BanglaFontStateError() : std::logic_error(kStateError) {}

QCoro::Task<void> SafeBanglaFont::ensure()
{
    FontState &s = state();
    if (s.finished)
        co_return;
    if (!s.inFlight) {
        ++s.loads;
        if (QFontDatabase::families().contains(s.installedFamily)) {
            s.font = QFont(s.installedFamily);
            s.shapingReady = true;
            s.finished = true;
            co_return;
        }
        qDebug().noquote() << "SafeBanglaFont: font manager init failed: family" << s.installedFamily
                           << "not installed";
        s.inFlight = QtConcurrent::run(readFile, bundledFontPath());
    }
    const QFuture<QByteArray> load = *s.inFlight;
    const QByteArray bytes = co_await load;
    if (s.finished) // another caller of the same load got here first
        co_return;
    s.inFlight.reset();
    const int id = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty())
        qDebug().noquote() << "SafeBanglaFont: Kalpurush direct load also failed: cannot load" << bundledFontPath();
    else
        s.font = QFont(families.first());
    s.shapingReady = false;
    s.finished = true;
}

QFont SafeBanglaFont::kalpurush()
{
    if (!state().font)
        throw BanglaFontStateError();
    return *state().font;
}

PdfTextElement SafeBanglaFont::banglaText(const QString &text, std::optional<QFont::Weight> weight, qreal fontSize)
{
    return PdfTextElement::text({text, withWeight(kalpurush(), weight, fontSize), Qt::black, true}, Qt::AlignLeft);
}

bool SafeBanglaFont::isLoaded() { return state().font.has_value(); }
bool SafeBanglaFont::isShapingReady() { return state().shapingReady; }
int SafeBanglaFont::loadCount() { return state().loads; }

void SafeBanglaFont::resetForTesting()
{
    FontState &s = state();
    s.font.reset();
    s.shapingReady = false;
    s.finished = false;
    s.inFlight.reset();
    s.loads = 0;
}

void SafeBanglaFont::setSourcesForTesting(const QString &installedFamily, const QString &bundledFile)
{
    state().installedFamily = installedFamily;
    state().bundledFile = bundledFile;
}

QList<BanglaScriptSegment> splitByBanglaScript(const QString &text)
{
    QList<BanglaScriptSegment> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        auto codePointAt = [&text](qsizetype at, qsizetype *len) -> char32_t {
            if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
                *len = 2;
                return QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
            }
            *len = 1;
            return text.at(at).unicode();
        };
        qsizetype len = 0;
        const bool bangla = isBanglaCodePoint(codePointAt(i, &len));
        i += len;
        while (i < text.size() && isBanglaCodePoint(codePointAt(i, &len)) == bangla)
            i += len;
        out.append({text.mid(start, i - start), bangla});
    }
    return out;
}

bool containsBangla(const QString &text)
{
    for (const char32_t cp : text.toUcs4())
        if (isBanglaCodePoint(cp))
            return true;
    return false;
}

QList<BanglaScriptSegment> splitForPrint(const QString &text)
{
    QList<BanglaScriptSegment> out;
    QString pending; // neutral characters before the first run of a script
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype len = 1;
        char32_t cp = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            len = 2;
        }
        const QString piece = text.mid(i, len);
        i += len;
        if (isNeutral(cp)) {
            if (out.isEmpty())
                pending += piece;
            else
                out.last().text += piece;
            continue;
        }
        const bool bangla = isBanglaCodePoint(cp);
        if (out.isEmpty() || out.last().isBangla != bangla)
            out.append({QString(), bangla});
        if (!pending.isEmpty()) {
            out.last().text += pending;
            pending.clear();
        }
        out.last().text += piece;
    }
    if (!pending.isEmpty())
        out.append({pending, false});
    return out;
}

QString safeBanglaFix(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isInvisible(c)) {
            out.append(text.at(i));
            continue;
        }
        const bool joiner = c == 0x200C || c == 0x200D;
        const bool betweenBangla = !out.isEmpty() && isBanglaCodePoint(out.back().unicode()) && i + 1 < text.size()
            && isBanglaCodePoint(text.at(i + 1).unicode());
        if (joiner && betweenBangla)
            out.append(text.at(i));
    }
    return out;
}

PdfTextElement banglaAwarePdfText(const QString &text, const std::optional<QFont> &latinFont, const PdfTextStyle &style)
{
    if (text.isEmpty())
        return PdfTextElement::box();
    const QColor color = style.color.value_or(Qt::black);
    const QFont latin = withWeight(latinFont.value_or(QFont()), style.fontWeight, style.fontSize);
    if (!containsBangla(text))
        return PdfTextElement::text({text, latin, color, false}, style.textAlign);

    // Bangla runs go to the shaper as Unicode in the Bangla font; no legacy glyph codes.
    QFont bangla = withWeight(SafeBanglaFont::kalpurush(), style.fontWeight, style.fontSize);
    QList<PdfTextElement::Span> spans;
    for (const BanglaScriptSegment &run : splitForPrint(text))
        spans.append({run.text, run.isBangla ? bangla : latin, color, run.isBangla});
    return PdfTextElement::runs(spans, style.textAlign);
}

} // namespace orvanta
