#pragma once
// The append lock of an archive across PCs: a lock file beside the archive,
// created exclusively, which the server of a shared folder grants to one
// copy of the program at a time whatever the client in between does with
// byte-range locks.
#include "fileio.h"

#include <QByteArray>
#include <QString>

namespace pratelia {

// The lock file ("Clienti_arx.lock" for "Clienti.arx") holds who took it (host, process, a random
// token) and when, by that copy's clock, as text lines the office's IT
// person can read. A copy holds it for the milliseconds of one append; a
// copy that holds it for longer keeps it fresh with refresh(). A lock file
// that nobody has kept fresh for the lock wait (lockWaitMilliseconds()) was
// left by a copy that crashed or hung, and is broken: a lock file left
// behind never stops the office for longer than one save's wait.
//
// Copies of the program that do not know the lock file ignore it and read
// and write the archive as they always did.
class AppendLock {
public:
    enum class Outcome {
        Taken,
        Busy,   // another copy held it for the whole wait
        Failed, // the lock file could not be created, read or written
    };

    explicit AppendLock(const QString &archive);
    // Releases the lock if it is held.
    ~AppendLock();
    AppendLock(const AppendLock &) = delete;
    AppendLock &operator=(const AppendLock &) = delete;

    static QString lockFileOf(const QString &archive);

    // Takes the lock, waiting at most lockWaitMilliseconds().
    Outcome take();
    bool held() const { return m_held; }
    // Writes the time anew, so that other copies see the holder alive.
    bool refresh();
    // Removes the lock file.
    void release();

private:
    static QByteArray makeContent();
    void breakStale(const QByteArray &seen);

    QString m_path;
    bool m_held = false;
};

} // namespace pratelia
