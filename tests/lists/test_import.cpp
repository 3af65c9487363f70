// The import of clients and fees from CSV files: the two dialects of the
// spreadsheets, the header, each row checked as the card checks it, the
// duplicates, and the all-or-nothing append from pratelia-cli.
#include "clientfixture.h"

#include "clients/anagrafica.h"
#include "clients/clientlistconfig.h"
#include "fees/feelists.h"
#include "lists/csvreader.h"
#include "lists/importer.h"
#include "platform/testing.h"
#include "store/codepage.h"
#include "store/recordfile.h"
#include "support/tempfolder.h"
#include "support/windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::testing;

namespace {

using Rows = QList<QStringList>;

// Fixed day passed to checkImport here and set as the card's clock below, so cards made by import
// and cards typed in both take 10/05/2024 for the dates a new card fills.
const QDate kToday(2024, 5, 10);

// A file as Italian Excel saves it: semicolons, Windows-1252, CR LF.
QByteArray excel(const QStringList &lines)
{
    // Lines end in CR LF, the last one too, and are encoded with codepage::encode;
    // readsBothDialects expects readCsv to report such bytes as Windows-1252 when they hold
    // accents or the euro sign.
    return codepage::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
// A file as LibreOffice or Google Sheets save it: commas, UTF-8, LF.
QByteArray utf8(const QStringList &lines)
{
    // Every line ends in LF, the last one too. The separator is whatever the lines hold: several
    // callers pass semicolon rows through this helper.
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// Runs the whole chain for the clients' import: readCsv guesses encoding and separator, then
// checkImport checks the table against kToday. Only the tests that look for copies of stored cards
// pass an archive. With keepDuplicates true, rows that would be duplicates stay in records.
lists::ImportResult check(const QByteArray &csv, const QString &archive = {},
                          bool keepDuplicates = false)
{
    return lists::checkImport(clients::clientImportConfig(), lists::readCsv(csv), archive, kToday,
                              keepDuplicates);
}

// Keeps the problems in the order checkImport reported them, so callers can index the result by
// position in the file.
QList<lists::ImportProblem> ofKind(const lists::ImportResult &r, lists::ImportProblem::Kind kind)
{
    QList<lists::ImportProblem> out;
    for (const auto &p : r.problems)
        if (p.kind == kind)
            out << p;
    return out;
}

// One line per problem, as "kind line [column] text", used as the failure message of QVERIFY2; the
// two-argument arg fills %3 and %4 together.
QString describe(const lists::ImportResult &r)
{
    QStringList out;
    for (const auto &p : r.problems)
        out << QStringLiteral("%1 %2 [%3] %4").arg(int(p.kind)).arg(p.line).arg(p.column, p.text);
    return out.join(u'\n');
}

} // namespace

// Each slot ending in _data builds a table whose rows QtTest feeds, one at a time, to the slot of
// the same name through QFETCH.
class TestImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsBothDialects_data();
    void readsBothDialects();
    void unclosedQuoteIsReportedWithItsLine();
    void headerNamesFieldsByNameOrCaption();
    void headerProblems();
    void rowErrors_data();
    void rowErrors();
    void valuesTakeTheFieldsRules_data();
    void valuesTakeTheFieldsRules();
    void identifierChecksAreWarnings();
    void duplicates();
    void importedCardIsTheTypedCard();
    void cliAllOrNothing();
    void cliFeesAndRefusals();
};

// Columns: the encoding and separator readCsv should detect, the file line on which each record
// starts (1-based), and the cells it should yield.
void TestImport::readsBothDialects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<Rows>("rows");

