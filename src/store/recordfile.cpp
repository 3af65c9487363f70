#include "recordfile.h"

#include "appendlock.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <optional>
#include <vector>

namespace pratelia {

ArchiveError::ArchiveError(IoStep step, const QString &path, bool busy)
    : std::runtime_error(std::string("archive ") + ioStepName(step)
                         + (busy ? " failed, held by another copy: " : " failed: ")
                         + path.toStdString()),
      m_step(step), m_path(path), m_busy(busy)
{
}

RecordFile::~RecordFile()
{
    if (m_file)
        m_file->close();
}

void RecordFile::fail(IoStep step)
{
    throw ArchiveError(step, m_path);
}

void RecordFile::openOrCreate(const QString &path, const RecordLayout &layout, Access access)
{
    close();
    m_path = path;
    m_layout = &layout;
    m_position = 0;
    FileSystem &fs = FileSystem::current();
    // Neither mode follows a link: an archive name that someone turned into
    // a link fails to open and is never replaced.
    OpenFailure failure = OpenFailure::None;
    m_file = fs.open(path, access == Access::ReadOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite,
                     &failure);
    if (!m_file && failure == OpenFailure::NotFound) {
        // Exclusive creation: a link put there meanwhile, even one pointing
        // at nothing, makes it fail instead of creating the file elsewhere.
        m_file = fs.open(path, OpenMode::CreateNew);
        // Another copy of the program may have created it meanwhile.
        if (!m_file)
            m_file = fs.open(path, access == Access::ReadOnly ? OpenMode::ReadOnly
                                                              : OpenMode::ReadWrite);
    }
    if (!m_file)
        fail(IoStep::Open);
}

int RecordFile::size()
{
    if (!m_file)
        fail(IoStep::Size);
    qint64 bytes = 0;
    if (!m_file->size(bytes) || bytes < 0)
        fail(IoStep::Size);
    return int(std::min<qint64>(bytes / m_layout->recordSize(), INT32_MAX));
}

void RecordFile::seek(int index)
{
    if (!m_file || index < 0 || index > size())
        fail(IoStep::Seek);
    m_position = index;
}

void RecordFile::read(Record &record)
{
    if (!m_file)
        fail(IoStep::Read);
    const int rs = m_layout->recordSize();
    QByteArray bytes(rs, Qt::Uninitialized);
    qint64 got = 0;
    if (!m_file->readAt(qint64(m_position) * rs, bytes.data(), rs, got) || got != rs)
        fail(IoStep::Read);
    record = Record(*m_layout, std::move(bytes));
    ++m_position;
}

Record RecordFile::read()
{
    Record r(*m_layout);
    read(r);
    return r;
}

namespace {
// A digest of a written block, to find it again when read back: one
// multiply a word, so that checking what was written costs little more
// than reading it.
quint64 blockDigest(const QByteArray &block)
{
    // Four lanes, so that the multiplies do not wait for each other.
    const quint64 prime = 1099511628211ull;
    quint64 h[4] = {1469598103934665603ull, 1, 2, 3};
    const char *p = block.constData();
    qsizetype i = 0;
    for (; i + 32 <= block.size(); i += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            quint64 w;
            std::memcpy(&w, p + i + 8 * lane, 8);
            h[lane] = (h[lane] ^ w) * prime;
        }
    }
    for (; i < block.size(); ++i)
        h[0] = (h[0] ^ quint8(p[i])) * prime;
    return ((h[0] * prime ^ h[1]) * prime ^ h[2]) * prime ^ h[3];
}

// Holds the append lock of a file for one write; released on every way out.
class LockGuard {
public:
    explicit LockGuard(FileHandle *f) : m_f(f) {}
    ~LockGuard() { m_f->unlock(); }
    LockGuard(const LockGuard &) = delete;
    LockGuard &operator=(const LockGuard &) = delete;

private:
    FileHandle *m_f;
};

// What an append holds while it writes at the end of an archive, so that
// two copies of the program sharing the folder never both write at the
// same old end: first the lock file, which a shared folder's server grants
// whatever the PC's client does with byte-range locks (many pass them to
// nobody); then the byte-range lock, which copies that do not know the lock
// file take. Released in the opposite order, the lock file last. Throws
// ArchiveError.
class AppendHold {
public:
    AppendHold(FileHandle &file, const QString &path) : m_lockFile(path)
    {
        switch (m_lockFile.take()) {
        case AppendLock::Outcome::Taken: break;
        case AppendLock::Outcome::Busy: throw ArchiveError(IoStep::Lock, path, true);
        case AppendLock::Outcome::Failed: throw ArchiveError(IoStep::Lock, path);
        }
        if (!file.lock())
            throw ArchiveError(IoStep::Lock, path);
        m_unlock.emplace(&file);
        // Afresh under the locks: a network client may still show the size
        // from before another PC's last append.
        if (!file.freshSize(m_bytes) || m_bytes < 0)
            throw ArchiveError(IoStep::Size, path);
    }
    // The archive's size in bytes when the hold began.
    qint64 bytes() const { return m_bytes; }

private:
    AppendLock m_lockFile;
    std::optional<LockGuard> m_unlock;
    qint64 m_bytes = 0;
};
} // namespace

