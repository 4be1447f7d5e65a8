#pragma once
// One earlier prescription in the patient's history: "Visit #n" (the newest carries the
// highest number), its date, the chief complaints, and when opened the diagnosis and the
// medicines. Built from the history entry map ("id", "created_at", "chief_complaints" or
// "cc", "diagnosis" or "dx", "medicines").

#include <QFrame>
#include <QVariantMap>

#include <functional>

namespace orvanta {

class PrescriptionHistoryCard : public QFrame
{
    Q_OBJECT
public:
    // `index` counts from the top of a list of `count`; both buttons call `onClose`.
    PrescriptionHistoryCard(const QVariantMap &entry, int index, int count, std::function<void()> onClose,
                            QWidget *parent = nullptr);

    // "5 Mar 2024" from an ISO-8601 date-time, as written (no time-zone change); other text
    // unchanged.
    static QString formatDate(const QString &text);
    // The complaints as shown in the card's header: at most 100 characters, then "...".
    static QString complaintSummary(const QVariantMap &entry);
    static QString visitBadge(int index, int count);

    void setExpanded(bool expanded);
    bool isExpanded() const;

private:
    QWidget *_body;
};

} // namespace orvanta
