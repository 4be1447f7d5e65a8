#pragma once
// Hand-built record payloads for the adapter tests: every byte spelled out, so a test shows
// the exact tags and field numbers a record is stored with.

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/hoardex.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtEndian>

#include <cstring>

namespace orvanta::test {

class Bytes
{
public:
    Bytes &u8(int b)
    {
        _b.append(char(b));
        return *this;
    }
    Bytes &u32(quint32 n)
    {
        char buf[4];
        qToLittleEndian<quint32>(n, buf);
        _b.append(buf, 4);
        return *this;
    }
    Bytes &f64(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        char buf[8];
        qToLittleEndian<quint64>(bits, buf);
        _b.append(buf, 8);
        return *this;
    }
    Bytes &null() { return u8(0); }
    Bytes &integer(qint64 n) { return u8(1).f64(double(n)); }
    Bytes &number(double d) { return u8(2).f64(d); }
    Bytes &boolean(bool v) { return u8(3).u8(v ? 1 : 0); }
    Bytes &text(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        u8(4).u32(quint32(utf8.size()));
        _b.append(utf8);
        return *this;
    }
    Bytes &textList(const QStringList &list)
    {
        u8(9).u32(quint32(list.size()));
        for (const QString &s : list) {
            const QByteArray utf8 = s.toUtf8();
            u32(quint32(utf8.size()));
            _b.append(utf8);
        }
        return *this;
    }
    Bytes &dateTime(const QDateTime &dt) { return u8(18).f64(double(dt.toMSecsSinceEpoch())).u8(dt.timeSpec() == Qt::UTC); }
    // Field index byte; the value follows with one of the calls above.
    Bytes &field(int index) { return u8(index); }

    QByteArray bytes() const { return _b; }

private:
    QByteArray _b;
};

inline QByteArray encode(const hoardex::TypeRegistryImpl &registry, const hoardex::HoardexValue &value)
{
    hoardex::BinaryWriterImpl w(registry);
    w.write(value);
    return w.toBytes().toByteArray();
}

inline hoardex::HoardexValue decode(const hoardex::TypeRegistryImpl &registry, const QByteArray &bytes)
{
    hoardex::BinaryReaderImpl r(bytes, registry);
    return r.read();
}

} // namespace orvanta::test