    // The accented letters and the euro sign come back only if the bytes are decoded as
    // Windows-1252.
    QTest::newRow("Italian Excel") << excel({"Cognome;Nome", "Nàpoli;Lucà €"})
                                   << "Windows-1252" << ';' << QList<int>{1, 2}
                                   << Rows{{"Cognome", "Nome"}, {"Nàpoli", "Lucà €"}};
    QTest::newRow("LibreOffice") << utf8({"Cognome,Nome", "Nàpoli,Lucà €"}) << "UTF-8" << ','
                                 << QList<int>{1, 2} << Rows{{"Cognome", "Nome"}, {"Nàpoli", "Lucà €"}};
    // The UTF-8 byte order mark must not end up in the first cell, which has to read "Cognome".
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF" + utf8({"Cognome,Nome", "Rossi,Luca"})) << "UTF-8" << ','
        << QList<int>{1, 2} << Rows{{"Cognome", "Nome"}, {"Rossi", "Luca"}};
    QTest::newRow("quoted separator, quotes, line breaks")
        << excel({"Cognome;Note", "Rossi;\"à; \"\"b\"\"", "c\"", "Bianchi;x"}) << "Windows-1252"
        << ';' << QList<int>{1, 2, 4}
        << Rows{{"Cognome", "Note"}, {"Rossi", "à; \"b\"\r\nc"}, {"Bianchi", "x"}};
    QTest::newRow("blank lines, no line end at the end")
        << QByteArray("Cognome,Nome\n\n\nRossi,Luca\n\nBianchi,Anna") << "UTF-8" << ','
        << QList<int>{1, 4, 6} << Rows{{"Cognome", "Nome"}, {"Rossi", "Luca"}, {"Bianchi", "Anna"}};
    // Made with excel() but all ASCII, so the encoding reported is UTF-8. The comma inside
    // "1500,50" does not make this a comma file.
    QTest::newRow("a comma inside a semicolon file")
        << excel({"Cognome;Totale", "Rossi;1500,50"}) << "UTF-8" << ';' << QList<int>{1, 2}
        << Rows{{"Cognome", "Totale"}, {"Rossi", "1500,50"}}; // ASCII reads the same either way
    QTest::newRow("old Macintosh line ends")
        << QByteArray("Cognome;Note\r\rRossi;\"a\rb\"\rBianchi;x") << "UTF-8" << ';'
        << QList<int>{1, 3, 5} << Rows{{"Cognome", "Note"}, {"Rossi", "a\rb"}, {"Bianchi", "x"}};
    QTest::newRow("tabs") << QByteArray("Cognome\tNome\nRossi\tLuca\n") << "UTF-8" << '\t'
                          << QList<int>{1, 2} << Rows{{"Cognome", "Nome"}, {"Rossi", "Luca"}};
}

void TestImport::readsBothDialects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(char, separator);
    QFETCH(QList<int>, lines);
    QFETCH(Rows, rows);
    // No encoding or separator is passed; readCsv infers both from the bytes.
    const lists::CsvTable t = lists::readCsv(bytes);
    QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
    QCOMPARE(t.encoding, encoding);
    QCOMPARE(t.separator, separator);
    QCOMPARE(t.rows.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(t.rows[i].line, lines[i]);
        QCOMPARE(t.rows[i].cells, rows[i]);
    }
}

void TestImport::unclosedQuoteIsReportedWithItsLine()
{
    const lists::CsvTable t = lists::readCsv("Cognome,Note\nRossi,x\nBianchi,\"open\nmore\n");
    QVERIFY(!t.error.isEmpty());
    QCOMPARE(t.errorLine, 3);
    const lists::ImportResult r = check("Cognome,Note\nRossi,x\nBianchi,\"open\nmore\n");
    QCOMPARE(r.errors(), 1);
    QVERIFY(r.records.isEmpty());
}

