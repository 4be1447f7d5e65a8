#include "services/prescription/prescription_pdf_sections.h"

#include "services/clinical/follow_up_display.h"
#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_image.h"
#include "services/pdf/pdf_row.h"
#include "services/pdf/pdf_shape.h"
#include "services/pdf/pdf_text_block.h"
#include "services/pdf/pdf_text_factory.h"
#include "services/prescription/examination_print_formatter.h"
#include "services/prescription/prescription_print_content.h"
#include "services/prescription/print_build_context.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvanta {

namespace {

PdfElementPtr pad(PdfElementPtr e, qreal left, qreal top, qreal bottom)
{
    return PdfBox::padded(std::move(e), QMarginsF(left, top, 0, bottom));
}

QStringList nonEmpty(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        if (!l.trimmed().isEmpty())
            out.append(l);
    return out;
}

} // namespace

PrescriptionPdfSections::PrescriptionPdfSections(Inputs inputs) : _in(std::move(inputs)) {}

QString PrescriptionPdfSections::normalizeAdviceForPrint(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\n\\r\\t]+"));
    static const QRegularExpression spaces(QStringLiteral(" +"));
    static const QRegularExpression number(QStringLiteral("^\\d+[.)]\\s*"));
    QString t = text;
    t.replace(breaks, QStringLiteral(" "));
    t.replace(spaces, QStringLiteral(" "));
    return t.trimmed().remove(number);
}

QString PrescriptionPdfSections::stripLeadingBullet(const QString &text)
{
    static const QRegularExpression bullets(QStringLiteral("[•▪●·]"));
    static const QRegularExpression leading(QStringLiteral("^[-*\\s]+"));
    QString t = text;
    t.remove(bullets);
    t.remove(leading);
    return t.trimmed();
}

bool PrescriptionPdfSections::isCategorySubheadingLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.endsWith(QLatin1Char(':')) && !t.startsWith(QChar(0x2022));
}

PdfElementPtr PrescriptionPdfSections::rxMark(qreal size) const
{
    if (!_in.rxMark.isEmpty())
        if (PdfElementPtr mark = PdfImage::svg(_in.rxMark, QSizeF(size, size)))
            return mark;
    return _in.text.text(QStringLiteral("Rx,"), size, {{}, false, QFont::Bold, {}});
}

PdfElementPtr PrescriptionPdfSections::sectionTitle(const QString &title, bool underline, qreal fontSize) const
{
    const PrintBuildContext &x = _in.context;
    qreal size = fontSize;
    if (title == QLatin1String("Rx,") || title == QLatin1String("Rx")) {
        size = fontSize >= 18 ? fontSize * 1.35 : 22;
        if (!_in.rxMark.isEmpty())
            if (PdfElementPtr mark = PdfImage::svg(_in.rxMark, QSizeF(size * 1.3, size * 1.3)))
                return mark;
    }
    PdfElementPtr element = _in.text.text(title, size, {{}, false, QFont::Bold, {}});
    if (underline)
        if (auto block = std::dynamic_pointer_cast<PdfTextBlock>(element))
            block->setUnderline(x.lineThickness, x.lineColor);
    return element;
}

PdfElementPtr PrescriptionPdfSections::bulletItem(const QString &text, qreal fontSize) const
{
    const PrintMarkers &m = _in.context.markers;
    const PdfElementPtr body = _in.text.text(stripLeadingBullet(text), fontSize);
    static constexpr qreal kFactor[] = {0.42, 0.68, 0.95};
    const qreal b = std::clamp(fontSize * kFactor[int(m.bulletSize)], 4.0, 13.0);
    PdfElementPtr bullet;
    switch (m.bulletStyle) {
    case ClinicalBulletStyle::none:
        return PdfBox::padded(body, QMarginsF(2, 0, 0, 0));
    case ClinicalBulletStyle::dot:
        bullet = PdfBox::padded(PdfShape::circle(b, Qt::black), QMarginsF(0, 0.22 * fontSize, 5, 0));
        break;
    case ClinicalBulletStyle::dash:
        bullet = PdfBox::padded(PdfShape::bar(1.4 * b, std::clamp(0.28 * b, 1.2, 3.0), Qt::black),
                                QMarginsF(0, 0.38 * fontSize, 5, 0));
        break;
    case ClinicalBulletStyle::arrow: {
        PdfTextElement arrow = PdfTextElement::text({QStringLiteral("›"), _in.text.latinFont(1.6 * b, QFont::Bold)});
        bullet = PdfBox::padded(std::make_shared<PdfTextBlock>(arrow), QMarginsF(0, 0.05 * fontSize, 3, 0));
        break;
    }
    }
    return std::make_shared<PdfRow>(QList<PdfRow::Item>{{bullet}, {body, 1}});
}

