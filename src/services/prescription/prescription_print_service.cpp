#include "services/prescription/prescription_print_service.h"

#include "services/pdf/bundled_pdf_fonts.h"
#include "services/pdf/pdf_box.h"
#include "services/pdf/pdf_column.h"
#include "services/pdf/pdf_flowing_column.h"
#include "services/pdf/pdf_page_writer.h"
#include "services/pdf/pdf_partition.h"
#include "services/pdf/pdf_text_factory.h"
#include "services/prescription/examination_print_formatter.h"
#include "services/prescription/patient_info_block.h"
#include "services/prescription/prescription_medicine_table.h"
#include "services/prescription/prescription_page_layers.h"
#include "services/prescription/prescription_pdf_sections.h"
#include "services/prescription/prescription_qr.h"
#include "services/prescription/prescription_signature.h"
#include "services/prescription/print_build_context.h"
#include "services/prescription/print_settings_source.h"
#include "services/prescription/rx_header_print.h"
#include "services/prescription/rx_header_service.h"
#include "utils/asset_bundle.h"
#include "utils/bangla_pdf_text.h"

#include <QDebug>

#include <exception>

namespace orvanta {

namespace {

// Generic names in place of brand names, combined medicines included.
QList<Medicine> withGenericNames(const QList<Medicine> &medicines)
{
    QList<Medicine> out;
    for (const Medicine &m : medicines) {
        Medicine copy = m;
        if (!copy.genericName.isEmpty())
            copy.name = copy.genericName;
        copy.combinedMedicines = withGenericNames(copy.combinedMedicines);
        out.append(copy);
    }
    return out;
}

PdfElementPtr partitionedBody(const QList<PdfElementPtr> &left, const QList<PdfElementPtr> &right, qreal leftWidth)
{
    if (left.isEmpty() && right.isEmpty())
        return PdfBox::spacer(0, 0);
    const auto column
        = [](const QList<PdfElementPtr> &children) { return std::make_shared<PdfFlowingColumn>(children); };
    const auto empty = [] { return std::make_shared<PdfFlowingColumn>(QList<PdfElementPtr>{}); };
    QList<PdfPartition::Part> parts;
    if (left.isEmpty()) {
        parts = {{empty(), leftWidth + 10}, {column(right), std::nullopt}};
    } else if (right.isEmpty()) {
        parts = {{column(left), leftWidth}, {empty(), std::nullopt}};
    } else {
        parts = {{column(left), leftWidth}, {empty(), 10}, {column(right), std::nullopt}};
    }
    return std::make_shared<PdfPartition>(parts);
}

PdfElementPtr singleColumnBody(const QList<PdfElementPtr> &left, const QList<PdfElementPtr> &right)
{
    QList<PdfElementPtr> children = left;
    if (!left.isEmpty() && !right.isEmpty())
        children.append(PdfBox::gap(10));
    children += right;
    return std::make_shared<PdfFlowingColumn>(children);
}

PatientInfoBlock::Values patientValues(const PrescriptionPrintContent &c)
{
    return {{PatientPrintFieldId::name, c.patientName},
            {PatientPrintFieldId::age, c.age},
            {PatientPrintFieldId::phone, c.patientPhone},
            {PatientPrintFieldId::date, c.date},
            {PatientPrintFieldId::patientId, c.patientId},
            {PatientPrintFieldId::gender, c.gender.value_or(QString())},
            {PatientPrintFieldId::email, c.email.value_or(QString())},
            {PatientPrintFieldId::address, c.address.value_or(QString())},
            {PatientPrintFieldId::occupation, c.occupation.value_or(QString())},
            {PatientPrintFieldId::referredBy, c.referredBy.value_or(QString())}};
}

} // namespace

PrescriptionPrintService::PrescriptionPrintService(Deps deps)
    : _deps(std::move(deps)), _lastContext(std::make_shared<std::optional<PrintBuildContext>>())
{}

const std::optional<PrintBuildContext> &PrescriptionPrintService::lastContext() const { return *_lastContext; }

QCoro::Task<void> PrescriptionPrintService::initializeFonts()
{
    if (!_rxMark) {
        const auto svg = AssetBundle::loadString(_deps.rxMarkAsset);
        if (!svg)
            qInfo().noquote() << "Rx mark not bundled (" + _deps.rxMarkAsset + ")";
        _rxMark = svg ? svg->toUtf8() : QByteArray();
    }
    co_await SafeBanglaFont::ensure();
}

QCoro::Task<QByteArray> PrescriptionPrintService::previewPdf(PrescriptionPrintContent content)
{
    content.liveConfig.reset();
    content.liveHeader.reset();
    content.customDesignEnabled.reset();
    co_await initializeFonts();
    co_return co_await generatePdfBytes(std::move(content));
}

QCoro::Task<QByteArray> PrescriptionPrintService::generatePdfBytes(PrescriptionPrintContent content)
{
    // Copied so the coroutine never reads the service's state after it is gone.
    auto lastContext = _lastContext;
    try {
        if (content.showGenericName)
            content.medicines = withGenericNames(content.medicines);
        qInfo().noquote() << "📄 PDF Generation - Medicines count: " + QString::number(content.medicines.size());
        co_await initializeFonts();
        const StoredPrintSettings stored = co_await _deps.settings.load();
        const SignatureLines signature = SignatureContentSettingsService::resolveWith(
            stored.signatureOverrides, std::nullopt, content.doctorName,
            content.doctorSubtitle ? content.doctorSubtitle : std::optional<QString>(content.doctorRegistration));
        const bool enabled = content.customDesignEnabled ? *content.customDesignEnabled
                                                         : co_await _deps.header.isCustomDesignEnabled();
        std::optional<RxHeaderSettings> header = content.liveHeader;
        if (!header && enabled)
            header = co_await _deps.header.getForRendering();
        const PrintBuildContext context = PrintBuildContext::resolve(content, stored, signature, enabled, header);
        *lastContext = context;
        co_return build(content, context);
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ PDF Generation Error: " + QString::fromUtf8(e.what());
        throw;
    }
}

QByteArray PrescriptionPrintService::build(const PrescriptionPrintContent &c, const PrintBuildContext &x)
{
    const PdfTextFactory text(BundledPdfFonts::notoSansRegular());
    const PrescriptionMedicineTable table(text,
                                          {x.rightFontSize, x.medicineRowSpacing, x.scheduleIndent, x.scheduleLineGap,
                                           x.markers.fieldGaps, x.markers.showFieldLeaders});
    const ExaminationPrintFormatter examination(_deps.customExamItems);
    const PrescriptionPdfSections sections({x, c, text, [&] { return table.build(c.medicines, x.medicineColumns); },
                                            examination, _deps.followUp, _rxMark.value_or(QByteArray())});
    const QList<PdfElementPtr> left = sections.buildColumn(x.leftOrder, true);
    const QList<PdfElementPtr> right = sections.buildColumn(x.rightOrder, false);
    const PdfElementPtr patient = PatientInfoBlock::build(patientValues(c), x.patientHeader, x.headerFontSize,
                                                          x.lineThickness, x.lineColor, x.separator, text);

    PrescriptionPageLayers::Elements layers;
    if (x.qrEnabled)
        layers.qr = PrescriptionQr::buildBox(x.qrEnabled, x.qrSizeCm, c.qrString, c.prescriptionUuid, text);
    layers.leftSignature = PrescriptionSignature::buildSignatureOverlay(x, text, true, x.leftFontSize);
    layers.rightSignature = PrescriptionSignature::buildSignatureOverlay(x, text, false, x.rightFontSize);
    const PdfElementPtr footerQr
        = x.footerQr ? PrescriptionQr::buildFooterImage(c.qrString, c.prescriptionUuid) : nullptr;

    PdfDocumentSpec spec;
    spec.pageSize = x.pageSize;
    spec.margins = x.margins;
    spec.pageLimit = _deps.pageLimit;
    spec.title = QStringLiteral("Prescription");
    if (x.customDesign) {
        spec.header = [&x, &text, patient](int page) -> PdfElementPtr {
            QList<PdfElementPtr> parts{RxHeaderPrint::buildHeader(x.header, text)};
            if (page == 1)
                parts.append(patient);
            return std::make_shared<PdfColumn>(parts, PdfColumn::Cross::start, true);
        };
    }
    if (x.customFooter) {
        spec.footer = [&x, &c, &text, footerQr](int) -> PdfElementPtr {
            QList<PdfElementPtr> parts;
            if (x.signatureReserve > x.estimatedFooterHeight)
                parts.append(PdfBox::gap(x.signatureReserve - x.estimatedFooterHeight));
            parts.append(RxHeaderPrint::buildFooter(x.footer, c.prescriptionUuid, footerQr, x.footerFontSize, text));
            return std::make_shared<PdfColumn>(parts, PdfColumn::Cross::start, true);
        };
    } else if (x.signatureReserve > 0) {
        spec.footer = [&x](int) { return PdfBox::spacer(0, x.signatureReserve); };
    }
    if (PrescriptionPageLayers::hasBackground(x, layers))
        spec.background
            = [&x, layers](const PdfPageInfo &page) { return PrescriptionPageLayers::background(x, layers, page); };
    if (PrescriptionPageLayers::hasForeground(x))
        spec.foreground = [&x](const PdfPageInfo &page) { return PrescriptionPageLayers::foreground(x, page); };

    const QList<PdfElementPtr> start = x.customDesign ? QList<PdfElementPtr>{} : QList<PdfElementPtr>{patient};
    spec.content = start + QList<PdfElementPtr>{partitionedBody(left, right, x.leftColumnWidth)};
    try {
        return PdfPageWriter::write(spec);
    } catch (const PdfTooManyPagesError &e) {
        qWarning().noquote() << "PrescriptionPrintService.generatePdfBytes: " + QString::fromUtf8(e.what())
                + " - retrying with a single column";
    }
    spec.content = start + QList<PdfElementPtr>{singleColumnBody(left, right)};
    return PdfPageWriter::write(spec);
}

} // namespace orvanta