void TestImport::headerNamesFieldsByNameOrCaption()
{
    // Field names and captions, with or without the colon, any case and order.
    const lists::ImportResult r = check(utf8({
        "nome,COGNOME,Codice fiscale,Data di nascita:,Importo totale,Giorni di preavviso,Prov.,ProvRes",
        "Luca,Rossi,RSSLCU80A01H501X,01/01/1980,\"1500,5\",7,ignored,RM",
    }));
    // Header cells may be a field's name or its caption, in any case and with or without a
    // trailing colon. "Prov." matches two captions, so it is the only error.
    QVERIFY(r.errors() == 1); // "Prov." is the caption of two fields
    const auto errors = ofKind(r, lists::ImportProblem::Error);
    QCOMPARE(errors[0].column, QStringLiteral("Prov."));
    // The same row without the ambiguous column. The amount is quoted because this file uses
    // commas as separators.
    const lists::ImportResult ok = check(utf8({
        "nome,COGNOME,Codice fiscale,Data di nascita:,Importo totale,Giorni di preavviso,ProvRes",
        "Luca,Rossi,rsslcu80a01h501x,01/01/1980,\"1500,5\",7,rm",
    }));
    QVERIFY2(ok.errors() == 0, qPrintable(describe(ok)));
    QCOMPARE(ok.records.size(), 1);
    const Record c = ok.records.at(0);
    QCOMPARE(c.text(u"Cognome"), QStringLiteral("Rossi"));
    QCOMPARE(c.text(u"Nome"), QStringLiteral("Luca"));
    QCOMPARE(c.text(u"CodFisc"), QStringLiteral("RSSLCU80A01H501X"));
    QCOMPARE(c.text(u"DataNasc"), QStringLiteral("01/01/1980"));
    // "1500,5" comes back with two decimals, and the lower-case tax code and province come back in
    // capitals.
    QCOMPARE(c.text(u"Totale"), QStringLiteral("1500,50"));
    QCOMPARE(c.text(u"Preavviso"), QStringLiteral("7"));
    QCOMPARE(c.text(u"ProvRes"), QStringLiteral("RM"));
    // Fields with no column: as a new card.
    QCOMPARE(c.text(u"Decorrenza"), QStringLiteral("10/05/2024"));
    QCOMPARE(c.text(u"Scadenza"), QStringLiteral("10/05/2024"));
    QCOMPARE(c.text(u"Rata"), QStringLiteral("0,00"));
    QCOMPARE(c.text(u"Email"), QString());
}

void TestImport::headerProblems()
{
    const lists::ImportResult r = check(utf8({"Cognome,Nome,Colore preferito,Cognome,File01",
                                              "Rossi,Luca,blu,Rossi,a.pdf"}));
    const auto notes = ofKind(r, lists::ImportProblem::Note);
    // An unknown column is reported and left out; so is an attached file's
    // name, which would name a copy the import does not bring.
    QCOMPARE(notes.size(), 2);
    QCOMPARE(notes[0].column, QStringLiteral("Colore preferito"));
    QCOMPARE(notes[0].line, 1);
    QCOMPARE(notes[1].column, QStringLiteral("File01"));
    // A field named twice is an error: which of the two is meant?
    const auto errors = ofKind(r, lists::ImportProblem::Error);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].column, QStringLiteral("Cognome"));

    // Empty bytes have no header row at all, which counts as a single error.
    QCOMPARE(check(QByteArray()).errors(), 1); // not even a header
}

