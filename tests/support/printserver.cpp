/*
 * Runs a private CUPS scheduler for tests, with all of its files inside one temporary folder and
 * one PDF queue as its default printer. The constructor picks the folder and derives the queue
 * name from it. start() writes the scheduler's configuration and the queue's cups-pdf
 * configuration, launches cupsd, waits for its socket, and then creates the queue with lpadmin.
 * run() points every tool at that socket. outputs(), submitted(), waitForOutput() and logs() only
 * read the folder. stop() and silence() take the scheduler down, and the destructor stops it and
 * removes the queue's configuration; every failure leaves its reason in m_error.
 */
#include "printserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace pratelia::testing {

namespace {

// The PDF printer reads its settings from one fixed folder, one file per
// queue named after the device address: the only way to send its output
// into the test's folder is a file there, made for the test's own queue
// and removed with it.
const QString kPdfPrinterConfigs = QStringLiteral("/etc/cups");
// Every queue name starts with this, so configurations left by earlier tests can be found by the
// pattern cups-pdf-PrateliaProva_* without touching other queues.
const QString kQueuePrefix = QStringLiteral("PrateliaProva_");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");

// Looks on PATH first, then in /usr/sbin and /sbin, where cupsd and lpadmin may live when PATH
// leaves them out; empty when neither search finds the name.
QString tool(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

bool writeText(const QString &path, const QString &text)
{
    QFile f(path);
    // False when the file cannot be opened or fewer bytes are written than the UTF-8 text holds.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) == text.toUtf8().size();
}

bool takesConnections(const QString &path);

// Queue configurations left behind by a test that was killed: their
// scheduler is gone (its socket takes no connection).
void removeStaleQueueConfigs()
{
    // Only file names carrying the queue prefix are listed, so other queues' configurations are
    // never read or removed.
    const QStringList stale = QDir(kPdfPrinterConfigs)
                                  .entryList({QStringLiteral("cups-pdf-") + kQueuePrefix + u'*'}, QDir::Files);
    for (const QString &name : stale) {
        QFile f(QDir(kPdfPrinterConfigs).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        f.close();
        // A configuration is judged by its Out line: "Out /tmp/pratelia-cups-Ab3xYz/pdf" gives the
        // folder /tmp/pratelia-cups-Ab3xYz, whose cups.sock is probed. A file with no such line is
        // kept, and so is one whose scheduler still answers, as in a test running alongside.
        for (const QString &line : text.split(u'\n'))
            if (line.startsWith(QLatin1String("Out ")) && line.endsWith(QLatin1String("/pdf"))) {
                // mid(4) drops "Out ", and path() drops the final /pdf.
                const QString folder = QFileInfo(line.mid(4).trimmed()).path();
                if (!takesConnections(folder + QStringLiteral("/cups.sock")))
                    QFile::remove(f.fileName());
            }
    }
}

sockaddr_un address(const QString &path)
{
    // Zeroed first and copied with at most size-1 bytes, so sun_path always ends in a terminator.
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(a.sun_path, name.constData(), sizeof a.sun_path - 1);
    return a;
}

bool takesConnections(const QString &path)
{
    // True only when connect succeeds; a missing socket file, one nobody listens on, or a failed
    // socket() all give false.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_un a = address(path);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

PrivatePrintServer::PrivatePrintServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/pratelia-cups-XXXXXX"))
{
    // QTemporaryDir fills XXXXXX with random characters, and the part after the last dash of the
    // folder's own name is used, e.g. /tmp/pratelia-cups-Ab3xYz gives PrateliaProva_Ab3xYz. Dashes
    // in the temp path do not matter because fileName() is taken first.
    m_queue = kQueuePrefix + QFileInfo(m_dir.path()).fileName().section(u'-', -1);
    // Merged so that readAll() in start() returns both the output and the error stream in one
    // text.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes the scheduler with it.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

PrivatePrintServer::~PrivatePrintServer()
{
    // The scheduler goes first, then the queue's file. m_queueConfig is empty when start() never
    // got as far as naming it.
    stop();
    if (!m_queueConfig.isEmpty())
        QFile::remove(m_queueConfig);
}

QString PrivatePrintServer::unavailable()
{
    // Checked in this order, and the first missing piece is the one reported.
    if (tool(QStringLiteral("cupsd")).isEmpty())
        return QStringLiteral("cupsd is not installed (Debian package cups)");
    if (tool(QStringLiteral("lpadmin")).isEmpty())
        return QStringLiteral("lpadmin is not installed (Debian package cups-client)");
    if (!QFileInfo::exists(kPdfBackend) || !QFileInfo::exists(kPpd))
        return QStringLiteral("the PDF printer is not installed (Debian package printer-driver-cups-pdf)");
    if (geteuid() != 0)
        return QStringLiteral("the PDF printer runs only for a scheduler started as root");
    return {};
}

// Also the Listen address in cupsd.conf and the -h argument of every tool run().
QString PrivatePrintServer::socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }

bool PrivatePrintServer::start()
{
    // Invalid when the temporary folder could not be created.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // The scheduler runs its filters as the user lp: they must reach the
    // spool inside the folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QDir dir(m_dir.path());
    // Created relative to the folder; a failure here shows up later, when the scheduler or the
    // filters use the subfolder.
    for (const char *sub : {"etc", "cache", "state", "spool", "tmp", "log", "pdf", "pdf-spool"})
        dir.mkpath(QString::fromLatin1(sub));
    // Its filters write their temporary files there, as lp too.
    if (::chmod(QFile::encodeName(dir.filePath(QStringLiteral("tmp"))).constData(), 01777) != 0) {
        m_error = QStringLiteral("cannot open the scheduler's temporary folder");
        return false;
    }
    const QString files = dir.filePath(QStringLiteral("cups-files.conf"));
    const QString conf = dir.filePath(QStringLiteral("cupsd.conf"));
    // && stops early, so cupsd.conf is not written when cups-files.conf failed; %1 becomes the
    // folder's path.
    const bool written =
        writeText(files, QStringLiteral("ServerRoot %1/etc\n"
                                        "CacheDir %1/cache\n"
                                        "StateDir %1/state\n"
                                        "RequestRoot %1/spool\n"
                                        "TempDir %1/tmp\n"
                                        "ErrorLog %1/log/error_log\n"
                                        "AccessLog %1/log/access_log\n"
                                        "PageLog %1/log/page_log\n"
                                        "Printcap %1/printcap\n"
                                        "FatalErrors none\n"
                                        "SystemGroup root\n")
                             .arg(m_dir.path()))
        && writeText(conf, QStringLiteral("Listen %1\n"
                                          "LogLevel debug\n"
                                          "PreserveJobFiles Yes\n"
                                          "Browsing No\n"
                                          "WebInterface No\n"
                                          "DefaultAuthType None\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                          "</Policy>\n")
                               .arg(socket()));
    // Cleared before adding this test's own configuration, so dead runs do not pile up in the
    // shared folder.
    removeStaleQueueConfigs();
    // E.g. /etc/cups/cups-pdf-PrateliaProva_Ab3xYz.conf. It is recorded before writing, so the
    // destructor removes even a partly written file.
    m_queueConfig = QDir(kPdfPrinterConfigs).filePath(QStringLiteral("cups-pdf-%1.conf").arg(m_queue));
    const bool queueWritten = writeText(m_queueConfig, QStringLiteral("Out %1/pdf\n"
                                                                      "AnonDirName %1/pdf\n"
                                                                      "Spool %1/pdf-spool\n"
                                                                      "Label 1\n"
                                                                      "Log %1/log\n"
                                                                      "LogType 7\n")
                                                           .arg(m_dir.path()));
    if (!written || !queueWritten) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }

    // -f keeps cupsd in the foreground, so QProcess owns it and can stop it; -c and -s point at
    // the two files just written.
    m_cupsd.start(tool(QStringLiteral("cupsd")), {QStringLiteral("-f"), QStringLiteral("-c"), conf,
                                                   QStringLiteral("-s"), files});
    if (!m_cupsd.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    // Ready once its socket takes connections.
    const QDeadlineTimer ready(20000);
    // Probes every 100 ms for up to 20 s, and stops early if cupsd exits. On failure the error
    // carries cupsd's output and the log tails.
    bool listening = false;
    while (!listening && !ready.hasExpired() && m_cupsd.state() == QProcess::Running) {
        listening = takesConnections(socket());
        if (!listening)
            QThread::msleep(100);
    }
    if (!listening) {
        m_error = QStringLiteral("cupsd does not listen: ") + QString::fromLocal8Bit(m_cupsd.readAll()) + logs();
        return false;
    }
    // The queue must exist (-p with the cups-pdf device, the PPD, and -E to enable it and accept
    // jobs) before an option can be set or it can be made default. A failing step leaves its
    // message from run() in m_error.
    if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_queue, QStringLiteral("-v"),
                                         QStringLiteral("cups-pdf:/") + m_queue, QStringLiteral("-P"), kPpd,
                                         QStringLiteral("-E")})
        // Landscape pages keep their orientation in the document the queue
        // writes (a quarter turn), rather than being turned onto portrait
        // paper.
        || !run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_queue, QStringLiteral("-o"),
                                            QStringLiteral("pdftops-renderer-default=pdftops")})

        || !run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue}))
        return false;
    return true;
}

