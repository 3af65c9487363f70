// riepilogo: the fee summary of a year's service register from the command
// line, through the same code as its result window.
#include "commands.h"

#include "kit/yearmenu.h"
#include "lists/listwindows.h"
#include "platform/texts.h"
#include "store/codepage.h"
#include "store/values.h"
#include "summary/feesummary.h"

#include <QFileInfo>

namespace pratelia::cli {

namespace {

// Printed after every argument error and on its own when the file or a date is missing.
const char kUsage[] =
    "uso: riepilogo AAAA.ser --from gg/mm/aaaa --to gg/mm/aaaa [--cf TESTO] [--tipologia TESTO]\n";

int riepilogo(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString file, from, to, client, type;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Each known option selects the string it fills, and nullptr stands for anything else; for
        // example "--cf ROSSI" sets client to "ROSSI".
        QString *value = a == u"--from"        ? &from
                         : a == u"--to"        ? &to
                         : a == u"--cf"        ? &client
                         : a == u"--tipologia" ? &type
                                               : nullptr;
        // An option given as the last argument, a second file name or an unknown "--" option all
        // fall through to the error; for example "2023.ser 2024.ser" is refused at the second
        // name.
        if (value && i + 1 < args.size()) {
            *value = args.at(++i);
        } else if (!value && !a.startsWith(u"--") && file.isEmpty()) {
            file = a;
        } else {
            err << "argomento non previsto: " << a << '\n' << kUsage;
            return 2;
        }
    }
    // --cf and --tipologia may be left out; the file and both dates may not.
    if (file.isEmpty() || from.isEmpty() || to.isEmpty()) {
        err << kUsage;
        return 2;
    }
    const QFileInfo info(file);
    if (!kit::isYearlyArchiveName(info.fileName(), QStringLiteral(".ser"))) {
        err << "archivio non previsto: " << file << " (previsti: AAAA.ser)\n";
        return 2;
    }
    // Unlike the window, the command creates no archive.
    if (!info.isFile()) {
        err << file << ": il file non esiste\n";
        return 2;
    }
    summary::SummaryRequest request;
    request.path = file;
    request.from = parseDate(from);
    request.to = parseDate(to);
    // Both texts are parsed before either is checked, so the first invalid one in the order from,
    // to is the one reported.
    for (const auto &[text, date] : {std::pair{from, request.from}, std::pair{to, request.to}}) {
        if (!date.isValid()) {
            err << "data non valida: " << text << " (gg/mm/aaaa)\n";
            return 2;
        }
    }
    // Equal dates are accepted. A start after the end gets the window's message, with its break
    // marker turned into a newline for the terminal.
    if (request.from > request.to) {
        err << summary::intervalOrderText(formatDate(request.from), formatDate(request.to))
                   .replace(summary::dateMessageBreak(), QStringLiteral("\n"))
            << '\n';
        return 2;
    }
    // The filters as the window's fields hold them.
    request.client = summary::clientFilterText(client);
    request.type = type;

    summary::FeeSummary result;
    // Only an exception gives the file-access message and exit 1. Unreadable records and an
    // interrupted read come back inside the result and are reported below.
    try {
        result = summary::buildSummary(request);
    } catch (const std::exception &) {
        err << FileAccessErrorText() << '\n';
        return 1;
    }
    for (const lists::ListLine &l : result.lines)
        out << codepage::decode(l.text) << '\n';
    // The count of unreadable records and the incomplete notice go to stdout after the total,
    // while the numbers of the unreadable cards go to stderr, one per line.
    out << "Totale compensi: € " << result.totalText() << '\n';
    if (!result.unreadable.isEmpty())
        out << lists::unreadableText(result.unreadable.size()) << '\n';
    if (!result.complete)
        out << summary::incompleteText(false) << '\n';
    for (int number : result.unreadable)
        err << "scheda " << number << " non elencata: data o numero non leggibile\n";
    // The total is right for the lines shown either way; the exit code tells
    // a script that they are not the whole story.
    return result.complete && result.unreadable.isEmpty() ? 0 : 1;
}

} // namespace

void registerSummaryCommands()
{
    // The usage text here is also the line that help prints for this command.
    addCommand({"riepilogo",
                "riepilogo AAAA.ser --from gg/mm/aaaa --to gg/mm/aaaa [--cf TESTO] [--tipologia "
                "TESTO]  i compensi del periodo e il loro totale",
                riepilogo});
}

} // namespace pratelia::cli