void TestImport::rowErrors_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    // Captions, not field names. Every row has eight cells; utf8() leaves the semicolons, so the
    // separator is still detected as ';'.
    const QString h = "Cognome;Nome;Partita IVA;Data decorrenza;Prossima scadenza;Preavviso;Totale;Rata";
    // The message texts are the card's own, word for word.
    QTest::newRow("no surname") << h << ";Luca;;;;;;" << "Cognome"
                                << "Attenzione: per salvare la scheda è necessario indicare il cognome del cliente.";
    QTest::newRow("a day that does not exist")
        << h << "Rossi;Luca;;31/02/2024;;;;" << "Data decorrenza"
        << "Attenzione: la data di decorrenza 31/02/2024 non esiste. Per poter salvare la scheda è "
           "necessario indicare una data valida nel formato gg/mm/aaaa.";
    // An empty column means the problem is between two cells of the row rather than in either of
    // them.
    QTest::newRow("due before start")
        << h << "Rossi;Luca;;10/05/2024;09/05/2024;;;" << ""
        << "Attenzione: la data di scadenza della prossima rata (09/05/2024) non può essere "
           "anteriore a quella di decorrenza (10/05/2024). Per poter salvare la scheda è necessario "
           "indicare un intervallo di tempo valido.";
    QTest::newRow("letters in a digits field") << h << "Rossi;Luca;0123A;;;;;" << "Partita IVA"
                                                << "«0123A» non è fatto di sole cifre";
    QTest::newRow("notice days in words") << h << "Rossi;Luca;;;;tre;;" << "Preavviso"
                                          << "«tre» non è fatto di sole cifre";
    // 51 characters, one more than the 50 the field holds.
    QTest::newRow("too long for the field")
        << h << QString("Rossi;%1;;;;;;").arg(QString(51, u'x')) << "Nome"
        << "51 caratteri, il campo ne contiene al massimo 50";
    // "1234567890123,5" is 15 characters, but normalised to "1234567890123,50" it is 16, so the
    // length is checked after normalising.
    QTest::newRow("longer than the card lets type") << h << "Rossi;Luca;;;;;;1234567890123,5"
                                                    << "Rata"
                                                    << "16 caratteri, il campo ne contiene al massimo 15";
    QTest::newRow("not in Windows-1252") << h << "Łukasz;Luca;;;;;;" << "Cognome"
                                         << "il carattere «Ł» non può essere conservato in archivio";
    QTest::newRow("two commas") << h << "Rossi;Luca;;;;;12,5,3;" << "Totale"
                                << "l'importo «12,5,3» non è leggibile";
    // A dot with no comma after it is not taken as the decimal mark; contrast "1.500,00" in the
    // next table.
    QTest::newRow("a dot for the decimals") << h << "Rossi;Luca;;;;;1500.5;" << "Totale"
                                            << "l'importo «1500.5» non è leggibile";
    // Nine cells under eight headers; this error belongs to the row and names no column.
    QTest::newRow("a cell past the header") << h << "Rossi;Luca;;;;;;;extra" << ""
                                            << "la riga ha più celle dell'intestazione";
}

void TestImport::rowErrors()
{
    QFETCH(QString, header);
    QFETCH(QString, row);
    QFETCH(QString, column);
    QFETCH(QString, text);
    // The row in question between two good ones: each is named by its line.
    const lists::ImportResult r =
        check(utf8({header, "Bianchi;Anna;;;;;;", row, "Verdi;Carlo;;;;;;"}));
    const auto errors = ofKind(r, lists::ImportProblem::Error);
    QVERIFY2(errors.size() == 1, qPrintable(describe(r)));
    QCOMPARE(errors[0].line, 3);
    QCOMPARE(errors[0].column, column);
    QCOMPARE(errors[0].text, text);
    QCOMPARE(r.records.size(), 2);
}

void TestImport::valuesTakeTheFieldsRules_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("upper-cased tax code") << "CodFisc" << "rssmra80a01h501u" << "CodFisc"
                                          << "RSSMRA80A01H501U";
    // The blanks around the letter are trimmed before it is upper-cased.
    QTest::newRow("upper-cased sex") << "Sesso" << " m " << "Sesso" << "M";
    QTest::newRow("amount normalised") << "Totale" << "12,5" << "Totale" << "12,50";
    // Dots before the decimal comma are dropped as thousands separators: "1.500,00" becomes
    // "1500,00".
    QTest::newRow("Italian Excel thousands") << "Totale" << "1.500,00" << "Totale" << "1500,00";
    // The euro sign and the blank are dropped, then the amount is normalised: "1.234,5" becomes
    // "1234,50".
    QTest::newRow("currency sign") << "Totale" << "€ 1.234,5" << "Totale" << "1234,50";
    QTest::newRow("blanks trimmed") << "Professione" << "  Notaio  " << "Professione" << "Notaio";
    // The e followed by a combining accent is composed into the single letter é.
    QTest::newRow("decomposed accent composed") << "Note" << QString("cafe\u0301") << "Note"
                                                << QString("café");
    // The invisible direction marks U+200E and U+202C are removed.
    QTest::newRow("direction marks of a copied name")
        << "Professione" << QString("\u200ENotaio\u202C") << "Professione" << "Notaio";
    // Each line break, CR LF or a lone LF, becomes one space.
    QTest::newRow("line breaks of a note") << "Note" << "prima\r\nseconda\nterza" << "Note"
                                           << "prima seconda terza";
    // An empty amount takes the new card's zero instead of giving an error.
    QTest::newRow("empty amount as a new card") << "Rata" << "" << "Rata" << "0,00";
}

