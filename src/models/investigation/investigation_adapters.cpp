#include "models/investigation/investigation_adapters.h"

#include "models/investigation/applied_reference_range.h"
#include "models/investigation/investigation_file_attachment.h"
#include "models/investigation/investigation_payload.h"
#include "models/investigation/investigation_result.h"
#include "models/investigation/investigation_result_revision.h"

namespace orvanta {

void registerInvestigationAdapters(hoardex::TypeRegistryImpl &registry)
{
    registerAdapterOnce<InvestigationResultAdapter>(registry);
    registerAdapterOnce<QuantitativeLabPayloadAdapter>(registry);
    registerAdapterOnce<ImagingPayloadAdapter>(registry);
    registerAdapterOnce<HistopathologyPayloadAdapter>(registry);
    registerAdapterOnce<CytologyPayloadAdapter>(registry);
    registerAdapterOnce<ImmunohistochemistryPayloadAdapter>(registry);
    registerAdapterOnce<ProcedurePayloadAdapter>(registry);
    registerAdapterOnce<GenericNotePayloadAdapter>(registry);
    registerAdapterOnce<AppliedReferenceRangeAdapter>(registry);
    registerAdapterOnce<IhcMarkerAdapter>(registry);
    registerAdapterOnce<InvestigationResultRevisionAdapter>(registry);
    registerAdapterOnce<InvestigationFileAttachmentAdapter>(registry);
}

} // namespace orvanta
