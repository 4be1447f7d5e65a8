#pragma once
// One page of the prescription download's answer: a bare list of prescriptions, or an object
// with "prescriptions", "patients", "deleted_ids" and "server_time", in the envelope or not;
// the page count from "meta" (or the object itself).

#include "services/api/api_response.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

namespace orvanta {

struct DownloadPage
{
    QList<QJsonObject> prescriptions;
    QList<QJsonObject> patients;
    QStringList deletedIds;
    QJsonValue serverTime;
    int lastPage = 1;

    // Throws FormatError when the answer is not shaped as above.
    static DownloadPage read(const ApiResponse &response);
};

} // namespace orvanta
