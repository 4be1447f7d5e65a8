#pragma once
// The full prescription the workspace benchmarks work on: a patient, every clinical section
// filled with text and structured items, 30 tablet lines with dose schedules, advice and
// follow-up items.

namespace orvanta {
class PrescriptionWorkspaceState;
}

namespace orvanta::bench {

void fillFullPrescription(PrescriptionWorkspaceState &state);

} // namespace orvanta::bench
