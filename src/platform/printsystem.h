#pragma once
// The machine's print system (CUPS) asked about its default queue and about
// the jobs sent to it, each question with a bounded wait: a print server
// that does not answer costs the user a few seconds, never the program.
// The questions run off the calling thread while that thread keeps painting
// its windows (user input waits until the answer is in).
#include <QString>

namespace pratelia::printsystem {

enum class Answer {
    NoPrintSystem, // nothing runs on this machine: no printer at all
    NoPrinter,     // a print system without a default queue
    Ready,         // the default queue takes jobs and is not stopped
    Refusing,      // the default queue rejects jobs or is stopped
    NoAnswer,      // the server named or found does not answer in time
};

struct DefaultQueue {
    Answer answer = Answer::NoAnswer;
    QString name;    // the queue, when there is one
    int lastJob = 0; // the newest of our jobs the server knows of, if any
};

// How long one question may wait, in milliseconds.
inline constexpr int kAnswerLimitMs = 5000;

DefaultQueue defaultQueue(int limitMs = kAnswerLimitMs);

// Whether a job of ours called `title`, newer than `after`, is in `queue`
// and was neither cancelled nor aborted.
bool jobSent(const QString &queue, const QString &title, int after, int limitMs = kAnswerLimitMs);

} // namespace pratelia::printsystem
