#pragma once
// Marks the text of a written PDF with what it says. Qt's writer maps each glyph back to a
// character only through the font's character map, so shaped Bangla extracts in glyph order
// («দিন» reads «িদন») and conjuncts drop out, and a space can come back as a tab. Told every
// run of text as it is painted, this rewrites each page's content so that every text object
// carries its run's text (/ActualText), and copy, search and text extraction read what was
// written.
//
// It relies on the writer drawing every glyph run as one text object (BT ... ET) in paint order;
// when a page's content does not have exactly the text objects reported, that page is left as
// it is. A PDF it cannot read is returned unchanged.

#include "utils/pdf_text_layout.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace orvanta {

class PdfActualText
{
public:
    PdfActualText();
    ~PdfActualText();
    PdfActualText(const PdfActualText &) = delete;
    PdfActualText &operator=(const PdfActualText &) = delete;

    // The sink for the next page; valid while this object lives.
    PdfTextSink *startPage();
    // The PDF with its text objects marked.
    QByteArray apply(const QByteArray &pdf) const;

    // The number of pages whose content was marked by the last apply (tests).
    int markedPages() const { return _marked; }

    struct Run
    {
        int glyphRuns = 0;
        QString text;
    };

private:
    class PageSink;
    std::vector<std::unique_ptr<PageSink>> _pages;
    mutable int _marked = 0;
};

} // namespace orvanta
