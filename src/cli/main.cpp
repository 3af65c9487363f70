// pratelia-cli: the office's archives from the command line.
#include "commands.h"

#include <QCoreApplication>
#include <cstdio>

namespace pratelia::cli {

namespace {
// A function-local static, so the list exists before the first addCommand call, whichever
// registration function makes it.
QList<Command> &registry()
{
    static QList<Command> list;
    return list;
}
} // namespace

void addCommand(Command c)
{
    registry().append(std::move(c));
}

const QList<Command> &commands()
{
    return registry();
}

} // namespace pratelia::cli

using namespace pratelia::cli;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Registration order is both the lookup order and the order of the usage lines in help. The
    // lookup returns on the first name that matches, so a second command with the same name would
    // never run.
    addCommand({"dump", "dump FILE            le schede dell'archivio come righe JSON", runDump});
    addCommand({"verify", "verify [CARTELLA]    controlla gli archivi della cartella", runVerify});
    registerCheckCommands();
    registerListCommands();
    registerDeadlineCommands();
    registerSummaryCommands();
    registerProtocolCommands();
    registerImportCommands();

    // Both streams write UTF-8, so accented texts such as "Modalità" and the euro sign reach the
    // terminal unchanged.
    QTextStream out(stdout), err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    QStringList args = app.arguments().mid(1);
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    for (const Command &c : commands()) {
        if (name == QLatin1String(c.name)) {
            const int rc = c.run(args, out, err);
            out.flush();
            err.flush();
            return rc;
        }
    }
    // No name, "help" and "--help" print the usage on stdout and exit 0. An unknown name is
    // reported on stderr, followed by the usage, with exit 2.
    QTextStream &to = (name.isEmpty() || name == u"help" || name == u"--help") ? out : err;
    if (!name.isEmpty() && name != u"help" && name != u"--help")
        err << "comando sconosciuto: " << name << '\n';
    to << "uso: pratelia-cli COMANDO [ARGOMENTI]\n";
    for (const Command &c : commands())
        to << "  " << c.usage << '\n';
    to.flush();
    return (name.isEmpty() || name == u"help" || name == u"--help") ? 0 : 2;
}