PdfElementPtr PrescriptionPdfSections::boldLine(const QString &text, qreal fontSize) const
{
    return _in.text.text(text, fontSize, {{}, false, QFont::Bold, {}});
}

PdfElementPtr PrescriptionPdfSections::divider() const
{
    return PdfShape::rule(_in.context.lineThickness, _in.context.lineColor);
}

QList<PdfElementPtr> PrescriptionPdfSections::examinationLines(qreal fontSize) const
{
    const bool sub = _in.context.showExamSubheadings;
    QList<PdfElementPtr> out;
    for (const auto &[key, value] : _in.examination.forPrint(_in.content.examination)) {
        if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
            continue;
        const QString text = value.toString();
        const QString lead = text.trimmed();
        if (value.isNull() || lead.isEmpty() || lead.startsWith(QLatin1Char('{')) || lead.startsWith(QLatin1Char('[')))
            continue;
        const QString label = key == QLatin1String("custom_exam") ? QStringLiteral("Custom Examination") : key;
        if (!text.contains(QLatin1Char('\n'))) {
            out.append(pad(bulletItem(sub ? label + QStringLiteral(": ") + text : text, fontSize), 6, 0, 1));
            continue;
        }
        if (sub)
            out.append(pad(boldLine(label + QLatin1Char(':'), fontSize), 6, 0, 1));
        const qreal indent = sub ? 12 : 6;
        for (const QString &raw : text.split(QLatin1Char('\n'))) {
            if (raw.trimmed().isEmpty())
                continue;
            const QString line = stripLeadingBullet(raw.trimmed());
            if (line.endsWith(QLatin1Char(':'))) {
                if (sub)
                    out.append(pad(boldLine(line, fontSize), indent, 0, 1));
                continue;
            }
            out.append(pad(bulletItem(line, fontSize), indent, 0, 1));
        }
    }
    return out;
}

void PrescriptionPdfSections::appendTitled(QList<PdfElementPtr> &out, const QString &title,
                                           const QList<PdfElementPtr> &lines, bool isLeft, qreal fontSize,
                                           bool gapBefore) const
{
    const qreal spacing = _in.context.sectionSpacing;
    if (gapBefore)
        out.append(PdfBox::gap(spacing));
    if (!title.isEmpty()) {
        out.append(sectionTitle(title, _in.context.sectionUnderlines, fontSize));
        out.append(PdfBox::gap(2));
    }
    out += lines;
    if (!gapBefore)
        out.append(PdfBox::gap(spacing));
    Q_UNUSED(isLeft);
}

