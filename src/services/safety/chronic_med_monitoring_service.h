#pragma once
// The chronic-medicine monitoring rules (ChronicMedMonitoringService, ChronicMonitoringFinding,
// ChronicMonitoringAssessment) are declared once, with the other safety rules; a second
// declaration of these names anywhere breaks the program at run time.
#include "services/safety/safety_rule_services.h"
