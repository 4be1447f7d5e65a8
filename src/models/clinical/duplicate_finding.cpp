#include "models/clinical/duplicate_finding.h"

namespace orvanta {

using hoardex::HoardexValue;

std::shared_ptr<DuplicateFinding> DuplicateFindingAdapter::read(hoardex::BinaryReader &reader) const
{
    const RecordFields f = RecordFields::read(reader, QStringLiteral("DuplicateFinding"));
    auto d = std::make_shared<DuplicateFinding>();
    d->id = f.text(0);
    d->firstMedicine = f.text(1);
    d->secondMedicine = f.text(2);
    d->sharedGeneric = f.optText(3);
    d->sharedClass = f.optText(4);
    d->severity = f.text(5);
    d->message = f.text(6);
    d->occurrences = f.integer(7);
    return d;
}

void DuplicateFindingAdapter::write(hoardex::BinaryWriter &writer, const DuplicateFinding &d) const
{
    RecordFieldWriter w(writer, record_field_count::kDuplicateFinding);
    w.field(0, HoardexValue(d.id));
    w.field(1, HoardexValue(d.firstMedicine));
    w.field(2, HoardexValue(d.secondMedicine));
    w.field(3, HoardexValue(d.sharedGeneric));
    w.field(4, HoardexValue(d.sharedClass));
    w.field(5, HoardexValue(d.severity));
    w.field(6, HoardexValue(d.message));
    w.field(7, HoardexValue(d.occurrences));
}

} // namespace orvanta
