// The record store against SQLite, on the same machine, the same records and the same
// durability promise: every completed single put has reached the disk (our store
// fdatasyncs each append; SQLite runs WAL with synchronous=FULL).
//
// SQLite keeps each record as the bytes our binary writer makes and decodes them with our
// binary reader, so both sides hand out the same decoded values. The encrypted SQLite rows
// are those bytes sealed with the same cipher our encrypted boxes use, one value at a time.
//
// After the runs a table prints each row of ours beside SQLite's, with the ratio. The floor
// under a durable put is measured in the same run: one pwrite + fdatasync of the same frame
// bytes, appended to a file in the same folder.

#include "hoardex/binary/binary_reader.h"
#include "hoardex/binary/binary_writer.h"
#include "hoardex/binary/frame_format.h"
#include "hoardex/crypto/hoardex_aes_cipher.h"
#include "hoardex/hoardex.h"
#include "hoardex/io/frame_io_helper.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QCoro/QCoroTask>
#include <QCoroFuture>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using hoardex::HoardexKey;
using hoardex::HoardexValue;
using hoardex::ValueList;
using hoardex::ValueMap;
using RecordBox = hoardex::Box<ValueMap>;

constexpr int kGetRecords = 10'000;
// RECORD_STORE_REPLAY_RECORDS shrinks the replay data set for profiling runs.
const int kReplayRecords = qEnvironmentVariableIntValue("RECORD_STORE_REPLAY_RECORDS") > 0
                               ? qEnvironmentVariableIntValue("RECORD_STORE_REPLAY_RECORDS")
                               : 100'000;
constexpr int kBatch = 1'000;

// ---------------------------------------------------------------------------------------
// The record: what one saved prescription looks like, about 1 KB encoded.

QString keyOf(qint64 i)
{
    return QStringLiteral("rx-%1").arg(i, 9, 10, QLatin1Char('0'));
}

ValueMap medicine(const char *name, const char *dose, const char *duration, const char *instruction)
{
    ValueMap m;
    m.insert("name", name);
    m.insert("dose", dose);
    m.insert("duration", duration);
    m.insert("instruction", instruction);
    return m;
}

ValueMap makeRecord(qint64 i)
{
    static const char *const names[] = {"Abdul Karim", "Fatema Begum", "Rahim Uddin", "Nasrin Akter",
                                        "Mohammad Hasan", "Shirin Sultana", "Kamal Hossain", "Ayesha Siddiqua"};
    ValueMap m;
    m.insert("id", keyOf(i));
    m.insert("patientName", QStringLiteral("%1 %2").arg(QLatin1String(names[i % 8])).arg(i % 997));
    m.insert("patientAge", QStringLiteral("%1 years").arg(18 + i % 70));
    m.insert("patientSex", i % 2 ? "Male" : "Female");
    m.insert("patientPhone", QStringLiteral("+8801%1").arg(700000000 + i % 99999999));
    m.insert("patientAddress", "Road 5, Dhanmondi, Dhaka");
    m.insert("weight", QStringLiteral("%1 kg").arg(45 + i % 40));
    m.insert("bloodPressure", QStringLiteral("%1/%2 mmHg").arg(110 + i % 40).arg(70 + i % 20));
    m.insert("pulse", QStringLiteral("%1 bpm").arg(60 + i % 40));
    m.insert("chiefComplaints", "Fever for 3 days, dry cough, body ache");
    m.insert("onExamination", "Temp 101 F, throat congested, chest clear");
    m.insert("diagnosis", "Acute upper respiratory tract infection");
    m.insert("investigations", "CBC, CRP, Chest X-ray P/A view");
    ValueList meds;
    meds.items.emplace_back(medicine("Tab. Napa 500 mg", "1+1+1", "5 days", "After meal"));
    meds.items.emplace_back(medicine("Tab. Fexo 120 mg", "0+0+1", "7 days", "At night"));
    meds.items.emplace_back(medicine("Syp. Tusca 100 ml", "2 tsf 3 times daily", "5 days", "After meal"));
    m.insert("medicines", std::move(meds));
    m.insert("advice", QStringLiteral("Take rest, drink plenty of water. "
                                      "\u09AA\u09CD\u09B0\u099A\u09C1\u09B0 \u09AA\u09BE\u09A8\u09BF "
                                      "\u09AA\u09BE\u09A8 \u0995\u09B0\u09C1\u09A8\u0964"));
    m.insert("followUp", "After 7 days");
    m.insert("doctorId", "doc-3f2a9c");
    m.insert("chamber", "Popular Diagnostic, Dhanmondi");
    m.insert("createdAt", QStringLiteral("2024-03-%1T10:%2:00.000").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                              .arg(i % 60, 2, 10, QLatin1Char('0')));
    m.insert("updatedAt", "2024-03-28T11:45:12.000");
    m.insert("notes", "Review with reports.");
    return m;
}

