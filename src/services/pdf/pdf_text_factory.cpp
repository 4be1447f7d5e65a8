#include "services/pdf/pdf_text_factory.h"

#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_text_block.h"
#include "utils/bangla_pdf_text.h"

namespace orvanta {

PdfTextFactory::PdfTextFactory(QFont latin) : _latin(std::move(latin)) {}

QFont PdfTextFactory::latinFont(qreal fontSize, std::optional<QFont::Weight> weight) const
{
    QFont f = _latin;
    f.setPointSizeF(fontSize);
    f.setWeight(weight.value_or(QFont::Normal));
    f.setWordSpacing(kWordSpacing);
    return f;
}

PdfElementPtr PdfTextFactory::text(const QString &text, qreal fontSize, const PdfTextOptions &options) const
{
    const QString clean = safeBanglaFix(text);
    if (clean.isEmpty())
        return PdfBox::spacer(0, 0);
    PdfTextStyle style;
    style.color = options.color;
    style.fontSize = fontSize;
    style.fontWeight = options.weight;
    style.textAlign = options.alignment;
    PdfTextElement element = banglaAwarePdfText(clean, latinFont(fontSize, options.weight), style);
    element.setLineSpacing(kLineSpacing);
    return std::make_shared<PdfTextBlock>(std::move(element), options.flowAcrossPages);
}

} // namespace orvanta
