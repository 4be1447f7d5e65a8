#include "services/prescription/template1/template1_clinical_catalog.h"

#include "data/ai/ai_tools_catalogue.h"

namespace orvanta {

namespace {

QList<Template1CategoryItem> sameIdAndLabel(std::initializer_list<const char *> ids)
{
    QList<Template1CategoryItem> out;
    for (const char *id : ids)
        out.append({QString::fromUtf8(id), QString::fromUtf8(id), std::nullopt});
    return out;
}

QList<Template1CategoryItem> labelled(std::initializer_list<std::pair<const char *, const char *>> items)
{
    QList<Template1CategoryItem> out;
    for (const auto &[id, label] : items)
        out.append({QString::fromUtf8(id), QString::fromUtf8(label), std::nullopt});
    return out;
}

QList<Template1CategoryItem> examination()
{
    static const char *const rows[][3]{
        {"quick_exam", "Quick Exam", "Sweep all ten systems by clicking — general plus nine systemic"},
        {"custom_hub", "My Exam", "Your custom quick-exam layout — cherry-picked fields from any system"},
        {"general", "General", "Vital Signs, General Survey, Anthropometrics"},
        {"integumentary", "Integumentary", "Skin, Hair, Nails"},
        {"cardiovascular", "Cardiovascular", "Heart sounds, Murmurs, JVP, Pulses"},
        {"respiratory", "Respiratory", "Breath sounds, Percussion, Chest inspection"},
        {"gastrointestinal", "Gastrointestinal", "Abdomen, Bowel sounds, Palpation"},
        {"neurological", "Neurological", "Cranial nerves, Motor, Sensory, Reflexes"},
        {"musculoskeletal", "Musculoskeletal", "Joints, Range of motion, Muscle strength"},
        {"rheumatology", "Rheumatology", "Joint inflammation, Autoimmune signs"},
        {"paediatrics", "Paediatrics", "Growth, Development, Neonatal exam"},
        {"surgical", "Surgical", "Wound, Hernia, Thyroid, Breast exam"},
        {"oncological", "Oncological", "Tumor assessment, Lymph nodes"},
        {"gynecology", "Gynecology", "Pelvic, Obstetric examination"},
        {"endocrinology", "Endocrinology", "Thyroid, Diabetes signs, Hormonal"},
        {"geriatrics", "Geriatrics", "Functional assessment, Falls risk"},
        {"psychiatric", "Psychiatric", "Mental status, Mood, Cognition"},
        {"dental", "Dental", "Oral cavity, Teeth, TMJ"},
        {"dermatology", "Dermatology", "Lesion morphology, Distribution"}};
    QList<Template1CategoryItem> out;
    for (const auto *row : rows)
        out.append({QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), QString::fromUtf8(row[2])});
    return out;
}

} // namespace

QString storageName(Template1SectionKey section)
{
    switch (section) {
    case Template1SectionKey::chiefComplaint:
        return QStringLiteral("chief_complaint");
    case Template1SectionKey::history:
        return QStringLiteral("history");
    case Template1SectionKey::comorbidities:
        return QStringLiteral("comorbidities");
    case Template1SectionKey::negativeHistory:
        return QStringLiteral("negative_history");
    case Template1SectionKey::examination:
        return QStringLiteral("examination");
    case Template1SectionKey::diagnosis:
        return QStringLiteral("diagnosis");
    case Template1SectionKey::surgicalPlan:
        return QStringLiteral("surgical_plan");
    case Template1SectionKey::operationNotes:
        return QStringLiteral("operation_notes");
    case Template1SectionKey::treatmentPlan:
        return QStringLiteral("treatment_plan");
    case Template1SectionKey::medicalAdvice:
        return QStringLiteral("medical_advice");
    case Template1SectionKey::clinicalTools:
        return QStringLiteral("clinical_tools");
    case Template1SectionKey::aiTools:
        return QStringLiteral("ai_tools");
    }
    Q_UNREACHABLE();
}

const QList<Template1SectionKey> &allTemplate1Sections()
{
    static const QList<Template1SectionKey> all{
        Template1SectionKey::chiefComplaint,  Template1SectionKey::history,        Template1SectionKey::comorbidities,
        Template1SectionKey::negativeHistory, Template1SectionKey::examination,    Template1SectionKey::diagnosis,
        Template1SectionKey::surgicalPlan,    Template1SectionKey::operationNotes, Template1SectionKey::treatmentPlan,
        Template1SectionKey::medicalAdvice,   Template1SectionKey::clinicalTools,  Template1SectionKey::aiTools};
    return all;
}

