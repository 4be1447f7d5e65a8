#pragma once
// Writes a multi-page PDF: a page format and margins, a header and a footer element built for
// each page number, background and foreground layers drawn on every page before and after its
// content, and the content elements, which flow down the pages. An element that does not fit
// on the page moves to the next one; one that can span pages is cut where the page ends and
// continues on the next page from its saved context.
//
// A layout that needs more pages than the limit is refused with PdfTooManyPagesError (a
// runaway layout never ends otherwise). Text is drawn as glyphs of the embedded fonts; with
// the option on, each Bangla run is marked with the text it shows, so that it extracts as
// written rather than in the glyph order of the shaped script.

#include "services/pdf/pdf_element.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <stdexcept>

namespace orvanta {

class PdfTooManyPagesError : public std::runtime_error
{
public:
    explicit PdfTooManyPagesError(int limit);
};

// What the layers and the furniture know of the page they are built for.
struct PdfPageInfo
{
    int pageNumber = 1; // from 1
    QSizeF pageSize;
    QMarginsF margins;
    qreal headerHeight = 0; // laid-out height of the page's header element, 0 without one
    qreal footerHeight = 0;
};

// An element at a position measured from the page's top-left corner.
struct PdfPlaced
{
    QPointF position;
    PdfElementPtr element;
};

struct PdfDocumentSpec
{
    QSizeF pageSize; // points
    QMarginsF margins; // points
    std::function<PdfElementPtr(int pageNumber)> header;
    std::function<PdfElementPtr(int pageNumber)> footer;
    std::function<QList<PdfPlaced>(const PdfPageInfo &)> background;
    std::function<QList<PdfPlaced>(const PdfPageInfo &)> foreground;
    QList<PdfElementPtr> content;
    int pageLimit = 50;
    QString title;
    bool markBanglaText = true;
};

class PdfPageWriter
{
public:
    // The PDF bytes. Throws PdfTooManyPagesError past the page limit.
    static QByteArray write(const PdfDocumentSpec &spec);
    // The number of pages the last write of this thread produced (tests and logs).
    static int lastPageCount();
};

} // namespace orvanta