// ---------------------------------------------------------------------------------------
// Shared state: one engine, one temporary home, data sets built once on first use.

QByteArray encryptionKey()
{
    QByteArray key(32, '\0');
    for (int i = 0; i < 32; ++i)
        key[i] = char(i * 7 + 3);
    return key;
}

struct World
{
    QTemporaryDir dir;
    hoardex::HoardexImpl engine;
    std::shared_ptr<hoardex::HoardexAesCipher> cipher = std::make_shared<hoardex::HoardexAesCipher>(encryptionKey());

    World()
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        engine.init(dir.path());
    }
    QString path(const char *file) const { return dir.filePath(QString::fromLatin1(file)); }
};

World *world = nullptr;

QByteArray encode(const ValueMap &m)
{
    hoardex::BinaryWriterImpl w(world->engine);
    w.write(HoardexValue(m));
    const QByteArrayView v = w.toBytes();
    return QByteArray(v.data(), v.size());
}

// `bytes` may be a raw view of SQLite's row; it is only read while the reader lives.
HoardexValue decode(const QByteArray &bytes)
{
    hoardex::BinaryReaderImpl r(bytes, world->engine);
    HoardexValue v = r.read();
    (void)v.toMap();  // a row that is not a record is a bug in the bench
    return v;
}

QByteArray seal(const QByteArray &plain)
{
    QByteArray out(plain.size() + hoardex::format::kCipherOverhead, Qt::Uninitialized);
    const int n = world->cipher->encrypt(reinterpret_cast<const uint8_t *>(plain.constData()), int(plain.size()),
                                         reinterpret_cast<uint8_t *>(out.data()), 0);
    out.truncate(n);
    return out;
}

QByteArray unseal(const void *data, int size)
{
    QByteArray out(size, Qt::Uninitialized);
    const int n = world->cipher->decrypt(static_cast<const uint8_t *>(data), 0, size,
                                         reinterpret_cast<uint8_t *>(out.data()));
    out.truncate(n);
    return out;
}

// ---------------------------------------------------------------------------------------
// SQLite: what a user would otherwise pick. A key/blob table, WAL, synchronous=FULL.

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

class Stmt
{
public:
    Stmt(sqlite3 *db, const char *sql) : _db(db) { check(sqlite3_prepare_v2(db, sql, -1, &_s, nullptr), db, sql); }
    ~Stmt() { sqlite3_finalize(_s); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    sqlite3_stmt *get() const { return _s; }
    void bindKey(int i, const QString &key)
    {
        _keyUtf8 = key.toUtf8();
        check(sqlite3_bind_text(_s, i, _keyUtf8.constData(), int(_keyUtf8.size()), SQLITE_STATIC), _db, "bind");
    }
    void bindBlob(int i, const QByteArray &b)
    {
        check(sqlite3_bind_blob(_s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT), _db, "bind");
    }
    int step()
    {
        const int rc = sqlite3_step(_s);
        check(rc, _db, "step");
        return rc;
    }
    void reset() { sqlite3_reset(_s); }

private:
    sqlite3 *_db;
    sqlite3_stmt *_s = nullptr;
    QByteArray _keyUtf8;
};

class Sqlite
{
public:
    explicit Sqlite(const QString &path)
    {
        check(sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              _db, "open");
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY, value BLOB NOT NULL)");
    }
    ~Sqlite() { sqlite3_close_v2(_db); }
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;