void TestImport::valuesTakeTheFieldsRules()
{
    QFETCH(QString, column);
    QFETCH(QString, cell);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    // Quotes are doubled and the cell wrapped in quotes, so commas, semicolons and line breaks
    // inside it stay in one cell.
    QString quoted = cell;
    quoted.replace(u'"', QStringLiteral("\"\""));
    const lists::ImportResult r =
        check(utf8({"Cognome;Nome;" + column, "Rossi;Luca;\"" + quoted + "\""}));
    QVERIFY2(r.errors() == 0, qPrintable(describe(r)));
    QCOMPARE(r.records.size(), 1);
    QCOMPARE(r.records.at(0).text(field), stored);
}

void TestImport::identifierChecksAreWarnings()
{
    // Each identifier here that fails the card's checks gives a Warning, and the row is still
    // imported.
    const lists::ImportResult r = check(
        utf8({"Cognome;Nome;CodFisc;Iva;Iban;Carta", "Rossi;Luca;RSSMRA80A01H501X;;;",
              "Bianchi;Anna;;12345678901;IT00X;4111111111111112", "Verdi;Carlo;;;;"}));
    QCOMPARE(r.errors(), 0);
    QCOMPARE(r.records.size(), 3); // warnings do not stop the import
    const auto warnings = ofKind(r, lists::ImportProblem::Warning);
    QStringList where;
    for (const auto &w : warnings)
        where << QStringLiteral("%1 %2").arg(w.line).arg(w.column);
    // Warnings come in line order, and within a line in the order of the header.
    QCOMPARE(where, QStringList({"2 CodFisc", "3 Iva", "3 Iban", "3 Carta"}));
    // Each warning text is non-empty and a single line.
    for (const auto &w : warnings)
        QVERIFY2(!w.text.isEmpty() && !w.text.contains(u'\n'), qPrintable(w.text));
}

void TestImport::duplicates()
{
    TempProgramFolder home;
    // The archive holds card 1, whose tax code is stored in capitals.
    home.write("Clienti.arx",
               fixture::archive({fixture::client({{"Cognome", "Rossi"}, {"CodFisc", "RSSMRA80A01H501U"}})}));
    const QByteArray csv = utf8({"Cognome,Nome,CodFisc", "Rossi,Mario,rssmra80a01h501u",
                                 "Bianchi,Anna,BNCNNA70A41F205X", "Bianchi,Anna,BNCNNA70A41F205X",
                                 "Verdi,Carlo,", "Neri,Ugo,"});
    const lists::ImportResult r = check(csv, home.file("Clienti.arx"));
    QCOMPARE(r.errors(), 0);
    const auto dups = ofKind(r, lists::ImportProblem::Duplicate);
    QCOMPARE(dups.size(), 2);
    QCOMPARE(dups[0].line, 2);
    QVERIFY2(dups[0].text.contains(u"scheda 1"), qPrintable(dups[0].text));
    QCOMPARE(dups[1].line, 4);
    QVERIFY2(dups[1].text.contains(u"riga 3"), qPrintable(dups[1].text));
    // Five data rows less two duplicates leave three records.
    QCOMPARE(r.records.size(), 3); // an empty tax code is nobody's duplicate
    QCOMPARE(r.duplicates, 2);

    // With keepDuplicates true all five rows are kept and no Duplicate problem is reported.
    const lists::ImportResult all = check(csv, home.file("Clienti.arx"), true);
    QCOMPARE(all.records.size(), 5);
    QVERIFY(ofKind(all, lists::ImportProblem::Duplicate).isEmpty());
}

