#include "services/pdf/pdf_actual_text.h"

#include <QRegularExpression>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <map>
#include <optional>

namespace orvanta {

class PdfActualText::PageSink : public PdfTextSink
{
public:
    void textDrawn(int glyphRuns, const QString &text, bool) override { runs.append({glyphRuns, text}); }
    QList<Run> runs;
};

namespace {

std::optional<QByteArray> inflate(const QByteArray &data)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof(chunk);
        rc = ::inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof(chunk) - zs.avail_out));
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

QByteArray deflate(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

// <FEFF....>: the text as UTF-16 big-endian with its byte order mark.
QByteArray utf16Hex(const QString &text)
{
    QByteArray hex("<FEFF");
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Wraps each text object of `content` (BT ... ET, in order) in its run's marked content. Nothing
// when the count of text objects differs from what was painted.
std::optional<QByteArray> markContent(const QByteArray &content, const QList<PdfActualText::Run> &runs)
{
    QList<qsizetype> begins, ends;
    for (qsizetype at = 0; (at = content.indexOf("BT\n", at)) >= 0; at += 3)
        if (at == 0 || content.at(at - 1) == '\n')
            begins.append(at);
    for (qsizetype at = 0; (at = content.indexOf("ET\n", at)) >= 0; at += 3)
        if (at > 0 && content.at(at - 1) == '\n')
            ends.append(at);
    int expected = 0;
    for (const auto &r : runs)
        expected += r.glyphRuns;
    if (begins.size() != expected || ends.size() != expected)
        return std::nullopt;
    QByteArray out;
    out.reserve(content.size() + runs.size() * 64);
    qsizetype copied = 0;
    int object = 0;
    for (const auto &run : runs) {
        for (int k = 0; k < run.glyphRuns; ++k, ++object) {
            // Inside the text object: the first one of a run carries its text, further ones of
            // the same run (a font fallback) carry nothing so the text is not read twice.
            const qsizetype afterBt = begins.at(object) + 3;
            out += content.mid(copied, afterBt - copied);
            out += "/Span <</ActualText " + utf16Hex(k == 0 ? run.text : QString()) + ">> BDC\n";
            out += content.mid(afterBt, ends.at(object) - afterBt);
            out += "EMC\n";
            copied = ends.at(object);
        }
    }
    out += content.mid(copied);
    return out;
}

struct PdfObject
{
    int number = 0;
    QByteArray bytes; // "N 0 obj" ... "endobj\n"
};

// The objects of a classic cross-reference table, in file order, and what precedes them.
std::optional<std::pair<QByteArray, std::vector<PdfObject>>> readObjects(const QByteArray &pdf, QByteArray *trailer)
{
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    const qsizetype trailerAt = pdf.indexOf("trailer", xref);
    if (xref < 0 || trailerAt < 0)
        return std::nullopt;
    const qsizetype startxref = pdf.indexOf("startxref", trailerAt);
    *trailer = pdf.mid(trailerAt, startxref - trailerAt);
    const QList<QByteArray> lines = pdf.mid(xref + 6, trailerAt - xref - 6).split('\n');
    std::map<qsizetype, int> byOffset;
    int number = 0;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2) {
            number = parts.at(0).toInt();
            continue;
        }
        if (parts.size() == 3) {
            if (parts.at(2) == "n")
                byOffset[parts.at(0).toLongLong()] = number;
            ++number;
        }
    }
    if (byOffset.empty())
        return std::nullopt;
    std::vector<PdfObject> objects;
    for (auto it = byOffset.begin(); it != byOffset.end(); ++it) {
        const qsizetype end = pdf.indexOf("endobj\n", it->first);
        if (end < 0)
            return std::nullopt;
        objects.push_back({it->second, pdf.mid(it->first, end + 7 - it->first)});
    }
    return std::make_pair(pdf.left(byOffset.begin()->first), std::move(objects));
}

