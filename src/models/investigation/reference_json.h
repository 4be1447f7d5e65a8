#pragma once
// The reading rules shared by the JSON forms of the investigation reference data (form
// schemas and test definitions). They are lenient about numbers and lists, because the data
// files are hand-written, but strict about optional texts: a text key holding another kind
// of value makes the whole definition unreadable (FormatError), so its loader skips it.

#include <functional>
#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvanta::reference_json {

// The value's text form; absent or null gives "".
QString textForm(const QJsonObject &o, const char *key);
// A JSON number cut towards zero, or a text parsed as a decimal integer; else none.
std::optional<qint64> integerValue(const QJsonValue &v);
// integerValue of the key's value, 0 when it gives none.
qint64 integerRule(const QJsonObject &o, const char *key);
// A JSON number, or a text parsed as a floating-point number; else none.
std::optional<double> numberRule(const QJsonObject &o, const char *key);
// Text or null; any other kind throws FormatError naming `record` and `key`.
std::optional<QString> textOrNull(const QJsonObject &o, const char *key, const char *record);
// Only the boolean true (or, for `isFalse`, only the boolean false) counts.
bool isTrue(const QJsonObject &o, const char *key);
bool isFalse(const QJsonObject &o, const char *key);
// Every element in its text form; `dropEmpty` drops empty texts. A non-list gives an empty list.
QStringList textList(const QJsonObject &o, const char *key, bool dropEmpty);
// Every key and value in text form; a non-object gives an empty map.
QMap<QString, QString> textMap(const QJsonObject &o, const char *key);

// Each element that is an object read by `read`; other elements skipped; a non-list gives none.
template<typename T>
QList<T> objectList(const QJsonObject &o, const char *key, const std::function<T(const QJsonObject &)> &read)
{
    QList<T> out;
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return out;
    for (const QJsonValue &item : v.toArray())
        if (item.isObject())
            out.append(read(item.toObject()));
    return out;
}

// Writers.
void insertIfPresent(QJsonObject &o, const char *key, const std::optional<QString> &v);
void insertIfPresent(QJsonObject &o, const char *key, const std::optional<double> &v);
void insertIfNotEmpty(QJsonObject &o, const char *key, const QStringList &v);
void insertIfNotEmpty(QJsonObject &o, const char *key, const QMap<QString, QString> &v);

} // namespace orvanta::reference_json