void TestImport::importedCardIsTheTypedCard()
{
    TempProgramFolder home;
    TestPlatform platform;
    // The card's clock must match kToday, or the dates a new card fills would differ from the ones
    // check() gives.
    platform.clock.setToday(kToday);
    clients::TfrmAnagrafica card;
    card.show();
    QApplication::setActiveWindow(&card);
    QVERIFY(QTest::qWaitForWindowActive(&card));
    // Values typed in lower case where the card upper-cases them, so both paths have to normalise
    // them the same way.
    const QList<QPair<QString, QString>> typed = {
        {"Cognome", "D'Amico"},  {"Nome", "Zoë"},        {"CodFisc", "dmczoe85m41h501q"},
        {"Sesso", "f"},          {"ProvNasc", "rm"},     {"Iva", "01234567890"},
        {"Email", "zoe@esempio.it"}, {"Iban", "it60x0542811101000000123456"},
        {"Decorrenza", "01/03/2024"}, {"Scadenza", "01/06/2024"}, {"Preavviso", "15"},
        {"Totale", "1200,5"}, {"Rata", "100"},
        // Last, so that the amounts were left (and normalised) before Save.
        {"Note", "Cliente dal 2019 € 50"},
    };
    QStringList header, row;
    for (const auto &[field, value] : typed) {
        // Each field's edit control is named "txt" followed by the field's name.
        const QString control = "txt" + field;
        // The fields a new card fills: the user types over what they hold.
        if (!editOf(&card, control)->text().isEmpty())
            editOf(&card, control)->clear();
        // The keyboard of the tests types ASCII; the rest is pasted.
        bool ascii = true;
        for (QChar c : value)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            type(&card, control, value);
        else
            paste(&card, control, value);
        header << field;
        row << value;
    }
    // Saving makes the typed card number 1 of the archive.
    press(&card, "cmdSalva");
    QCOMPARE(control<QLabel>(&card, "lblPosizione")->text(), QStringLiteral("1"));

    // Field names as the header. keepDuplicates is true because the row repeats card 1's tax code
    // and would otherwise be dropped as its duplicate.
    const lists::ImportResult r = check(utf8({header.join(u';'), row.join(u';')}),
                                        home.file("Clienti.arx"), true);
    QVERIFY2(r.errors() == 0, qPrintable(describe(r)));
    // Expected 2: the typed card is 1 and the single imported record follows it.
    QCOMPARE(lists::appendImport(home.file("Clienti.arx"), r.records), 2);

    const QByteArray bytes = home.read("Clienti.arx");
    const int rs = layouts::cliente().recordSize();
    // The archive is records of recordSize bytes laid one after another, so two cards take exactly
    // 2 * rs bytes.
    QCOMPARE(bytes.size(), 2 * rs);
    // Field by field first, for a readable failure; then every byte.
    const Record typedCard(layouts::cliente(), bytes.left(rs));
    const Record imported(layouts::cliente(), bytes.mid(rs));
    for (const Field &f : layouts::cliente().fields())
        QCOMPARE(imported.text(f.name), typedCard.text(f.name));
    QCOMPARE(bytes.mid(rs), bytes.left(rs));

    // And the card shows it as it showed the typed one.
    press(&card, "cmdUltimo");
    QCOMPARE(control<QLabel>(&card, "lblPosizione")->text(), QStringLiteral("2"));
    for (const auto &[field, value] : typed)
        QCOMPARE(editOf(&card, "txt" + field)->text(), typedCard.text(field));
}