void PrescriptionPdfSections::appendClinicalSection(QList<PdfElementPtr> &out, const QString &key, bool isLeft,
                                                    qreal fontSize) const
{
    const PrescriptionPrintContent &c = _in.content;
    const PrintBuildContext &x = _in.context;
    const auto bullets = [&](const QStringList &lines) {
        QList<PdfElementPtr> items;
        for (const QString &line : lines)
            items.append(pad(bulletItem(line, fontSize), 6, 0, 1));
        return items;
    };
    const auto simple = [&](const char *title, const QStringList &lines, bool gapBefore = false) {
        if (x.isVisible(key) && !lines.isEmpty())
            appendTitled(out, QLatin1String(title), bullets(lines), isLeft, fontSize, gapBefore);
    };

    if (key == QLatin1String("chiefComplaint"))
        return simple("Chief Complaints", c.chiefComplaints);
    if (key == QLatin1String("systemicEnquiry"))
        return simple("Important Negative History", c.systemicEnquiry.value_or(QStringList()));
    if (key == QLatin1String("diagnosis"))
        return simple("Diagnosis", c.diagnoses);
    if (key == QLatin1String("reports"))
        return simple("Reports", c.reports);
    if (key == QLatin1String("plan"))
        return simple("Surgical Plan", x.planLines);
    if (key == QLatin1String("treatmentPlan"))
        return simple("Treatment Plan", x.treatmentPlanLines);
    if (key == QLatin1String("notes"))
        return simple("Notes", c.notes.value_or(QStringList()), true);
    if (key == QLatin1String("investigation")) {
        simple("Investigation", c.investigations);
        // The discount prints even when the section itself does not.
        if (c.discountAmount && !c.discountAmount->isEmpty()) {
            out.append(PdfBox::gap(10));
            out.append(
                _in.text.text(QStringLiteral("Please give ") + *c.discountAmount + QStringLiteral("% discount"), 10));
            out.append(PdfBox::gap(x.sectionSpacing));
        }
        return;
    }
    if (key == QLatin1String("comorbidities") || key == QLatin1String("history")) {
        const bool history = key == QLatin1String("history");
        const QStringList &lines = history ? x.historyLines : x.comorbidityLines;
        if (!x.isVisible(key) || lines.isEmpty())
            return;
        QList<PdfElementPtr> items;
        bool subheadings = false;
        for (const QString &line : lines) {
            const bool heading = line.endsWith(QLatin1Char(':')) && (!history || !line.startsWith(QChar(0x2022)));
            subheadings = subheadings || (history && isCategorySubheadingLine(line));
            items.append(heading ? pad(boldLine(line, fontSize), 0, 3, 1) : pad(bulletItem(line, fontSize), 6, 0, 1));
        }
        const QString title
            = history ? (subheadings ? QString() : QStringLiteral("Other History")) : QStringLiteral("Co-morbidities");
        return appendTitled(out, title, items, isLeft, fontSize, false);
    }
    if (key == QLatin1String("examination")) {
        if (x.isVisible(key) && !c.examination.isEmpty())
            appendTitled(out, QStringLiteral("On Examinations"), examinationLines(fontSize), isLeft, fontSize, false);
        return;
    }
    if (key == QLatin1String("otNote")) {
        if (!x.isVisible(key) || c.otNote.isEmpty())
            return;
        QList<PdfElementPtr> items;
        for (const QString &line : c.otNote)
            items.append(pad(_in.text.text(stripLeadingBullet(line), fontSize, {{}, true, {}, {}}), 6, 0, 1));
        return appendTitled(out, QStringLiteral("Operation Note"), items, isLeft, fontSize, false);
    }
    if (key == QLatin1String("followUp")) {
        QStringList phrases;
        for (const QString &p : c.followUpItems.value_or(QStringList())) {
            const QString clean = stripLeadingBullet(p);
            if (!clean.isEmpty())
                phrases.append(clean);
        }
        const QString text = _in.followUp.formatDisplay(c.followUpDate, phrases);
        if (x.isVisible(key) && !text.isEmpty())
            appendTitled(out, QStringLiteral("Follow-up"), {_in.text.text(text, fontSize)}, isLeft, fontSize, true);
        return;
    }
    if (key == QLatin1String("referral")) {
        if (!x.isVisible(key) || !c.referralText || c.referralText->trimmed().isEmpty())
            return;
        QList<PdfElementPtr> items;
        for (const QString &line : c.referralText->split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                items.append(pad(_in.text.text(line.trimmed(), fontSize), 6, 0, 1));
        return appendTitled(out, QStringLiteral("Referral"), items, isLeft, fontSize, true);
    }
}

void PrescriptionPdfSections::appendNumberedBlock(QList<PdfElementPtr> &out, const QString &title,
                                                  const QStringList &lines, bool numbered, bool dividerBefore,
                                                  qreal fontSize) const
{
    if (dividerBefore && _in.context.horizontalLine) {
        out.append(PdfBox::gap(6));
        out.append(divider());
    }
    out.append(PdfBox::gap(6));
    out.append(sectionTitle(title, _in.context.sectionUnderlines, fontSize));
    out.append(PdfBox::gap(4));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = numbered ? QString::number(i + 1) + QStringLiteral(". ") + stripLeadingBullet(lines.at(i))
                                      : stripLeadingBullet(lines.at(i));
        out.append(_in.text.text(text, fontSize, {{}, true, {}, {}}));
        out.append(PdfBox::gap(3));
    }
}