void PrivatePrintServer::stop()
{
    // Closes the socket left by silence() and removes its file, so a later bind or cupsd can use
    // the path again.
    if (m_silent >= 0) {
        ::close(m_silent);
        m_silent = -1;
        QFile::remove(socket());
    }
    // Also the case before start() and after silence().
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // SIGTERM with 10 s to finish, then SIGKILL with 5 s more.
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
    // cupsd may leave its socket file behind.
    QFile::remove(socket());
}

bool PrivatePrintServer::silence()
{
    stop();
    // stop() removed the socket file first, as bind fails on an existing path.
    m_silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = address(socket());
    // Connections wait in the backlog, accepted by the system, never read.
    if (m_silent < 0 || ::bind(m_silent, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0
        || ::listen(m_silent, 16) != 0) {
        m_error = QStringLiteral("cannot listen on ") + socket() + QStringLiteral(": ")
            + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

bool PrivatePrintServer::run(const QString &name, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -h and the socket come before the caller's arguments, so each tool talks to this server. A
    // name that tool() cannot find gives an empty program, which fails to start.
    p.start(tool(name), QStringList{QStringLiteral("-h"), socket()} + args);
    // A timeout after 30 s, a crash, or a nonzero exit code all fail; the message names the
    // command and its merged output.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = name + u' ' + args.join(u' ') + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

QStringList PrivatePrintServer::outputs() const
{
    QStringList files;
    const QDir out(m_dir.filePath(QStringLiteral("pdf")));
    // Sorted by modification time and reversed, so the list runs oldest first.
    for (const QFileInfo &info : out.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
        files << info.absoluteFilePath();
    return files;
}

QStringList PrivatePrintServer::submitted() const
{
    QStringList files;
    const QDir spool(m_dir.filePath(QStringLiteral("spool")));
    // d*-001 matches the first document file of each job, which PreserveJobFiles keeps. Name order
    // follows job number as long as the numbers have equal width.
    for (const QString &name : spool.entryList({QStringLiteral("d*-001")}, QDir::Files, QDir::Name))
        files << spool.filePath(name);
    return files;
}

QString PrivatePrintServer::waitForOutput(qsizetype before, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList files = outputs();
        // The last file is the newest. It counts as complete once its trimmed bytes end with
        // %%EOF; otherwise the loop polls again.
        if (files.size() > before) {
            QFile f(files.last());
            if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().endsWith("%%EOF")) {
                // The converter may still be finishing the file it ended.
                QThread::msleep(300);
                return files.last();
            }
        }
        // Polls every 200 ms, both while no new file exists and while the newest is still
        // incomplete.
        QThread::msleep(200);
    }
    return {};
}

QString PrivatePrintServer::logs() const
{
    QString text;
    // For each log file, only the last 4000 bytes are kept, headed by its path, in the order the
    // iterator yields them.
    QDirIterator it(m_dir.filePath(QStringLiteral("log")), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            text += QStringLiteral("\n--- ") + f.fileName() + u'\n' + QString::fromUtf8(f.readAll().right(4000));
    }
    return text;
}

} // namespace pratelia::testing
