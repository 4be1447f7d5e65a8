#pragma once
// Reads from the backend the report files (attachments) of prescriptions and patients and the
// investigation results recorded against a prescription, and merges those results into a
// patient's earlier investigations for display. Stores nothing.
//
// Each request is one GET under API_BASE_URL + "/api/rx" with the bearer token (no retry,
// no time limit). Without a token, or for an id that cannot be a path segment (empty, ".",
// "..", control characters), nothing is sent. No operation throws: failures give nothing or
// an empty list and a log line beginning "RxAttachmentService".
//
// Holds no state of its own; every call runs on the event loop thread.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class ApiService;

class RxAttachmentService
{
public:
    struct Deps
    {
        // Gives the bearer token; outlives this.
        ApiService &api;
    };
    explicit RxAttachmentService(Deps deps) : _deps(deps) {}

    // The prescription's UUID: the reference itself when it already is one (any letter
    // case), else "data"."uuid" or "data"."id" of GET /prescriptions/{reference}.
    QCoro::Task<std::optional<QString>> resolveFullUuid(QString reference);
    // "data"."investigations" of GET /prescriptions/{uuid}/investigations/results.
    QCoro::Task<QList<QJsonObject>> fetchInvestigationResults(QString reference);
    // The bytes of GET /attachments/{id}/file on 200; nothing otherwise.
    QCoro::Task<std::optional<QByteArray>> fetchAttachmentBytes(QString attachmentId);
    // "data"."attachments" of GET /patients/{id}/attachments; nothing is sent for an id that
    // is not a whole number (local temporary ids).
    QCoro::Task<QList<QJsonObject>> fetchPatientAllAttachments(QString patientId);
    // The entries with the prescription's results merged in (see enrich); the entries
    // themselves when there are none or no results.
    QCoro::Task<QList<QJsonObject>> enrichPreviousInvestigations(QString reference, QList<QJsonObject> entries);

    // The pure steps, for callers and tests.
    static bool isUuid(const QString &text);
    // Whether a report file belongs to the investigation `name`: by its "investigation_name",
    // else by its OCR result's report type or parameters.
    static bool attachmentBelongsTo(const QJsonObject &attachment, const QString &name);
    // `entry` with `result`'s attachments (deduplicated by catalogue key), values, items,
    // value and note merged in.
    static QJsonObject mergeResult(QJsonObject entry, const QJsonObject &result);
    // Named values from result items: snake_case label -> the item's value.
    static QJsonObject valuesFromItems(const QJsonArray &items);
    // Pairs results with entries by name, places the rest by their files, appends what is
    // left ("Unassigned report" when nameless), then shares files with entries lacking any.
    static QList<QJsonObject> enrich(const QList<QJsonObject> &entries, const QList<QJsonObject> &results);

private:
    Deps _deps;
};

} // namespace orvanta