void PrescriptionPdfSections::appendRxBlock(QList<PdfElementPtr> &out, bool isLeft, qreal fontSize) const
{
    const PrescriptionPrintContent &c = _in.content;
    const PrintBuildContext &x = _in.context;
    const bool medicines = x.isVisible(QStringLiteral("medicines")) && c.printMedicines && !c.medicines.isEmpty();
    const bool adviceShown = x.isVisible(QStringLiteral("advice")) && !c.advice.isEmpty();
    const bool plan = x.plan.inRxBlock && x.isVisible(QStringLiteral("plan")) && !x.planLines.isEmpty();
    const bool tp
        = x.treatmentPlan.inRxBlock && x.isVisible(QStringLiteral("treatmentPlan")) && !x.treatmentPlanLines.isEmpty();
    const bool ot = x.otNote.inRxBlock && x.isVisible(QStringLiteral("otNote"));
    if (!medicines && !adviceShown && !plan && !tp && !ot)
        return;
    Q_UNUSED(isLeft);

    if (medicines) {
        out.append(sectionTitle(QStringLiteral("Rx,"), x.sectionUnderlines, fontSize));
        out.append(PdfBox::gap(4));
        out += _in.medicineTable();
    }
    const auto planBlock
        = [&](bool divider) { appendNumberedBlock(out, x.planHeader, x.planLines, true, divider, fontSize); };
    const auto tpBlock = [&](bool divider) {
        appendNumberedBlock(out, x.treatmentPlanHeader, x.treatmentPlanLines, true, divider, fontSize);
    };
    const auto otBlock = [&](bool divider) {
        appendNumberedBlock(out, QStringLiteral("Operation Note"), c.otNote, false, divider, fontSize);
    };
    const bool planAbove = plan && x.plan.aboveAdvice;
    const bool tpAbove = tp && x.treatmentPlan.aboveAdvice;
    if (planAbove)
        planBlock(medicines);
    if (tpAbove)
        tpBlock(medicines || planAbove);
    if (ot && x.otNote.aboveAdvice)
        otBlock(medicines || planAbove || tpAbove);
    if (adviceShown) {
        if (medicines && x.horizontalLine) {
            out.append(PdfBox::gap(6));
            out.append(divider());
        }
        out.append(PdfBox::gap(6));
        out.append(sectionTitle(QStringLiteral("Advices"), x.sectionUnderlines, fontSize));
        out.append(PdfBox::gap(4));
        for (qsizetype i = 0; i < c.advice.size(); ++i) {
            out.append(
                _in.text.text(QString::number(i + 1) + QStringLiteral(". ") + normalizeAdviceForPrint(c.advice.at(i)),
                              fontSize, {{}, true, {}, {}}));
            out.append(PdfBox::gap(3));
        }
    }
    const bool planBelow = plan && x.plan.belowAdvice;
    const bool tpBelow = tp && x.treatmentPlan.belowAdvice;
    if (planBelow)
        planBlock(medicines || adviceShown);
    if (tpBelow)
        tpBlock(medicines || adviceShown || planBelow);
    if (ot && x.otNote.belowAdvice)
        otBlock(medicines || adviceShown || planBelow || tpBelow);
}

QList<PdfElementPtr> PrescriptionPdfSections::buildColumn(const QStringList &order, bool isLeft) const
{
    const PrintBuildContext &x = _in.context;
    const qreal fontSize = isLeft ? x.leftFontSize : x.rightFontSize;
    QList<PdfElementPtr> out;
    bool rxDone = false;
    for (const QString &key : order) {
        if (key == QLatin1String("signature"))
            continue; // drawn on the page layers
        if ((key == QLatin1String("plan") && x.plan.inRxBlock)
            || (key == QLatin1String("treatmentPlan") && x.treatmentPlan.inRxBlock)
            || (key == QLatin1String("otNote") && x.otNote.inRxBlock))
            continue;
        if (key == QLatin1String("medicines") || key == QLatin1String("advice")) {
            if (!rxDone)
                appendRxBlock(out, isLeft, fontSize);
            rxDone = true;
            continue;
        }
        appendClinicalSection(out, key, isLeft, fontSize);
    }
    return out;
}

} // namespace orvanta
