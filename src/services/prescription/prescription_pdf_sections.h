#pragma once
// The two page columns of the prescription PDF: for each section key of a column's order, the
// section's title and lines (bulleted clinical lines, examination lines, follow-up, referral,
// notes), and the Rx block (medicine table, advice, and the plan, treatment plan and operation
// note blocks placed in it). Every text goes through the build's text factory; bullets, sizes,
// gaps and lines come from the build's context.

#include "services/pdf/pdf_element.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvanta {

class ExaminationPrintFormatter;
class FollowUpDisplay;
class PdfTextFactory;
struct PrescriptionPrintContent;
struct PrintBuildContext;

class PrescriptionPdfSections
{
public:
    struct Inputs
    {
        const PrintBuildContext &context;
        const PrescriptionPrintContent &content;
        const PdfTextFactory &text;
        // Makes the medicine table's elements; called once for each Rx block printed.
        std::function<QList<PdfElementPtr>()> medicineTable;
        const ExaminationPrintFormatter &examination;
        const FollowUpDisplay &followUp;
        // The Rx mark drawing; empty prints "Rx," as text.
        QByteArray rxMark;
    };
    explicit PrescriptionPdfSections(Inputs inputs);

    // The elements of one column, in the order's sequence of sections.
    QList<PdfElementPtr> buildColumn(const QStringList &order, bool isLeft) const;

    PdfElementPtr sectionTitle(const QString &title, bool underline, qreal fontSize) const;
    PdfElementPtr rxMark(qreal size) const;
    PdfElementPtr bulletItem(const QString &text, qreal fontSize) const;
    QList<PdfElementPtr> examinationLines(qreal fontSize) const;

    // Runs of line breaks, tabs and spaces to one space, trimmed, a leading "1." or "1)" removed.
    static QString normalizeAdviceForPrint(const QString &text);
    // Every "•", "▪", "●", "·" removed, then leading dashes, stars and white space.
    static QString stripLeadingBullet(const QString &text);
    static bool isCategorySubheadingLine(const QString &line);

private:
    void appendClinicalSection(QList<PdfElementPtr> &out, const QString &key, bool isLeft, qreal fontSize) const;
    void appendRxBlock(QList<PdfElementPtr> &out, bool isLeft, qreal fontSize) const;
    void appendNumberedBlock(QList<PdfElementPtr> &out, const QString &title, const QStringList &lines, bool numbered,
                             bool dividerBefore, qreal fontSize) const;
    void appendTitled(QList<PdfElementPtr> &out, const QString &title, const QList<PdfElementPtr> &lines, bool isLeft,
                      qreal fontSize, bool gapBefore) const;
    PdfElementPtr divider() const;
    PdfElementPtr boldLine(const QString &text, qreal fontSize) const;

    Inputs _in;
};

} // namespace orvanta
