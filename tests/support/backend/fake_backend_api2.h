#pragma once
// Sign-in, prescription-link and attachment areas of the fake backend. Not installed by
// default: a test calls backend.install(registerFakeBackendAuth) and so on.
//
// Auth (under /api/mobile/auth): POST /login answers 200 with backend.validToken() for the
// known login and password, 401 INVALID_CREDENTIALS for a wrong password, 429
// MAX_SESSIONS_REACHED (with the session list) when `sessionsFull`; GET /me, GET /check and
// POST /logout require the valid token, so any other (expired) token gets 401.
//
// Links: appointments under /api/v1/appointments/{id}/prescriptions (list, validate, link,
// unlink) with the backend's error codes; patients and their prescription history under
// /api/rx/patients.
//
// Attachments (under /api/rx): prescriptions by reference, their investigation results,
// attachment files and a patient's attachment list.
//
// FakeRequest::path is already percent-decoded, so an id holding "/" cannot be told from two
// segments here; tests that check path encoding read the raw request line instead
// (RawRequestLineServer in tests/services/api/backend_fixture.h).

#include "support/backend/fake_backend.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

namespace orvanta::test {

struct FakeAuthState
{
    QString login = QStringLiteral("dr.rahman@example.com");
    QString password = QStringLiteral("correct horse");
    QJsonObject user{{QStringLiteral("id"), 42},
                     {QStringLiteral("name"), QStringLiteral("Dr. Rahman")},
                     {QStringLiteral("email"), QStringLiteral("dr.rahman@example.com")}};
    int activeSessions = 1;
    int maxSessions = 3;
    bool sessionsFull = false;
    int logouts = 0;
};

struct FakeLinksState
{
    QSet<int> appointments;                 // known appointment ids
    QHash<QString, QJsonObject> rxPreviews;  // known prescription numbers -> preview
    QHash<int, QStringList> links;           // appointment id -> linked numbers
    int limit = 20;
    QHash<QString, QJsonObject> patients;    // server patient id -> record with "prescriptions"
    QHash<QString, QString> rxToPatient;     // prescription number -> patient id
};

struct FakeAttachmentsState
{
    QHash<QString, QString> references;        // reference (number or short id) -> UUID
    QHash<QString, QJsonArray> results;        // UUID -> investigation results
    QHash<QString, QByteArray> files;          // attachment id -> bytes
    QHash<QString, QJsonArray> patientFiles;   // patient id -> attachment maps
};

void registerFakeBackendAuth(FakeBackend &backend);
void registerFakeBackendLinks(FakeBackend &backend);
void registerFakeBackendAttachments(FakeBackend &backend);

// A path parameter of the matched route.
QString decodedParam(const FakeRequest &request, const QString &name);

} // namespace orvanta::test
