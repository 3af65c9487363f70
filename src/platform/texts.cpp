/*
 * Builds the fixed Italian messages the program shows. Three of them join a warning and its remedy
 * with two lineBreak() pairs between them, and the empty-archive text is a single sentence.
 */
#include "texts.h"

namespace pratelia {

QString FileAccessErrorText()
{
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.")
        + lineBreak() + lineBreak()
        + QStringLiteral("Accertarsi di possedere i privilegi di scrittura nella cartella di "
                         "installazione del programma.");
}

QString ArchiveBusyErrorText()
{
    return QStringLiteral("Attenzione: un'altra postazione sta salvando in questo archivio.")
        + lineBreak() + lineBreak()
        + QStringLiteral("Attendere qualche istante e ripetere il salvataggio.");
}

QString ExportErrorText()
{
    return QStringLiteral("Attenzione: il sistema non permette di esportare i dati.")
        + lineBreak() + lineBreak()
        + QStringLiteral("Accertarsi che il file di Excel non sia già aperto.");
}

QString emptyArchiveText()
{
    // Unlike the three error texts, this one has no "Attenzione:" lead and no break, so it stays
    // on one line.
    return QStringLiteral("L'archivio non contiene nessuna scheda.");
}

} // namespace pratelia