void TestImport::cliAllOrNothing()
{
    TempProgramFolder home;
    // Two stored cards, so the appended ones are numbered from 3.
    const QByteArray before = fixture::archive(
        {fixture::client({{"Cognome", "Primo"}}), fixture::client({{"Cognome", "Secondo"}})});
    home.write("Clienti.arx", before);
    const QString archive = home.file("Clienti.arx");
    home.write("bad.csv", excel({"Cognome;Nome;Preavviso", "Rossi;Luca;3", "Bianchi;;2", "Verdi;Carlo;1"}));
    home.write("good.csv", excel({"Cognome;Nome;Preavviso", "Rossi;Niccolò;3", "Bianchi;Anna;2",
                                  "Verdi;Carlo;1"}));

    // Exit code 1 for a rejected file. The archive stays byte for byte as it was: the good rows
    // are not appended either.
    CliResult r = runCli({"import", archive, home.file("bad.csv")});
    QCOMPARE(r.exitCode, 1);
    // The CLI reports each problem on standard error as "riga N, column: kind: text".
    QVERIFY2(r.err.contains(u"riga 3, Nome: errore: Attenzione: per salvare la scheda"), qPrintable(r.err));
    QVERIFY2(r.out.contains(u"nessuna scheda aggiunta"), qPrintable(r.out));
    QCOMPARE(home.read("Clienti.arx"), before);

    // --dry-run counts the cards and names the detected encoding and separator, but writes
    // nothing.
    r = runCli({"import", archive, home.file("good.csv"), "--dry-run"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(u"3 schede da aggiungere"), qPrintable(r.out));
    QVERIFY2(r.out.contains(u"Windows-1252, separatore ;"), qPrintable(r.out));
    QCOMPARE(home.read("Clienti.arx"), before);

    r = runCli({"import", archive, home.file("good.csv")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(u"schede aggiunte: 3 (numeri da 3 a 5)"), qPrintable(r.out));
    const QByteArray after = home.read("Clienti.arx");
    // The stored cards are left untouched as the file's prefix; the three new records follow,
    // Bianchi as number 4 and Verdi as number 5.
    QCOMPARE(after.left(before.size()), before);
    QCOMPARE(after.size(), before.size() + 3 * layouts::cliente().recordSize());
    QCOMPARE(readRecord(archive, layouts::cliente(), 4).text(u"Cognome"), QStringLiteral("Bianchi"));
    QCOMPARE(readRecord(archive, layouts::cliente(), 5).text(u"Preavviso"), QStringLiteral("1"));
}

void TestImport::cliFeesAndRefusals()
{
    TempProgramFolder home;
    home.write("tariffe.csv",
               utf8({"ID,Tipologia,Descrizione,Tariffa ordinaria,Tariffa scontata,TarScontata,Colore",
                     "730,Dichiarazioni,Modello 730,\"80,00\",\"60\",sì,rosso",
                     "IMU,Tributi,Calcolo IMU,25,,no,"}));
    // The fee archive does not exist yet: the import creates it, and its cards are numbered from
    // 1.
    CliResult r = runCli({"import", home.file("Tariffario.arx"), home.file("tariffe.csv")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(u"schede aggiunte: 2 (numeri da 1 a 2)"), qPrintable(r.out));
    QVERIFY2(r.err.contains(u"riga 1, Colore: nota: colonna ignorata"), qPrintable(r.err));
    const Record fee = readRecord(home.file("Tariffario.arx"), layouts::tariffa(), 1);
    QCOMPARE(fee.text(u"Ordinaria"), QStringLiteral("80,00"));
    QCOMPARE(fee.text(u"Scontata"), QStringLiteral("60,00"));
    QCOMPARE(fee.text(u"TarScontata"), QStringLiteral("Sì"));

    // The same codes again: both skipped as duplicates, nothing added.
    r = runCli({"import", home.file("Tariffario.arx"), home.file("tariffe.csv")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(u"doppioni saltati: 2"), qPrintable(r.out));
    QCOMPARE(countRecords(home.file("Tariffario.arx"), layouts::tariffa()), 2);

    // Only the two archives whose cards the import knows; a file that is not there.
    QCOMPARE(runCli({"import", home.file("2024.ser"), home.file("tariffe.csv")}).exitCode, 2);
    QCOMPARE(runCli({"import", home.file("Clienti.arx"), home.file("missing.csv")}).exitCode, 2);
    QVERIFY(!QFile::exists(home.file("Clienti.arx")));
}

QTEST_MAIN(TestImport)
#include "test_import.moc"
