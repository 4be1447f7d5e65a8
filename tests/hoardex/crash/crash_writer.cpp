// Writes records to a box and prints each key once its put has completed, until killed.
// Usage: hoardex_crash_writer <folder> <first key> [encrypted]
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace hoardex;

static QCoro::Task<void> writeForever(QString folder, qint64 firstKey, bool encrypted)
{
    Hoardex().init(folder);
    std::shared_ptr<HoardexCipher> cipher;
    if (encrypted)
        cipher = std::make_shared<HoardexAesCipher>(QByteArray(32, '\x2a'));
    auto box = co_await Hoardex().openBox<HoardexValue>(QStringLiteral("crashbox"), cipher, true);
    for (qint64 key = firstKey;; ++key) {
        ValueMap record;
        record.insert(QStringLiteral("key"), key);
        record.insert(QStringLiteral("text"), QString(int(key % 300), QLatin1Char('x')));
        if (key % 7 == 0) {
            // Batches and deletes too, so replay sees every kind of frame.
            std::vector<std::pair<HoardexKey, HoardexValue>> batch;
            batch.emplace_back(HoardexKey(key), HoardexValue(record));
            batch.emplace_back(HoardexKey(QStringLiteral("k%1").arg(key)), HoardexValue(key));
            co_await box->putAllValues(std::move(batch));
            co_await box->remove(HoardexKey(QStringLiteral("k%1").arg(key)));
        } else {
            co_await box->put(HoardexKey(key), HoardexValue(record));
        }
        std::printf("%lld\n", static_cast<long long>(key));
        std::fflush(stdout);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const qint64 first = QByteArray(argv[2]).toLongLong();
    const bool encrypted = argc > 3;
    QTimer::singleShot(0, &app, [=] {
        writeForever(folder, first, encrypted).then([] {}, [](const std::exception &e) {
            std::fprintf(stderr, "writer failed: %s\n", e.what());
            QCoreApplication::exit(1);
        });
    });
    return app.exec();
}
