#include "models/investigation/investigation_adapters.h"

#include "models/investigation/applied_reference_range.h"
#include "models/investigation/investigation_file_attachment.h"
#include "models/investigation/investigation_payload.h"
#include "models/investigation/investigation_result.h"
#include "models/investigation/investigation_result_revision.h"

namespace orvanta {

QList<int> registerInvestigationAdapters(hoardex::TypeRegistryImpl &registry)
{
    return registerAdaptersInOrder<InvestigationResultAdapter, QuantitativeLabPayloadAdapter, ImagingPayloadAdapter,
                                   HistopathologyPayloadAdapter, CytologyPayloadAdapter,
                                   ImmunohistochemistryPayloadAdapter, ProcedurePayloadAdapter,
                                   GenericNotePayloadAdapter, AppliedReferenceRangeAdapter, IhcMarkerAdapter,
                                   InvestigationResultRevisionAdapter, InvestigationFileAttachmentAdapter>(registry);
}

} // namespace orvanta
