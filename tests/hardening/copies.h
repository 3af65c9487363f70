#pragma once
// Copies of the program appending to one archive at once, each an
// archive_writer process, and the check of what the archive holds after;
// a shorter lock wait for the tests where a copy waits for another.
#include "store/fileio.h"

#include <QString>
#include <QStringList>

namespace pratelia::testing {

// The helper that plays another copy of the program (archive_writer.cpp).
QString writerProgram();

// Starts one archive_writer per path, all at once (writer 1 on paths[0],
// writer 2 on paths[1], ...: the same archive, reached the same way or
// through different mounts), each appending `appends` cards and saving each
// one again after its next append. Waits for them, then checks the archive
// as `archive` reaches it: `before` records of writer 0 first, then every
// append kept once, whole, under the number its copy was told, and saved
// again. Returns how many of the appends the archive kept; the test fails
// on any difference.
int appendAtOnce(const QStringList &paths, int appends, const QString &archive, int before);

// The lock wait (and so the age at which a lock file is stale) is `ms`
// while the object lives.
struct LockWait {
    explicit LockWait(int ms) : m_old(lockWaitMilliseconds()) { setLockWaitMilliseconds(ms); }
    ~LockWait() { setLockWaitMilliseconds(m_old); }
    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;
    int m_old;
};

} // namespace pratelia::testing