    sqlite3 *db() const { return _db; }
    void exec(const char *sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = std::string(sql) + ": " + (err ? err : "?");
            sqlite3_free(err);
            throw std::runtime_error(msg);
        }
    }

private:
    sqlite3 *_db = nullptr;
};

// Inserts records [from, to) in transactions of kBatch.
void fillSqlite(Sqlite &db, qint64 from, qint64 to, bool sealed)
{
    Stmt ins(db.db(), "INSERT OR REPLACE INTO records(key, value) VALUES(?, ?)");
    for (qint64 start = from; start < to; start += kBatch) {
        db.exec("BEGIN");
        for (qint64 i = start; i < std::min(to, start + kBatch); ++i) {
            const QByteArray bytes = encode(makeRecord(i));
            ins.bindKey(1, keyOf(i));
            ins.bindBlob(2, sealed ? seal(bytes) : bytes);
            ins.step();
            ins.reset();
        }
        db.exec("COMMIT");
    }
}

std::shared_ptr<RecordBox> openOurs(const char *name, bool encrypted)
{
    return QCoro::waitFor(world->engine.openBox<ValueMap>(QString::fromLatin1(name),
                                                          encrypted ? world->cipher : nullptr, !encrypted));
}

void fillOurs(RecordBox &box, qint64 from, qint64 to)
{
    for (qint64 start = from; start < to; start += kBatch) {
        std::vector<std::pair<HoardexKey, ValueMap>> entries;
        for (qint64 i = start; i < std::min(to, start + kBatch); ++i)
            entries.emplace_back(keyOf(i), makeRecord(i));
        QCoro::waitFor(box.putAll(entries));
    }
}

// Lazily built data sets, kept for the whole run.
struct DataSets
{
    std::shared_ptr<RecordBox> ours10k;
    std::unique_ptr<Sqlite> sqlite10k;
    std::vector<QString> lookupKeys;  // random order, power-of-two count
    bool replayBuilt[2] = {false, false};
    std::shared_ptr<RecordBox> putsBox, batchesBox;
    std::unique_ptr<Sqlite> putsDb, batchesDb;
};

DataSets &data()
{
    static DataSets d;
    return d;
}

void ensureTenThousand()
{
    DataSets &d = data();
    if (d.ours10k)
        return;
    d.ours10k = openOurs("lookup", false);
    fillOurs(*d.ours10k, 0, kGetRecords);
    d.sqlite10k = std::make_unique<Sqlite>(world->path("lookup.sqlite"));
    fillSqlite(*d.sqlite10k, 0, kGetRecords, false);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> pick(0, kGetRecords - 1);
    for (int i = 0; i < 4096; ++i)
        d.lookupKeys.push_back(keyOf(pick(rng)));

    // Both sides must hand out the same record.
    Stmt sel(d.sqlite10k->db(), "SELECT value FROM records WHERE key = ?");
    sel.bindKey(1, keyOf(1234));
    sel.step();
    const QByteArray raw(static_cast<const char *>(sqlite3_column_blob(sel.get(), 0)), sqlite3_column_bytes(sel.get(), 0));
    if (decode(raw).toMap() != *d.ours10k->get(keyOf(1234)) || !(decode(raw).toMap() == makeRecord(1234)))
        throw std::runtime_error("the two stores disagree on a record");
}

const char *replayName(bool encrypted)
{
    return encrypted ? "replay_aes" : "replay";
}

