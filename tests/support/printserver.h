#pragma once
// A print system of the test's own: a CUPS scheduler started on a private
// socket in a temporary folder, with its own configuration, spool and logs
// there, and one PDF queue (cups-pdf) as its default printer, whose
// documents land in that folder too. Nothing of the machine's own print
// system is used or needed; the scheduler is stopped when the object goes,
// whatever the test's outcome. The program reaches it through CUPS_SERVER,
// which must be set before the first print of the process (the print
// libraries read it once).
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pratelia::testing {

class PrivatePrintServer {
public:
    PrivatePrintServer();
    ~PrivatePrintServer();
    PrivatePrintServer(const PrivatePrintServer &) = delete;
    PrivatePrintServer &operator=(const PrivatePrintServer &) = delete;

    // Why such a server cannot run on this machine (the scheduler or the
    // PDF printer not installed, not running as root, which the PDF
    // printer needs); empty when it can.
    static QString unavailable();

    // Starts the scheduler and makes the default queue; false (with
    // error() telling why) when it could not.
    bool start();
    QString error() const { return m_error; }
    // Stops the scheduler, as an administrator would; its socket goes.
    void stop();
    // Stops the scheduler and puts in its place, on the same socket, a
    // server that takes connections and never answers them (a print
    // server that hangs).
    bool silence();

    QString socket() const; // the value for CUPS_SERVER
    QString queue() const { return m_queue; }

    // Runs a print-system command (cupsreject, cupsdisable, lpadmin, ...)
    // against this server; true when it succeeded.
    bool run(const QString &tool, const QStringList &args);

    // The PDFs the queue has written so far, oldest first.
    QStringList outputs() const;
    // Waits until the queue has written more than `before` documents and
    // the newest is complete; that document, or an empty text on timeout.
    QString waitForOutput(qsizetype before, int timeoutMs = 60000) const;

    // The documents handed to the queue so far, as the program sent them
    // (the print system keeps them), oldest first. The queue's own PDFs
    // have lost the letters of their text on the way (its conversions
    // keep the glyphs' shapes only): the text is read here.
    QStringList submitted() const;

    // The scheduler's and the PDF printer's logs, for failure messages.
    QString logs() const;

private:
    QTemporaryDir m_dir;
    QString m_queue;
    QString m_queueConfig; // the PDF printer's configuration of the queue
    QProcess m_cupsd;
    int m_silent = -1; // the never-answering socket
    QString m_error;
};

} // namespace pratelia::testing