// The object numbers of the pages' content streams, in page order.
QList<int> pageContents(const std::vector<PdfObject> &objects)
{
    std::map<int, int> contentsOfPage;
    QList<int> kids;
    static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+) 0 R"));
    static const QRegularExpression kidsList(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression ref(QStringLiteral("(\\d+) 0 R"));
    for (const PdfObject &o : objects) {
        const QString head = QString::fromLatin1(o.bytes.left(4096));
        if (head.contains(QLatin1String("/Type /Pages"))) {
            const auto m = kidsList.match(head);
            for (auto it = ref.globalMatch(m.captured(1)); it.hasNext();)
                kids.append(it.next().captured(1).toInt());
        } else if (head.contains(QLatin1String("/Type /Page"))) {
            const auto m = contents.match(head);
            if (m.hasMatch())
                contentsOfPage[o.number] = m.captured(1).toInt();
        }
    }
    QList<int> out;
    for (int kid : kids)
        out.append(contentsOfPage.count(kid) ? contentsOfPage.at(kid) : -1);
    return out;
}

// A content stream object rewritten around `content`, compressed, its length given directly.
std::optional<QByteArray> rewriteStream(const PdfObject &o, const QList<PdfActualText::Run> &runs)
{
    const qsizetype start = o.bytes.indexOf("stream\n");
    const qsizetype end = o.bytes.lastIndexOf("endstream");
    if (start < 0 || end < 0 || !o.bytes.left(start).contains("/FlateDecode"))
        return std::nullopt;
    QByteArray data = o.bytes.mid(start + 7, end - start - 7);
    if (data.endsWith('\n'))
        data.chop(1);
    const auto content = inflate(data);
    if (!content)
        return std::nullopt;
    const auto marked = markContent(*content, runs);
    if (!marked)
        return std::nullopt;
    const QByteArray packed = deflate(*marked);
    if (packed.isEmpty())
        return std::nullopt;
    return QByteArray::number(o.number) + " 0 obj\n<<\n/Length " + QByteArray::number(packed.size())
        + "\n/Filter /FlateDecode\n>>\nstream\n" + packed + "\nendstream\nendobj\n";
}

} // namespace

PdfActualText::PdfActualText() = default;
PdfActualText::~PdfActualText() = default;

PdfTextSink *PdfActualText::startPage()
{
    _pages.push_back(std::make_unique<PageSink>());
    return _pages.back().get();
}

QByteArray PdfActualText::apply(const QByteArray &pdf) const
{
    _marked = 0;
    QByteArray trailer;
    auto read = readObjects(pdf, &trailer);
    if (!read)
        return pdf;
    auto &[head, objects] = *read;
    const QList<int> contents = pageContents(objects);
    if (contents.size() != qsizetype(_pages.size()))
        return pdf;
    for (qsizetype page = 0; page < contents.size(); ++page) {
        for (PdfObject &o : objects) {
            if (o.number != contents.at(page))
                continue;
            if (const auto rewritten = rewriteStream(o, _pages.at(page)->runs)) {
                o.bytes = *rewritten;
                ++_marked;
            }
        }
    }
    if (_marked == 0)
        return pdf;
    QByteArray out = head;
    std::map<int, qsizetype> offsets;
    for (const PdfObject &o : objects) {
        offsets[o.number] = out.size();
        out += o.bytes;
    }
    static const QRegularExpression sizeEntry(QStringLiteral("/Size (\\d+)"));
    const int size
        = std::max(offsets.rbegin()->first + 1, sizeEntry.match(QString::fromLatin1(trailer)).captured(1).toInt());
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    for (int n = 1; n < size; ++n) {
        if (offsets.count(n))
            out += QByteArray::number(offsets.at(n)).rightJustified(10, '0') + " 00000 n \n";
        else
            out += "0000000000 65535 f \n";
    }
    out += trailer + "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace orvanta