void RecordFile::write(const Record &record)
{
    if (!m_file || &record.layout() != m_layout)
        fail(IoStep::Write);
    const int rs = m_layout->recordSize();
    if (m_position >= size()) {
        // Writing at the end is an append.
        append(record);
        return;
    }
    // The same short lock as appends: on a network share it also makes the
    // write reach the server before another copy reads or writes the file.
    if (!m_file->lock())
        fail(IoStep::Lock);
    LockGuard unlock(m_file.get());
    if (!m_file->writeAt(qint64(m_position) * rs, record.bytes().constData(), rs))
        fail(IoStep::Write);
    if (!m_file->flush())
        fail(IoStep::Flush);
    ++m_position;
}

int RecordFile::append(const Record &record, const std::function<void(Record &, int)> &complete)
{
    if (!m_file || &record.layout() != m_layout)
        fail(IoStep::Write);
    // One record is an append of one: the same hold, write, flush and read
    // back as an import's.
    appendAll(1, [&](qsizetype, int number, char *bytes) {
        Record landed = record;
        if (complete)
            complete(landed, number);
        if (&landed.layout() != m_layout)
            fail(IoStep::Write);
        std::memcpy(bytes, landed.bytes().constData(), size_t(m_layout->recordSize()));
    });
    return m_position;
}

int RecordFile::appendAll(qsizetype count,
                          const std::function<void(qsizetype, int, char *)> &fill)
{
    if (!m_file)
        fail(IoStep::Write);
    if (count <= 0)
        return size() + 1;
    const AppendHold hold(*m_file, m_path);
    const qint64 bytes = hold.bytes();
    const int rs = m_layout->recordSize();
    const qint64 records = bytes / rs;
    if (records + count >= INT32_MAX)
        fail(IoStep::Write);
    // Written in blocks of about a megabyte: few system calls, and no
    // copy of a large import in memory; each block's digest is kept for
    // the read-back.
    const qsizetype perBlock = std::max(1, (1 << 20) / rs);
    QByteArray block;
    std::vector<quint64> digests;
    for (qsizetype i = 0; i < count; i += perBlock) {
        const qsizetype n = std::min(count - i, perBlock);
        block.fill('\0', n * rs);
        for (qsizetype k = 0; k < n; ++k)
            fill(i + k, int(records + i + k + 1), block.data() + k * rs);
        digests.push_back(blockDigest(block));
        // Written over an incomplete last record; on a failure no part of
        // what was written stays behind.
        if (!m_file->writeAt((records + i) * rs, block.constData(), block.size())) {
            m_file->truncate(bytes);
            fail(IoStep::Write);
        }
    }
    if (!m_file->flush()) {
        // The disk did not take it: the user is told the save failed, so the
        // records must not turn up later as copies when it is repeated.
        m_file->truncate(bytes);
        fail(IoStep::Flush);
    }
    // Read back before the locks go: the user is told the cards are saved
    // only once the file holds them, as written. Another writer's record
    // found there (a copy of the program that does not know the lock file,
    // through a client that shares no byte-range lock) stays, and this
    // append failed.
    for (qsizetype i = 0, b = 0; i < count; i += perBlock, ++b) {
        block.resize(std::min(count - i, perBlock) * rs);
        qint64 got = 0;
        if (!m_file->readAt((records + i) * rs, block.data(), block.size(), got)
            || got != block.size()) {
            m_file->truncate(bytes);
            fail(IoStep::Read);
        }
        if (blockDigest(block) != digests[size_t(b)])
            fail(IoStep::Write);
    }
    m_position = int(records + count);
    return int(records + 1);
}

