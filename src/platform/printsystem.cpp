#include "printsystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace pratelia::printsystem {

namespace {

// Runs `work` on a thread of its own. Meanwhile the calling thread keeps
// its windows painted (and the wait cursor shown) but takes no user input,
// so that nothing else starts while the answer is awaited. `work` bounds
// its own waits, so the thread always ends.
void runAside(const std::function<void()> &work)
{
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

// libcups calls this whenever a connection has waited a moment without an
// answer; returning 0 gives up.
int keepWaiting(http_t *, void *deadline)
{
    return static_cast<const QDeadlineTimer *>(deadline)->hasExpired() ? 0 : 1;
}

// A connection of our own to the print server, so that every wait on it
// ends by the deadline (the library's shared connection waits a minute or
// more on a server that does not answer).
class Connection {
public:
    explicit Connection(const QDeadlineTimer &deadline) : m_deadline(deadline)
    {
        m_server = cupsServer();
        int cancel = 0;
        const int ms = static_cast<int>(std::max<qint64>(1, m_deadline.remainingTime()));
        m_http = httpConnect2(m_server.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms,
                              &cancel);
        if (m_http)
            httpSetTimeout(m_http, 0.2, keepWaiting, &m_deadline);
    }
    ~Connection()
    {
        if (m_http)
            httpClose(m_http);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    http_t *http() const { return m_http; }
    // The library falls back to "localhost" when no server is configured
    // and no local print server's socket exists: refused there means that
    // the machine has no print system, not that it is down.
    bool noPrintSystem() const { return !m_http && !m_deadline.hasExpired() && m_server == "localhost"; }

private:
    QDeadlineTimer m_deadline;
    QByteArray m_server;
    http_t *m_http = nullptr;
};

struct Jobs {
    int count = -1; // -1: the server did not tell
    cups_job_t *list = nullptr;
    Jobs(http_t *http, const QByteArray &queue)
    {
        count = cupsGetJobs2(http, &list, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    }
    ~Jobs()
    {
        if (count > 0)
            cupsFreeJobs(count, list);
    }
    Jobs(const Jobs &) = delete;
    Jobs &operator=(const Jobs &) = delete;
};

} // namespace

DefaultQueue defaultQueue(int limitMs)
{
    DefaultQueue result;
    runAside([&result, limitMs] {
        const QDeadlineTimer deadline(limitMs);
        const Connection connection(deadline);
        if (!connection.http()) {
            result.answer = connection.noPrintSystem() ? Answer::NoPrintSystem : Answer::NoAnswer;
            return;
        }
        cups_dest_t *dest = cupsGetNamedDest(connection.http(), nullptr, nullptr);
        if (!dest) {
            // No default queue is an answer; a broken or timed-out request
            // is not.
            result.answer = !deadline.hasExpired() && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                ? Answer::NoPrinter
                : Answer::NoAnswer;
            return;
        }
        result.name = QString::fromUtf8(dest->name);
        const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
        // A stopped queue would keep the job and print it when started
        // again, perhaps after the user has printed it once more elsewhere:
        // it counts as refusing.
        const bool ready = accepting && std::strcmp(accepting, "true") == 0
            && !(state && std::atoi(state) == IPP_PSTATE_STOPPED);
        cupsFreeDests(1, dest);
        if (!ready) {
            result.answer = Answer::Refusing;
            return;
        }
        const Jobs jobs(connection.http(), result.name.toUtf8());
        if (jobs.count < 0) {
            result.answer = Answer::NoAnswer;
            return;
        }
        for (int i = 0; i < jobs.count; ++i)
            result.lastJob = std::max(result.lastJob, jobs.list[i].id);
        result.answer = Answer::Ready;
    });
    return result;
}

bool jobSent(const QString &queue, const QString &title, int after, int limitMs)
{
    bool sent = false;
    runAside([&] {
        const QDeadlineTimer deadline(limitMs);
        const Connection connection(deadline);
        if (!connection.http())
            return;
        const Jobs jobs(connection.http(), queue.toUtf8());
        const QByteArray name = title.toUtf8();
        for (int i = 0; i < jobs.count; ++i) {
            const cups_job_t &job = jobs.list[i];
            if (job.id > after && job.title && name == job.title && job.state != IPP_JSTATE_CANCELED
                && job.state != IPP_JSTATE_ABORTED)
                sent = true;
        }
    });
    return sent;
}

} // namespace pratelia::printsystem
