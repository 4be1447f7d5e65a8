#include "services/settings/reference_manufacturer_service.h"

#include "services/database/safe_hoardex.h"

#include <QDebug>
#include <QRegularExpression>

namespace orvanta {

namespace {

QString firstWord(const QString &s)
{
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    return blank < 0 ? s : s.left(blank);
}

} // namespace

QCoro::Task<void> ReferenceManufacturerService::init()
{
    if (_failed)
        co_return;
    const QString name = QString::fromLatin1(kBoxName);
    std::optional<QString> error;
    try {
        auto opening = _deps.opener.open<hoardex::HoardexValue>(name);
        auto box = co_await opening;
        const hoardex::HoardexValue v = box->get(hoardex::HoardexKey(QString::fromLatin1(kKey)));
        if (!v.isNull() && v.kind() != hoardex::HoardexValue::Kind::String)
            throw std::runtime_error("preferred_manufacturer is not text");
        _preferred = v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error)
        co_return;
    qWarning().noquote() << "⚠️ ReferenceManufacturerService init error: " + *error;
    _failed = true;
    try {
        auto removing = _deps.opener.engine().deleteBoxFromDisk(name);
        co_await removing;
        auto reopening = _deps.opener.open<hoardex::HoardexValue>(name);
        co_await reopening;
        _failed = false;
    } catch (const std::exception &e) {
        qWarning().noquote() << "❌ Failed to recreate reference_manufacturer box: " + QString::fromUtf8(e.what());
    }
}

QString ReferenceManufacturerService::normalizeCompanyName(const QString &name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString s = name.toLower();
    s.replace(spaces, QStringLiteral(" "));
    for (const char *cut : {"ltd.", "ltd", "limited", "pharmaceuticals", "pharmaceutical", "pharma", "inc.", "inc",
                            "pvt.", "pvt", "private", ".", ","})
        s.remove(QLatin1String(cut));
    return s.trimmed();
}

bool ReferenceManufacturerService::isReferenceManufacturer(const QString &companyName) const
{
    return companyMatches(_preferred, companyName);
}

bool ReferenceManufacturerService::companyMatches(const std::optional<QString> &preferred, const QString &companyName)
{
    if (!preferred || preferred->isEmpty())
        return false;
    const QString p = normalizeCompanyName(*preferred);
    const QString c = normalizeCompanyName(companyName);
    // An empty text is contained in every name: without this, an unnamed company would rank
    // as the preferred manufacturer's.
    if (p.isEmpty() || c.isEmpty())
        return false;
    if (p == c || p.contains(c) || c.contains(p))
        return true;
    const QString pw = firstWord(p);
    return pw.size() >= 3 && pw == firstWord(c);
}

} // namespace orvanta
