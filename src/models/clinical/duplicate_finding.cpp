#include "models/clinical/duplicate_finding.h"

namespace orvanta {

using hoardex::HoardexValue;

namespace {

enum class DuplicateFindingField : quint8 {
    id = 0,
    firstMedicine = 1,
    secondMedicine = 2,
    sharedGeneric = 3,
    sharedClass = 4,
    severity = 5,
    message = 6,
    occurrences = 7,
};

} // namespace

std::shared_ptr<DuplicateFinding> DuplicateFindingAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DuplicateFinding"));
    auto d = std::make_shared<DuplicateFinding>();
    d->id = f.text(DuplicateFindingField::id);
    d->firstMedicine = f.text(DuplicateFindingField::firstMedicine);
    d->secondMedicine = f.text(DuplicateFindingField::secondMedicine);
    d->sharedGeneric = f.optText(DuplicateFindingField::sharedGeneric);
    d->sharedClass = f.optText(DuplicateFindingField::sharedClass);
    d->severity = f.text(DuplicateFindingField::severity);
    d->message = f.text(DuplicateFindingField::message);
    d->occurrences = f.integer(DuplicateFindingField::occurrences);
    return d;
}

void DuplicateFindingAdapter::write(hoardex::BinaryWriter &writer, const DuplicateFinding &d) const
{
    RecordFieldWriter w(writer, record_field_count::kDuplicateFinding);
    w.field(DuplicateFindingField::id, HoardexValue(d.id));
    w.field(DuplicateFindingField::firstMedicine, HoardexValue(d.firstMedicine));
    w.field(DuplicateFindingField::secondMedicine, HoardexValue(d.secondMedicine));
    w.field(DuplicateFindingField::sharedGeneric, HoardexValue(d.sharedGeneric));
    w.field(DuplicateFindingField::sharedClass, HoardexValue(d.sharedClass));
    w.field(DuplicateFindingField::severity, HoardexValue(d.severity));
    w.field(DuplicateFindingField::message, HoardexValue(d.message));
    w.field(DuplicateFindingField::occurrences, HoardexValue(d.occurrences));
}

} // namespace orvanta