QList<Template1CategoryItem> Template1ClinicalCatalog::categoriesFor(Template1SectionKey section) const
{
    switch (section) {
    case Template1SectionKey::chiefComplaint:
        return sameIdAndLabel({"Common", "General", "Head & Neck", "Cardiopulmonary", "GI", "Genitourinary",
                               "Musculoskeletal", "Skin & Breast", "Neurological", "Psychiatric", "Endo & Heme",
                               "Ophthalmology", "Obstetrics", "Pediatrics"});
    case Template1SectionKey::history:
        return labelled({{"general", "General"},
                         {"drug", "Drug"},
                         {"personal", "Personal"},
                         {"family", "Family"},
                         {"surgical", "Surgical"},
                         {"menstrual", "Menstrual"},
                         {"obsGynae", "Obs & Gynae"},
                         {"occupational", "Occupational"},
                         {"allergy", "Allergy"},
                         {"sexual", "Sexual"},
                         {"travel", "Travel"},
                         {"oncologic", "Oncologic"}});
    case Template1SectionKey::comorbidities:
        return sameIdAndLabel({"Cardiology", "Respiratory", "Endocrine", "Neurology", "Gastroenterology", "Nephrology",
                               "Infectious", "Hematology & Oncology", "Musculoskeletal", "Psychiatry", "Other"});
    case Template1SectionKey::negativeHistory:
        return sameIdAndLabel({"General/Constitutional", "Cardiovascular System (CVS)", "Respiratory System",
                               "Gastrointestinal System (GIT)", "Genitourinary System", "Neurological System",
                               "Musculoskeletal System (MSK)", "Endocrine System", "Psychiatric/Mental Health"});
    case Template1SectionKey::examination:
        return examination();
    case Template1SectionKey::diagnosis:
        return sameIdAndLabel({"Common", "Infectious", "Metabolic", "Cardio", "GI", "Neuro", "Other"});
    case Template1SectionKey::surgicalPlan:
        return sameIdAndLabel({"General / Common", "General Surgery", "GI (Upper) Surgery", "Colorectal Surgery",
                               "Hepato-Biliary & Pancreatic", "Breast & Endocrine", "Thoracic (Chest) Surgery",
                               "Gynaecology", "Obstetrics", "Urology", "Orthopaedics & Trauma", "Neurosurgery",
                               "Gastroenterology & Hepatology", "ENT", "Ophthalmology", "Vascular Surgery",
                               "Plastic, Burn & Reconstructive", "Paediatric Surgery", "Surgical Oncology"});
    case Template1SectionKey::operationNotes:
        return sameIdAndLabel({"General Surgery", "GI (Upper) Surgery", "Colorectal Surgery", "Hepatobiliary",
                               "Pancreaticobiliary", "Breast Surgery", "Thoracic Surgery", "Orthopedic", "Neurosurgery",
                               "Cardiac", "Obstetric & Gynecologic", "Urologic", "ENT", "Ophthalmic",
                               "Plastic & Reconstructive", "Microsurgery", "Vascular", "Paediatric Surgery"});
    case Template1SectionKey::treatmentPlan:
        return sameIdAndLabel({"General Medicine / Common",
                               "Cardiology",
                               "Endocrinology",
                               "Pulmonology",
                               "Neurology",
                               "Nephrology",
                               "Gastroenterology & Hepatology",
                               "Rheumatology",
                               "Hematology & Oncology",
                               "Infectious Diseases",
                               "Psychiatry",
                               "Dermatology",
                               "Pediatrics",
                               "Geriatrics",
                               "Emergency Medicine",
                               "Critical Care",
                               "Allergy & Immunology",
                               "Palliative Care",
                               "Physical Medicine & Rehabilitation",
                               "Family Medicine"});
    case Template1SectionKey::medicalAdvice:
        return sameIdAndLabel({"General Medicine", "Cardiology", "Gastroenterology", "Neurology", "Nephrology",
                               "Dermatology", "Orthopedics", "Endocrinology", "Pulmonology", "Infectious Diseases",
                               "Psychiatry", "Rheumatology", "General"});
    case Template1SectionKey::clinicalTools:
        return labelled({{"General", "General"},
                         {"Cardiology & Emergency", "Cardiology"},
                         {"Neurology", "Neurology"},
                         {"Psychiatry & Mental Health", "Psychiatry"},
                         {"Pulmonology & Respiratory", "Pulmonology"},
                         {"Gastroenterology & Hepatology", "Gastro/GI"},
                         {"Nephrology & Urology", "Nephrology"},
                         {"Endocrinology & Metabolism", "Endocrine"},
                         {"Oncology & Hematology", "Oncology"},
                         {"Pediatrics & Neonatology", "Pediatrics"},
                         {"Orthopedics & Rheumatology", "Orthopedics"},
                         {"Hematology", "Hematology"}});
    case Template1SectionKey::aiTools: {
        QList<Template1CategoryItem> out;
        for (const AiToolSpecialty &s : _deps.aiTools.specialties())
            out.append({s.id, s.name, std::nullopt});
        return out;
    }
    }
    Q_UNREACHABLE();
}

QStringList Template1ClinicalCatalog::allIds(Template1SectionKey section) const
{
    QStringList out;
    for (const Template1CategoryItem &item : categoriesFor(section))
        out.append(item.id);
    return out;
}

} // namespace orvanta
