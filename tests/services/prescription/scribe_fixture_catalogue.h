#pragma once
// A small clinical reference catalogue for the scribe rules: a few symptom protocols (one a
// redirect), history options, systemic enquiry options and diagnoses.

#include "data/clinical/clinical_reference_catalogue.h"
#include "services/investigations/investigation_catalogue.h"

namespace orvanta::test {

class FixtureClinicalCatalogue : public ClinicalReferenceCatalogue
{
public:
    const QList<std::pair<QString, SymptomProtocol>> &symptomProtocols() const override { return _protocols; }
    QStringList historyOptions(const QString &section) const override
    {
        if (section == "pastMedical")
            return {"Diabetes Mellitus", "Hypertension", "Bronchial Asthma"};
        if (section == "drugHistory")
            return {"On Metformin", "On NSAIDs"};
        if (section == "sexual")
            return {"Multiple partners"};
        return {};
    }
    QStringList systemicEnquiryOptions() const override
    {
        return {"No fever", "No cough", "No chest pain", "No vomiting"};
    }
    std::optional<QString> systemForOption(const QString &option) const override
    {
        if (option == "No fever")
            return QString("General/Constitutional");
        if (option == "No chest pain")
            return QString("Cardiovascular System (CVS)");
        if (option == "No cough")
            return QString("Respiratory System");
        return std::nullopt;
    }
    QList<DiagnosisItem> diagnoses() const override
    {
        return {{"Dengue fever", "1D20", "Infections"}, {"Essential hypertension", "BA00", "Circulatory"}};
    }

private:
    QList<std::pair<QString, SymptomProtocol>> _protocols{
        {"fever", {"cc_fever", "Fever", "জ্বর", "General", "R50.9", QString("386661006"), std::nullopt}},
        {"cough", {"cc_cough", "Cough", "কাশি", "Respiratory", "R05", std::nullopt, std::nullopt}},
        {"headache", {"cc_headache", "Headache", "মাথা ব্যথা", "Neuro", "R51", std::nullopt, std::nullopt}},
        {"chest_pain", {"cc_chest_pain", "Chest pain", "বুকে ব্যথা", "CVS", "R07.4", std::nullopt, std::nullopt}},
        {"pyrexia", {"cc_pyrexia", "Pyrexia", "", "General", "R50.9", std::nullopt, QString("fever")}},
    };
};

class FixtureInvestigationCatalogue : public InvestigationCatalogue
{
public:
    QList<InvestigationCatalogueItem> allInvestigations() const override
    {
        return {{"Complete Blood Count", "58410-2", "Haematology"},
                {"Serum Creatinine", "2160-0", "Biochemistry"},
                {"Glucose", "2345-7", "Biochemistry"}};
    }
};

} // namespace orvanta::test
