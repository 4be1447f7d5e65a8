#pragma once
// Reads the text drawing of a PDF written by Qt's writer straight from its page content: for
// each text object (BT ... ET), the font resource, the size, and where each glyph sits (its
// baseline and x, in points from the page's top-left). Lets a test measure baselines and
// advances in the file itself rather than in a picture of it.

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <zlib.h>

namespace orvanta::test {

struct PdfTextObject
{
    QString font; // resource name ("F7")
    qreal size = 0;
    QList<QPointF> glyphs; // glyph origins: x, baseline (from the page top)
    QList<QString> actualText; // the /ActualText strings marked in this object
};

inline QByteArray inflateStream(const QByteArray &data)
{
    z_stream zs{};
    inflateInit(&zs);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof(chunk) - zs.avail_out));
    }
    inflateEnd(&zs);
    return out;
}

// Every compressed stream of the file, inflated (content streams and font programs alike).
inline QList<QByteArray> pdfStreams(const QByteArray &pdf)
{
    QList<QByteArray> out;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        const qsizetype dict = pdf.lastIndexOf("<<", at);
        if (pdf.mid(dict, at - dict).contains("/FlateDecode"))
            out.append(inflateStream(pdf.mid(start, end - start)));
        at = end;
    }
    return out;
}

inline QString decodeUtf16Hex(const QString &hex)
{
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        const ushort u = hex.mid(i, 4).toUShort(nullptr, 16);
        if (i == 0 && u == 0xFEFF)
            continue;
        out.append(QChar(u));
    }
    return out;
}

// The text objects of all content streams, in order. The writer's page matrix flips y, so a
// glyph's baseline is the negated sum of the text-line moves.
inline QList<PdfTextObject> pdfTextObjects(const QByteArray &pdf)
{
    QList<PdfTextObject> out;
    static const QRegularExpression object(QStringLiteral("\\nBT\\n(.*?)\\nET\\n"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression op(QStringLiteral(
        "/(\\w+) ([-\\d.]+) Tf|([-\\d.]+) ([-\\d.]+) Td|<([0-9A-Fa-f]+)> Tj|/ActualText <([0-9A-Fa-f]*)>"));
    for (const QByteArray &stream : pdfStreams(pdf)) {
        const QString text = QString::fromLatin1(stream);
        for (auto it = object.globalMatch(QLatin1Char('\n') + text); it.hasNext();) {
            PdfTextObject t;
            qreal x = 0, y = 0;
            const QString body = it.next().captured(1);
            for (auto o = op.globalMatch(body); o.hasNext();) {
                const auto m = o.next();
                if (!m.captured(1).isEmpty()) {
                    t.font = m.captured(1);
                    t.size = m.captured(2).toDouble();
                } else if (!m.captured(3).isEmpty()) {
                    x += m.captured(3).toDouble();
                    y += m.captured(4).toDouble();
                } else if (!m.captured(5).isEmpty()) {
                    t.glyphs.append(QPointF(x, -y));
                } else {
                    t.actualText.append(decodeUtf16Hex(m.captured(6)));
                }
            }
            out.append(t);
        }
    }
    return out;
}

} // namespace orvanta::test
