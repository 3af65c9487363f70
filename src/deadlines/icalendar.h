#pragma once
// A year's deadlines as a calendar file (iCalendar, RFC 5545), for the
// calendars of the office's phones: one event per card, written with
// libical. Only pratelia-cli uses it, so the program starts without it.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pratelia::deadlines {

struct CalendarFile {
    QByteArray text; // the calendar, UTF-8 with CR LF line ends
    int events = 0;
    QList<int> unplaced;   // cards left out: their date cannot be read
    QList<int> noReminder; // events without a reminder: the card's notice days cannot be read
};

// The identifier that sets the calendar files of one program folder apart
// from those of every other office: made at random the first time and kept
// in the folder's settings file ("Calendario Scadenze", "Identificativo"),
// so that it stays the same from one export to the next. None when the
// settings file cannot be read or written (an identifier that is not kept
// would change the next time, and the phones would double every event).
std::optional<QString> calendarIdentifier(const QString &folder);

// The calendar of the deadline archive at `path` (not created when
// missing: a missing archive is an error). Each card becomes one event:
// UID from the folder's `identifier`, the archive's name and the record
// number (the same card keeps its UID from one export to the next, and no
// other office's card has it), the day and, when the card has one, the
// appointment time (00:00 means no time: a whole-day event; a timed one
// lasts an hour), an alarm the notice days before, the client and the
// cause in the summary and the card's particulars in the description; a
// card still to be confirmed is tentative. `stamp` is the time the file is
// made. Throws ArchiveError.
CalendarFile deadlineCalendar(const QString &path, const QString &identifier,
                              const QDateTime &stamp);

} // namespace pratelia::deadlines
