#pragma once
// The record store of StoreFixture (a temporary folder, doctor 42 signed in, a fixed master key
// and clock) with the prescription record services' dependencies built over it the way the
// program builds them: boxes from the catalogue, the doctor from `doctor`.

#include "services/database/store_fixture.h"

#include "models/prescription/prescription_template.h"
#include "services/prescription/doctor_box.h"

#include <QDir>
#include <QFile>

namespace orvanta::test {

class PrescriptionRecordsFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        registerAdapterOnce<PrescriptionTemplateAdapter>(engine);
    }

    template<typename T> DoctorBox<T> doctorBox(const char *baseName)
    {
        return catalogueDoctorBox<T>(*opener, QString::fromLatin1(baseName),
                                     []() -> QCoro::Task<QByteArray> { co_return QByteArray(32, '\x5a'); });
    }

    std::function<std::optional<QString>()> signedInDoctor()
    {
        return [this] { return doctor.userId(); };
    }
    std::function<QDateTime()> clock()
    {
        return [this] { return now; };
    }

    // The bytes of every file of the store folder whose name begins with `stem`.
    QByteArray filesBeginningWith(const QString &stem) const
    {
        QByteArray all;
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            if (name.startsWith(stem)) {
                QFile f(dir.file(name));
                if (f.open(QIODevice::ReadOnly))
                    all += f.readAll();
            }
        return all;
    }
};

} // namespace orvanta::test