QString replaySqlitePath(bool encrypted)
{
    return world->path(encrypted ? "replay_aes.sqlite" : "replay.sqlite");
}

void ensureReplay(bool encrypted)
{
    DataSets &d = data();
    if (d.replayBuilt[encrypted])
        return;
    {
        auto box = openOurs(replayName(encrypted), encrypted);
        fillOurs(*box, 0, kReplayRecords);
        QCoro::waitFor(box->close());
    }
    {
        Sqlite db(replaySqlitePath(encrypted));
        fillSqlite(db, 0, kReplayRecords, encrypted);
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    d.replayBuilt[encrypted] = true;
}

// ---------------------------------------------------------------------------------------
// Rows. Keys of writes only grow, so every put adds a record, on both sides.

qint64 nextOursKey = 1'000'000'000;
qint64 nextSqliteKey = 1'000'000'000;

void BM_Put_Ours(benchmark::State &state)
{
    auto &box = data().putsBox;
    if (!box)
        box = openOurs("puts", false);
    const ValueMap rec = makeRecord(7);
    for (auto _ : state)
        QCoro::waitFor(box->put(keyOf(nextOursKey++), rec));
    state.SetItemsProcessed(state.iterations());
}

// What the disk alone costs a durable put: the same frame bytes appended with one pwrite and
// one fdatasync to a file in the same folder, on this thread.
void BM_RawWriteSync(benchmark::State &state)
{
    hoardex::BinaryWriterImpl w(world->engine);
    w.writeFrame(*hoardex::Frame::make(keyOf(nextOursKey), HoardexValue(makeRecord(7))), nullptr);
    const QByteArray frame(w.toBytes().data(), w.toBytes().size());
    const int fd = ::open(world->path("raw.bin").toLocal8Bit().constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot open the raw file");
        return;
    }
    off_t at = 0;
    for (auto _ : state) {
        if (::pwrite(fd, frame.constData(), size_t(frame.size()), at) != frame.size() || ::fdatasync(fd) != 0)
            state.SkipWithError("raw write failed");
        at += frame.size();
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}

void BM_Put_Sqlite(benchmark::State &state)
{
    auto &db = data().putsDb;
    if (!db)
        db = std::make_unique<Sqlite>(world->path("puts.sqlite"));
    Stmt ins(db->db(), "INSERT OR REPLACE INTO records(key, value) VALUES(?, ?)");
    const ValueMap rec = makeRecord(7);
    for (auto _ : state) {
        ins.bindKey(1, keyOf(nextSqliteKey++));
        ins.bindBlob(2, encode(rec));
        ins.step();
        ins.reset();
    }
    state.SetItemsProcessed(state.iterations());
}

std::vector<ValueMap> batchRecords()
{
    std::vector<ValueMap> recs;
    for (int i = 0; i < kBatch; ++i)
        recs.push_back(makeRecord(i));
    return recs;
}

void BM_PutAll_Ours(benchmark::State &state)
{
    auto &box = data().batchesBox;
    if (!box)
        box = openOurs("batches", false);
    static const std::vector<ValueMap> recs = batchRecords();
    // Built and freed outside the timing: the caller's own copies are not the store's cost.
    std::vector<std::pair<HoardexKey, ValueMap>> entries;
    for (auto _ : state) {
        state.PauseTiming();
        entries.clear();
        entries.reserve(kBatch);
        for (const ValueMap &r : recs)
            entries.emplace_back(keyOf(nextOursKey++), r);
        state.ResumeTiming();
        QCoro::waitFor(box->putAll(entries));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_PutAll_Sqlite(benchmark::State &state)
{
    auto &db = data().batchesDb;
    if (!db)
        db = std::make_unique<Sqlite>(world->path("batches.sqlite"));
    static const std::vector<ValueMap> recs = batchRecords();
    Stmt ins(db->db(), "INSERT OR REPLACE INTO records(key, value) VALUES(?, ?)");
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> keys;
        keys.reserve(kBatch);
        for (int i = 0; i < kBatch; ++i)
            keys.push_back(keyOf(nextSqliteKey++));
        state.ResumeTiming();
        db->exec("BEGIN");
        for (int i = 0; i < kBatch; ++i) {
            ins.bindKey(1, keys[size_t(i)]);
            ins.bindBlob(2, encode(recs[size_t(i)]));
            ins.step();
            ins.reset();
        }
        db->exec("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Get_Ours(benchmark::State &state)
{
    ensureTenThousand();
    RecordBox &box = *data().ours10k;
    const auto &keys = data().lookupKeys;
    size_t i = 0;
    for (auto _ : state) {
        auto rec = box.get(keys[i++ & 4095]);
        benchmark::DoNotOptimize(rec);
    }
    state.SetItemsProcessed(state.iterations());
}

// Where a get of ours spends its time: the index lookup alone (the held frame, no copy),
// and one copy of the held map, as get() makes it twice.
void BM_GetPhase_Lookup(benchmark::State &state)
{
    ensureTenThousand();
    const hoardex::Keystore &keystore = data().ours10k->keystore();
    const auto &keys = data().lookupKeys;
    size_t i = 0;
    for (auto _ : state) {
        hoardex::FramePtr frame = keystore.get(keys[i++ & 4095]);
        benchmark::DoNotOptimize(frame);
    }
}

void BM_GetPhase_CopyMap(benchmark::State &state)
{
    ensureTenThousand();
    const hoardex::Keystore &keystore = data().ours10k->keystore();
    const auto &keys = data().lookupKeys;
    std::vector<hoardex::FramePtr> frames;
    for (const QString &k : keys)
        frames.push_back(keystore.get(k));
    size_t i = 0;
    for (auto _ : state) {
        std::optional<ValueMap> copy = frames[i++ & 4095]->value().toMap();
        benchmark::DoNotOptimize(copy);
    }
}

void BM_Get_Sqlite(benchmark::State &state)
{
    ensureTenThousand();
    Stmt sel(data().sqlite10k->db(), "SELECT value FROM records WHERE key = ?");
    const auto &keys = data().lookupKeys;
    size_t i = 0;
    for (auto _ : state) {
        sel.bindKey(1, keys[i++ & 4095]);
        if (sel.step() != SQLITE_ROW)
            state.SkipWithError("missing row");
        const QByteArray raw = QByteArray::fromRawData(static_cast<const char *>(sqlite3_column_blob(sel.get(), 0)),
                                                       sqlite3_column_bytes(sel.get(), 0));
        auto rec = decode(raw);
        benchmark::DoNotOptimize(rec);
        sel.reset();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Iterate_Ours(benchmark::State &state)
{
    ensureTenThousand();
    RecordBox &box = *data().ours10k;
    for (auto _ : state) {
        auto all = box.values();
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * kGetRecords);
}

void BM_Iterate_Sqlite(benchmark::State &state)
{
    ensureTenThousand();
    Stmt sel(data().sqlite10k->db(), "SELECT value FROM records ORDER BY key");
    for (auto _ : state) {
        std::vector<HoardexValue> all;
        all.reserve(kGetRecords);
        while (sel.step() == SQLITE_ROW) {
            const QByteArray raw = QByteArray::fromRawData(
                static_cast<const char *>(sqlite3_column_blob(sel.get(), 0)), sqlite3_column_bytes(sel.get(), 0));
            all.push_back(decode(raw));
        }
        sel.reset();
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * kGetRecords);
}

void replayOurs(benchmark::State &state, bool encrypted)
{
    ensureReplay(encrypted);
    for (auto _ : state) {
        auto box = openOurs(replayName(encrypted), encrypted);
        state.PauseTiming();
        if (box->length() != kReplayRecords)
            state.SkipWithError("replay lost records");
        QCoro::waitFor(box->close());
        box.reset();  // frees the records outside the timing
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kReplayRecords);
}

void replaySqlite(benchmark::State &state, bool encrypted)
{
    ensureReplay(encrypted);
    for (auto _ : state) {
        auto db = std::make_unique<Sqlite>(replaySqlitePath(encrypted));
        auto all = std::make_unique<QHash<QString, HoardexValue>>();
        all->reserve(kReplayRecords);
        {
            Stmt sel(db->db(), "SELECT key, value FROM records");
            while (sel.step() == SQLITE_ROW) {
                const QString key = QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(sel.get(), 0)),
                                                      sqlite3_column_bytes(sel.get(), 0));
                const void *blob = sqlite3_column_blob(sel.get(), 1);
                const int size = sqlite3_column_bytes(sel.get(), 1);
                if (encrypted)
                    all->emplace(key, decode(unseal(blob, size)));
                else
                    all->emplace(key, decode(QByteArray::fromRawData(static_cast<const char *>(blob), size)));
            }
        }
        state.PauseTiming();
        if (all->size() != kReplayRecords)
            state.SkipWithError("replay lost records");
        all.reset();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kReplayRecords);
}

// Where an open of ours spends its time: reading the file, then decoding it into the index.
void BM_ReplayPhase_ReadFile(benchmark::State &state)
{
    ensureReplay(false);
    const QString path = world->path("replay.hoardex");
    for (auto _ : state) {
        auto mapped = hoardex::FrameIoHelper::mapFile(path);
        benchmark::DoNotOptimize(mapped);
    }
}

// The same read as the box does it: on a pool thread, awaited from the event loop.
void BM_ReplayPhase_ReadFileOnPool(benchmark::State &state)
{
    ensureReplay(false);
    const QString path = world->path("replay.hoardex");
    for (auto _ : state) {
        QFuture<std::shared_ptr<const hoardex::MappedFile>> reading =
            QtConcurrent::run([path] { return hoardex::FrameIoHelper::mapFile(path); });
        auto mapped = QCoro::waitFor(qCoro(reading).waitForFinished());
        benchmark::DoNotOptimize(mapped);
    }
}

void BM_ReplayPhase_Decode(benchmark::State &state)
{
    ensureReplay(false);
    const auto mapped = hoardex::FrameIoHelper::mapFile(world->path("replay.hoardex"));
    const QByteArray bytes = mapped->bytes();
    for (auto _ : state) {
        auto keystore = std::make_unique<hoardex::Keystore>(nullptr);
        if (hoardex::FrameHelper::framesFromBytes(bytes, *keystore, world->engine, nullptr) != -1 ||
            keystore->length() != kReplayRecords)
            state.SkipWithError("decode lost records");
        state.PauseTiming();
        keystore.reset();
        state.ResumeTiming();
    }
}

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The memory an open box of the replay records holds: resident and heap, before and after.
void BM_OpenMemory_Ours(benchmark::State &state)
{
    ensureReplay(false);
    for (auto _ : state) {
        malloc_trim(0);
        const double rss = residentMb(), heap = heapMb();
        auto box = openOurs(replayName(false), false);
        state.counters["rss_added_mb"] = residentMb() - rss;
        state.counters["heap_added_mb"] = heapMb() - heap;
        QCoro::waitFor(box->close());
    }
}

void BM_Replay_Ours(benchmark::State &state) { replayOurs(state, false); }
void BM_Replay_Sqlite(benchmark::State &state) { replaySqlite(state, false); }
void BM_ReplayEncrypted_Ours(benchmark::State &state) { replayOurs(state, true); }
void BM_ReplayEncrypted_Sqlite(benchmark::State &state) { replaySqlite(state, true); }

// ---------------------------------------------------------------------------------------
// The summary table.

struct Row
{
    const char *label;
    const char *ours;
    const char *sqlite;
};

const Row kRows[] = {
    {"single durable put", "BM_Put_Ours", "BM_Put_Sqlite"},
    {"putAll of 1,000", "BM_PutAll_Ours", "BM_PutAll_Sqlite"},
    {"point get (10k records)", "BM_Get_Ours", "BM_Get_Sqlite"},
    {"iterate all values (10k)", "BM_Iterate_Ours", "BM_Iterate_Sqlite"},
    {"open / replay", "BM_Replay_Ours", "BM_Replay_Sqlite"},
    {"open / replay, AES", "BM_ReplayEncrypted_Ours", "BM_ReplayEncrypted_Sqlite"},
};

// Seconds per iteration by benchmark name, taken from the runs as they are reported.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &r : reports)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(reports);
    }
};

std::string human(double s)
{
    char buf[32];
    if (s < 1e-6)
        std::snprintf(buf, sizeof buf, "%.0f ns", s * 1e9);
    else if (s < 1e-3)
        std::snprintf(buf, sizeof buf, "%.2f us", s * 1e6);
    else if (s < 1)
        std::snprintf(buf, sizeof buf, "%.2f ms", s * 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.3f s", s);
    return buf;
}

void printTable(const std::map<std::string, double> &seconds)
{
    std::printf("\n%-28s %14s %14s %16s\n", "row", "ours", "SQLite", "SQLite / ours");
    for (const Row &row : kRows) {
        const auto o = seconds.find(row.ours);
        const auto s = seconds.find(row.sqlite);
        if (o == seconds.end() || s == seconds.end())
            continue;
        const double ratio = s->second / o->second;
        std::printf("%-28s %14s %14s %13.2fx %s\n", row.label, human(o->second).c_str(), human(s->second).c_str(),
                    ratio, ratio >= 1 ? "(ours faster)" : "(SQLite faster)");
    }
    const auto plain = seconds.find("BM_Replay_Ours");
    const auto aes = seconds.find("BM_ReplayEncrypted_Ours");
    if (plain != seconds.end() && aes != seconds.end())
        std::printf("%-28s %14.2fx\n", "ours: AES replay / plain", aes->second / plain->second);
    const auto put = seconds.find("BM_Put_Ours");
    const auto raw = seconds.find("BM_RawWriteSync");
    if (put != seconds.end() && raw != seconds.end())
        std::printf("%-28s %14s %14s %13.2fx (durable put / raw)\n", "raw pwrite + fdatasync", human(put->second).c_str(),
                    human(raw->second).c_str(), put->second / raw->second);
    std::printf("record size: %lld bytes encoded; replay of %d records\n",
                static_cast<long long>(encode(makeRecord(1234)).size()), kReplayRecords);
}

} // namespace

BENCHMARK(BM_Put_Ours)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawWriteSync)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Put_Sqlite)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PutAll_Ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutAll_Sqlite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Get_Ours)->UseRealTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GetPhase_Lookup)->UseRealTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GetPhase_CopyMap)->UseRealTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Get_Sqlite)->UseRealTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Iterate_Ours)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iterate_Sqlite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replay_Ours)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Replay_Sqlite)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayPhase_ReadFile)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayPhase_ReadFileOnPool)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayPhase_Decode)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenMemory_Ours)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReplayEncrypted_Ours)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayEncrypted_Sqlite)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int rc = 0;
    try {
        World w;
        world = &w;
        CollectingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printTable(reporter.seconds);
        // Boxes and databases close before the engine and the folder go away.
        DataSets &d = data();
        for (auto *box : {&d.ours10k, &d.putsBox, &d.batchesBox}) {
            if (*box)
                QCoro::waitFor((*box)->close());
            box->reset();
        }
        d.sqlite10k.reset();
        d.putsDb.reset();
        d.batchesDb.reset();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "record_store: %s\n", e.what());
        rc = 1;
    }
    benchmark::Shutdown();
    world = nullptr;
    return rc;
}