void RecordFile::scan(const std::function<bool(const RecordView &, int)> &visit, int blockRecords)
{
    const int rs = m_layout->recordSize();
    const int total = size();
    if (blockRecords <= 0)
        blockRecords = std::max(1, (1 << 20) / rs); // about a megabyte a read
    // No bigger than what is left to read: small archives are the rule.
    blockRecords = std::max(1, std::min(blockRecords, total - m_position));
    // Each block lands at the same offset within a cache line as it has in
    // the file: the system copies from its page cache fastest that way,
    // and records rarely start on a line of their own.
    constexpr size_t kLine = 64;
    std::vector<char> storage(size_t(blockRecords) * size_t(rs) + 2 * kLine);
    const auto aligned = (reinterpret_cast<std::uintptr_t>(storage.data()) + kLine - 1) & ~(kLine - 1);
    int index = m_position;
    while (index < total) {
        const int count = std::min(blockRecords, total - index);
        const qint64 offset = qint64(index) * rs;
        char *buffer = reinterpret_cast<char *>(aligned) + size_t(offset) % kLine;
        qint64 got = 0;
        if (!m_file->readAt(offset, buffer, qint64(count) * rs, got))
            fail(IoStep::Read);
        const int complete = int(got / rs);
        for (int i = 0; i < complete; ++i) {
            m_position = index + i + 1;
            if (!visit(RecordView(m_layout, buffer + size_t(i) * size_t(rs)), m_position))
                return;
        }
        if (complete < count)
            return; // the file was cut short meanwhile
        index += count;
    }
}

void RecordFile::close()
{
    if (!m_file)
        return;
    std::unique_ptr<FileHandle> f = std::move(m_file);
    if (!f->close())
        fail(IoStep::Close);
}

void scanArchive(const QString &path, const RecordLayout &layout,
                 const std::function<bool(const RecordView &, int)> &visit)
{
    RecordFile f;
    f.openOrCreate(path, layout, RecordFile::Access::ReadOnly);
    f.scan(visit);
    f.close();
}

Record readRecord(const QString &path, const RecordLayout &layout, int number)
{
    RecordFile f;
    f.openOrCreate(path, layout, RecordFile::Access::ReadOnly);
    if (number < 1 || number > f.size())
        throw ArchiveError(IoStep::Seek, path);
    f.seek(number - 1);
    Record r = f.read();
    f.close();
    return r;
}

void updateRecord(const QString &path, const Record &record, int number)
{
    RecordFile f;
    f.openOrCreate(path, record.layout());
    if (number < 1 || number > f.size())
        throw ArchiveError(IoStep::Seek, path);
    f.seek(number - 1);
    f.write(record);
    f.close();
}

int appendRecord(const QString &path, const Record &record)
{
    RecordFile f;
    f.openOrCreate(path, record.layout());
    const int n = f.append(record);
    f.close();
    return n;
}

int countRecords(const QString &path, const RecordLayout &layout)
{
    RecordFile f;
    f.openOrCreate(path, layout, RecordFile::Access::ReadOnly);
    const int n = f.size();
    f.close();
    return n;
}

} // namespace pratelia
