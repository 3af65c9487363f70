// Archive storage: record layouts, the short text codec and record files.
#include "support/faultyfs.h"
#include "support/tempfolder.h"

#include "store/recordfile.h"
#include "store/values.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>
#include <stdexcept>

using namespace pratelia;
using namespace pratelia::testing;

namespace {

// One field as the layout tables must report it: its name, the byte offset of its length byte
// within the record, and how many text bytes may follow that length byte.
struct ExpectedField {
    const char *name;
    int offset;
    int capacity;
};
// The expected fields of one layout in record order; the test compares them by index, so their
// order matters as much as their numbers.
struct ExpectedLayout {
    const char *layout;
    std::vector<ExpectedField> fields;
};

// Offsets and capacities as the files that installations hold have them.
const std::vector<ExpectedLayout> kExpected = {
    {"cliente", {{"Cognome", 0, 50}, {"Nome", 51, 50}, {"CodFisc", 102, 16}, {"Sesso", 119, 1}, {"DataNasc", 121, 10}, {"ComuneNasc", 132, 50}, {"ProvNasc", 183, 2}, {"Iva", 186, 11}, {"Indirizzo", 198, 50}, {"Cap", 249, 5}, {"ComuneRes", 255, 50}, {"ProvRes", 306, 2}, {"Stato", 309, 50}, {"Familiari", 360, 250}, {"Recapito", 611, 50}, {"TelCasa", 662, 50}, {"TelCel", 713, 50}, {"TelUff", 764, 50}, {"Fax", 815, 50}, {"Email", 866, 50}, {"Qualifiche", 917, 250}, {"Professione", 1168, 50}, {"Iban", 1219, 27}, {"Intestatario", 1247, 50}, {"Banca", 1298, 50}, {"Carta", 1349, 50}, {"ScadeCarta", 1400, 10}, {"Prodotti", 1411, 250}, {"Pagamento", 1662, 120}, {"Note", 1783, 250}, {"TipoDoc", 2034, 50}, {"NumDoc", 2085, 50}, {"EnteRil", 2136, 50}, {"DataRil", 2187, 10}, {"DataSca", 2198, 10}, {"Codice", 2209, 30}, {"Categoria", 2240, 50}, {"Zona", 2291, 50}, {"Acquisto", 2342, 50}, {"Decorrenza", 2393, 10}, {"Scadenza", 2404, 10}, {"Preavviso", 2415, 3}, {"Totale", 2419, 15}, {"Frazionamento", 2435, 50}, {"Rata", 2486, 50}, {"File01", 2537, 250}, {"File02", 2788, 250}, {"File03", 3039, 250}, {"Desc01", 3290, 250}, {"Desc02", 3541, 250}, {"Desc03", 3792, 250}}},
    {"tariffa", {{"ID", 0, 20}, {"Tipologia", 21, 50}, {"Descrizione", 72, 250}, {"Ordinaria", 323, 15}, {"Scontata", 339, 15}, {"Spese", 355, 250}, {"Persona", 606, 50}, {"CodFisc", 657, 16}, {"Recapito", 674, 50}, {"Email", 725, 50}, {"Uffici", 776, 250}, {"Requisiti", 1027, 250}, {"Documenti", 1278, 250}, {"Pagamento", 1529, 250}, {"Tempi", 1780, 250}, {"Note", 2031, 250}, {"Copia", 2282, 250}, {"TarScontata", 2533, 2}, {"File01", 2536, 250}, {"File02", 2787, 250}, {"File03", 3038, 250}, {"Desc01", 3289, 250}, {"Desc02", 3540, 250}, {"Desc03", 3791, 250}}},
    {"servizio", {{"ID", 0, 20}, {"Tipologia", 21, 50}, {"Descrizione", 72, 250}, {"Tariffa", 323, 15}, {"DataRic", 339, 10}, {"DataEsp", 350, 10}, {"Pagamento", 361, 250}, {"Cliente", 612, 50}, {"CodFisc", 663, 16}, {"Ditta", 680, 50}, {"Iva", 731, 11}, {"Stato", 743, 250}, {"Uffici", 994, 250}, {"Documenti", 1245, 250}, {"Questioni", 1496, 250}, {"Note", 1747, 250}, {"Copia", 1998, 250}, {"Pagato", 2249, 2}, {"File01", 2252, 250}, {"File02", 2503, 250}, {"File03", 2754, 250}, {"Desc01", 3005, 250}, {"Desc02", 3256, 250}, {"Desc03", 3507, 250}}},
    {"scadenza", {{"Giorno", 0, 2}, {"Mese", 3, 10}, {"Anno", 14, 4}, {"Data", 19, 10}, {"OreApp", 30, 2}, {"MinutiApp", 33, 2}, {"Ora", 36, 5}, {"Avviso", 42, 3}, {"Cliente", 46, 50}, {"CodFisc", 97, 16}, {"Recapito", 114, 50}, {"ID", 165, 20}, {"Tipologia", 186, 50}, {"Descrizione", 237, 250}, {"Uffici", 488, 250}, {"Requisiti", 739, 250}, {"Documenti", 990, 250}, {"Persona", 1241, 50}, {"Dettagli", 1292, 250}, {"Pagamento", 1543, 250}, {"Costo", 1794, 15}, {"Spese", 1810, 250}, {"Note", 2061, 250}, {"DaConfermare", 2312, 2}, {"Effettuata", 2315, 2}}},
    {"protocollo", {{"Numero", 0, 16}, {"Tipologia", 17, 20}, {"DataReg", 38, 10}, {"Ufficio", 49, 50}, {"Operatore", 100, 50}, {"Categoria", 151, 50}, {"Collocazione", 202, 120}, {"Oggetto", 323, 250}, {"DataSpe", 574, 10}, {"DataRic", 585, 10}, {"Formato", 596, 50}, {"Pagine", 647, 12}, {"Riferimenti", 660, 250}, {"Note", 911, 250}, {"Mittente", 1162, 120}, {"RecapitoMit", 1283, 120}, {"Destinatario", 1404, 120}, {"RecapitoDes", 1525, 120}, {"Copia", 1646, 250}, {"File01", 1897, 250}, {"File02", 2148, 250}, {"File03", 2399, 250}, {"Desc01", 2650, 250}, {"Desc02", 2901, 250}, {"Desc03", 3152, 250}}},
};

// Maps a row name of the layout test to its layout object; any name other than the first four
// falls through to protocollo, so a misspelt row is checked against the protocollo table rather
// than rejected here.
const RecordLayout &layoutByName(const QString &n)
{
    if (n == u"cliente") return layouts::cliente();
    if (n == u"tariffa") return layouts::tariffa();
    if (n == u"servizio") return layouts::servizio();
    if (n == u"scadenza") return layouts::scadenza();
    return layouts::protocollo();
}

// Builds an otherwise blank cliente record with only Cognome and Nome set; Nome defaults to Mario,
// so the tests tell records apart by surname alone.
Record clientNamed(const QString &surname, const QString &name = QStringLiteral("Mario"))
{
    Record r(layouts::cliente());
    r.setText(u"Cognome", surname);
    r.setText(u"Nome", name);
    return r;
}

// Returns the raw bytes one field occupies inside the record, found by name through the layout;
// the 60-into-50 row below needs these to cover the length byte and all 50 text bytes.
QByteArray fieldBytes(const Record &r, const QString &field)
{
    const Field &f = r.layout().field(r.layout().require(field));
    return r.bytes().mid(f.offset, f.size());
}

} // namespace

// Qt Test runs these private slots in declaration order, each X_data slot feeding rows to X; every
// test builds its own TempProgramFolder, so no archive carries over from one test to the next.
class TestStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutsHaveTheKnownOffsets_data();
    void layoutsHaveTheKnownOffsets();
    void layoutChosenByFileName();
    void shortTextEncoding_data();
    void shortTextEncoding();
    void flagsAreTheKnownBytes();
    void damagedLengthByteReadsWholeFieldOnly();
    void bytesAfterTheTextAreIgnored();
    void fileSizeGivesRecordCount();
    void firstSaveIntoMissingArchiveIsRecordOne();
    void updateLeavesOtherRecordsIdentical();
    void incompleteTrailingRecordIsNotRead();
    void appendOverIncompleteTailKeepsAlignment();
    void scanReadsInBlocksAndStops();
    void existingArchiveThatCannotOpenIsNotReplaced();
    void failuresReachTheCaller_data();
    void failuresReachTheCaller();
    void failedAppendLeavesNoPartialRecord();
    void readingPastTheEndFails();
    void replacedFileIsNeverWrittenThroughALink_data();
    void replacedFileIsNeverWrittenThroughALink();
    void takenTemporaryNamesAreSkipped_data();
    void takenTemporaryNamesAreSkipped();
    void failedReplaceKeepsTheOldFile_data();
    void failedReplaceKeepsTheOldFile();
    void archiveUnderALinkIsNeverOpened_data();
    void archiveUnderALinkIsNeverOpened();
    void onlyChosenFilesAreReadThroughALink();
    void replacedFileKeepsModeAndGroup_data();
    void replacedFileKeepsModeAndGroup();
};

// Each field takes one length byte plus its capacity, so a record ends at the last field's offset
// plus capacity plus one: cliente's Desc03 at 3792 with 250 gives 3792 + 1 + 250 = 4043, and
// scadenza's Effettuata at 2315 with 2 gives 2318.
void TestStore::layoutsHaveTheKnownOffsets_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("recordSize");
    QTest::newRow("cliente") << "cliente" << 4043;
    QTest::newRow("tariffa") << "tariffa" << 4042;
    QTest::newRow("servizio") << "servizio" << 3758;
    QTest::newRow("scadenza") << "scadenza" << 2318;
    QTest::newRow("protocollo") << "protocollo" << 3403;
}

void TestStore::layoutsHaveTheKnownOffsets()
{
    QFETCH(QString, layout);
    QFETCH(int, recordSize);
    const RecordLayout &l = layoutByName(layout);
    QCOMPARE(l.recordSize(), recordSize);
    // The matching table is found by a linear search; the QVERIFY below catches a row whose name
    // kExpected lacks.
    const ExpectedLayout *expected = nullptr;
    for (const auto &e : kExpected)
        if (layout == QLatin1String(e.layout))
            expected = &e;
    QVERIFY(expected);
    // Counts are compared first so the indexed loop cannot run past the end of the expected
    // vector.
    QCOMPARE(l.fieldCount(), int(expected->fields.size()));
    for (int i = 0; i < l.fieldCount(); ++i) {
        const auto &e = expected->fields[size_t(i)];
        QCOMPARE(l.field(i).name, QString::fromLatin1(e.name));
        QCOMPARE(l.field(i).offset, e.offset);
        QCOMPARE(l.field(i).capacity, e.capacity);
    }
}

// The layout is picked from the file name alone, whatever folder precedes it: the archive names
// and the ser, sca and prt extensions map to their layouts, while any other name or extension
// gives null.
void TestStore::layoutChosenByFileName()
{
    QCOMPARE(layouts::forFileName(QStringLiteral("/x/Clienti.arx")), &layouts::cliente());
    QCOMPARE(layouts::forFileName(QStringLiteral("Tariffario.arx")), &layouts::tariffa());
    QCOMPARE(layouts::forFileName(QStringLiteral("2024.ser")), &layouts::servizio());
    QCOMPARE(layouts::forFileName(QStringLiteral("2024.sca")), &layouts::scadenza());
    QCOMPARE(layouts::forFileName(QStringLiteral("2024.prt")), &layouts::protocollo());
    QCOMPARE(layouts::forFileName(QStringLiteral("Pratelia.ini")), nullptr);
    QCOMPARE(layouts::forFileName(QStringLiteral("Clienti.xls")), nullptr);
}

// Each row gives what the user typed, the bytes the Cognome field must start with, and what
// reading the field back yields.
void TestStore::shortTextEncoding_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");  // length byte and text bytes
    QTest::addColumn<QString>("readBack");
    QTest::newRow("plain") << "Rossi" << QByteArray("\x05Rossi", 6) << "Rossi";
    // Leading and trailing blanks, tabs and newlines are trimmed before the length is counted, so
    // " Rossi " still stores length 5.
    QTest::newRow("blanks around") << " Rossi " << QByteArray("\x05Rossi", 6) << "Rossi";
    QTest::newRow("tabs and newlines") << "\t\nRossi\r\n" << QByteArray("\x05Rossi", 6) << "Rossi";
    QTest::newRow("inner blanks kept") << "De  Luca" << QByteArray("\x08" "De  Luca", 9) << "De  Luca";
    QTest::newRow("euro") << QString::fromUtf8("10 €") << QByteArray("\x04" "10 \x80", 5) << QString::fromUtf8("10 €");
    QTest::newRow("accented") << QString::fromUtf8("Città") << QByteArray("\x05" "Citt\xE0", 6) << QString::fromUtf8("Città");
    // Characters with no byte in the code page become '?' both in storage and on read-back, so the
    // typed letter is lost while the length still counts one byte for it.
    QTest::newRow("outside code page") << QString::fromUtf8("Łódź") << QByteArray("\x04?\xF3" "d?", 5) << QString::fromUtf8("?ód?");
    // The emoji is one code point but two UTF-16 units in a QString; it must become a single '?',
    // giving length 3, not 4.
    QTest::newRow("outside BMP is one ?") << QString::fromUtf8("a😀b") << QByteArray("\x03" "a?b", 4) << "a?b";
    // A letter followed by a combining accent is composed first, so 'e' plus U+0301 stores as one
    // byte and five typed units give length 4.
    QTest::newRow("decomposed accent") << QString::fromUtf8("cafe\u0301") << QByteArray("\x04" "caf\xE9", 5) << QString::fromUtf8("café");
    QTest::newRow("decomposed capital") << QString::fromUtf8("PERCHE\u0301 Citta\u0300") << QByteArray("\x0C" "PERCH\xC9 Citt\xE0", 13) << QString::fromUtf8("PERCHÉ Città");
    QTest::newRow("Angstrom sign is the letter") << QString::fromUtf8("\u212B") << QByteArray("\x01\xC5", 2) << QString::fromUtf8("Å");
    QTest::newRow("accent with no letter of the code page") << QString::fromUtf8("x\u0301") << QByteArray("\x02" "x?", 3) << "x?";
    // Direction marks, embeddings, overrides and isolates are dropped, not replaced: in the next
    // row "Mario", one space and "Rossi" leave 11 bytes.
    QTest::newRow("left-to-right marks") << QString::fromUtf8("\u200ERossi\u200F") << QByteArray("\x05Rossi", 6) << "Rossi";
    QTest::newRow("embedding and override") << QString::fromUtf8("\u202AMario\u202B \u202C\u202DRossi\u202E") << QByteArray("\x0B" "Mario Rossi", 12) << "Mario Rossi";
    QTest::newRow("isolates") << QString::fromUtf8("\u2066De\u2067 Luca\u2068\u2069") << QByteArray("\x07" "De Luca", 8) << "De Luca";
    // A zero-width space is not among the dropped controls, so it becomes '?' like any other
    // character outside the code page.
    QTest::newRow("other invisible characters stay ?") << QString::fromUtf8("a\u200Bb") << QByteArray("\x03" "a?b", 4) << "a?b";
    // Empty text, and text that trims to nothing, store a zero length byte.
    QTest::newRow("empty") << "" << QByteArray("\x00", 1) << "";
    QTest::newRow("only blanks") << "   " << QByteArray("\x00", 1) << "";
    // Text longer than the capacity is cut at the capacity: 60 x's into Cognome's 50 store length
    // byte 50 and 50 x's.
    QTest::newRow("60 into 50") << QString(60, u'x') << (QByteArray(1, char(50)) + QByteArray(50, 'x')) << QString(50, u'x');
}

void TestStore::shortTextEncoding()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, readBack);
    Record r(layouts::cliente());
    r.setText(u"Cognome", typed);
    const QByteArray field = fieldBytes(r, QStringLiteral("Cognome"));
    // Only the prefix the row describes is compared; the rest of the field's bytes are not checked
    // here.
    QCOMPARE(field.left(stored.size()), stored);
    QCOMPARE(r.text(u"Cognome"), readBack);
}

// Flags are two-character text fields: TarScontata sits at 2533 with capacity 2, so its three
// bytes are the length byte 2 and one byte for each character of the value.
void TestStore::flagsAreTheKnownBytes()
{
    Record r(layouts::tariffa());
    r.setText(u"TarScontata", QString::fromUtf8("Sì"));
    QCOMPARE(r.bytes().mid(2533, 3), QByteArray("\x02\x53\xEC", 3));
    r.setText(u"TarScontata", QStringLiteral("No"));
    QCOMPARE(r.bytes().mid(2533, 3), QByteArray("\x02\x4E\x6F", 3));
    Record s(layouts::scadenza());
    s.setText(u"DaConfermare", QString::fromUtf8("Sì"));
    QCOMPARE(s.bytes().mid(2312, 3), QByteArray("\x02\x53\xEC", 3));
    // Reading the flag gives back the accented value, so the non-ASCII byte round-trips through
    // the code page.
    QCOMPARE(s.text(u"DaConfermare"), QString::fromUtf8("Sì"));
}

void TestStore::damagedLengthByteReadsWholeFieldOnly()
{
    // Sesso has capacity 1; a length byte of 200 must not read into DataNasc.
    QByteArray bytes(layouts::cliente().recordSize(), '\0');
    // A length byte of 200 exceeds Sesso's capacity of 1; the read must clamp to 1 and take only
    // the 'M' at 120, leaving DataNasc's own length byte at 121 alone.
    bytes[119] = char(200);
    bytes[120] = 'M';
    // DataNasc has its length byte 10 at 121 and its ten characters at 122 through 131.
    bytes[121] = char(10);
    bytes.replace(122, 10, "01/02/1990");
    Record r(layouts::cliente(), bytes);
    QCOMPARE(r.text(u"Sesso"), QStringLiteral("M"));
    QCOMPARE(r.text(u"DataNasc"), QStringLiteral("01/02/1990"));
    // The last field of the record too: nothing past the record is read.
    QByteArray last(layouts::cliente().recordSize(), 'z');
    // Desc03's length byte at 3792 claims 255, but only 250 bytes remain, 3793 to 4042, so the
    // read stops at the record's end and yields 250 'z's.
    last[3792] = char(255);
    Record l(layouts::cliente(), last);
    QCOMPARE(l.text(u"Desc03"), QString(250, u'z'));
}

void TestStore::bytesAfterTheTextAreIgnored()
{
    // Filling with 0xFF means any byte past the three text bytes would show up in the result if
    // the length byte were ignored.
    QByteArray bytes(layouts::cliente().recordSize(), '\xFF');
    bytes[0] = 3;
    bytes.replace(1, 3, "Ada");
    QCOMPARE(Record(layouts::cliente(), bytes).text(u"Cognome"), QStringLiteral("Ada"));
}

void TestStore::fileSizeGivesRecordCount()
{
    TempProgramFolder home;
    // An empty file holds no records; 8086 bytes below is exactly 2 × 4043, so the count is two.
    home.write(QStringLiteral("Clienti.arx"), QByteArray());
    QCOMPARE(countRecords(ArchivePath(QStringLiteral("Clienti.arx")), layouts::cliente()), 0);
    home.write(QStringLiteral("Clienti.arx"), QByteArray(8086, '\0'));
    QCOMPARE(countRecords(ArchivePath(QStringLiteral("Clienti.arx")), layouts::cliente()), 2);
}

void TestStore::firstSaveIntoMissingArchiveIsRecordOne()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    QVERIFY(!QFile::exists(path));
    // appendRecord creates the missing file and returns the 1-based number of the record it wrote;
    // afterwards the file holds exactly one record's bytes.
    QCOMPARE(appendRecord(path, clientNamed(QStringLiteral("Rossi"))), 1);
    QCOMPARE(QFileInfo(path).size(), qint64(4043));
    QCOMPARE(appendRecord(path, clientNamed(QStringLiteral("Verdi"))), 2);
    QCOMPARE(readRecord(path, layouts::cliente(), 2).text(u"Cognome"), QStringLiteral("Verdi"));
}

void TestStore::updateLeavesOtherRecordsIdentical()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    for (const char *n : {"Uno", "Due", "Tre", "Quattro", "Cinque"})
        appendRecord(path, clientNamed(QString::fromLatin1(n)));
    const QByteArray before = home.read(QStringLiteral("Clienti.arx"));
    // updateRecord takes the 1-based record number, so 3 rewrites the bytes from 2 × 4043 onward
    // and leaves the file's size alone.
    updateRecord(path, clientNamed(QStringLiteral("Terzo")), 3);
    const QByteArray after = home.read(QStringLiteral("Clienti.arx"));
    QCOMPARE(after.size(), before.size());
    // The loop indexes records from 0, so index 2 is record 3, the one updated; indexes 0, 1, 3
    // and 4 must keep every byte.
    const int rs = 4043;
    for (int i : {0, 1, 3, 4})
        QCOMPARE(after.mid(i * rs, rs), before.mid(i * rs, rs));
    QCOMPARE(readRecord(path, layouts::cliente(), 3).text(u"Cognome"), QStringLiteral("Terzo"));
}

void TestStore::incompleteTrailingRecordIsNotRead()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    appendRecord(path, clientNamed(QStringLiteral("Rossi")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    // 100 stray bytes after record one make a tail shorter than a record; neither the scan nor the
    // count may treat it as one.
    f.write(QByteArray(100, 'x'));
    f.close();
    QStringList seen;
    // The callback gets each record and its number; returning true asks for the next one.
    scanArchive(path, layouts::cliente(), [&](const RecordView &r, int) {
        seen << r.text(u"Cognome");
        return true;
    });
    QCOMPARE(seen, QStringList{QStringLiteral("Rossi")});
    QCOMPARE(countRecords(path, layouts::cliente()), 1);
}

void TestStore::appendOverIncompleteTailKeepsAlignment()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    appendRecord(path, clientNamed(QStringLiteral("Rossi")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(QByteArray(100, 'x'));
    f.close();
    // The new record is written at 4043, over the stray tail, so it is number 2 and the file ends
    // at exactly two records rather than 4043 + 100 + 4043 bytes.
    QCOMPARE(appendRecord(path, clientNamed(QStringLiteral("Verdi"))), 2);
    QCOMPARE(QFileInfo(path).size(), qint64(2 * 4043));
    QCOMPARE(readRecord(path, layouts::cliente(), 2).text(u"Cognome"), QStringLiteral("Verdi"));
}

void TestStore::scanReadsInBlocksAndStops()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    for (int i = 1; i <= 7; ++i)
        appendRecord(path, clientNamed(QString::number(i)));
    RecordFile f;
    f.openOrCreate(path, layouts::cliente(), RecordFile::Access::ReadOnly);
    QList<int> numbers;
    // The 3 passed with the callback sets the block size, so records come in blocks of 1-3 and
    // 4-6; returning false at surname "5" stops before record 6 is handed over, and position()
    // then reports 5, the records consumed.
    f.scan([&](const RecordView &r, int n) {
        numbers << n;
        return r.text(u"Cognome") != u"5";
    }, 3);
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(f.position(), 5);
}

void TestStore::existingArchiveThatCannotOpenIsNotReplaced()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    appendRecord(path, clientNamed(QStringLiteral("Rossi")));
    const QByteArray before = home.read(QStringLiteral("Clienti.arx"));
    FaultyFileSystem fs;
    // The first open fails; appendRecord must report it rather than create an empty archive over
    // the existing one, so the file keeps the Rossi record byte for byte.
    fs.failAt(IoStep::Open, 1, true);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, appendRecord(path, clientNamed(QStringLiteral("Verdi"))));
    // The fault is reset before the file is read back, so that check cannot hit it.
    fs.reset();
    QCOMPARE(home.read(QStringLiteral("Clienti.arx")), before);
}

void TestStore::failuresReachTheCaller_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("append");
    // Lock rows exist only for append, giving six append rows and five update rows; the step
    // travels as an int because the column is typed int.
    for (IoStep s : {IoStep::Open, IoStep::Size, IoStep::Write, IoStep::Flush, IoStep::Close,
                     IoStep::Lock}) {
        QTest::addRow("append, %s", ioStepName(s)) << int(s) << true;
        if (s != IoStep::Lock)
            QTest::addRow("update, %s", ioStepName(s)) << int(s) << false;
    }
}

void TestStore::failuresReachTheCaller()
{
    QFETCH(int, step);
    QFETCH(bool, append);
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    for (const char *n : {"Uno", "Due", "Tre"})
        appendRecord(path, clientNamed(QString::fromLatin1(n)));
    const QByteArray before = home.read(QStringLiteral("Clienti.arx"));
    {
        FaultyFileSystem fs;
        fs.failAt(IoStep(step));
        fs.onlyFiles(QStringLiteral("Clienti.arx")); // the archive, not the append's lock file
        bool threw = false;
        try {
            if (append)
                appendRecord(path, clientNamed(QStringLiteral("Nuovo")));
            else
                updateRecord(path, clientNamed(QStringLiteral("Nuovo")), 2);
        } catch (const ArchiveError &e) {
            threw = true;
            // The error must name the step that failed, not just carry any step.
            QCOMPARE(int(e.step()), step);
        }
        // triggered proves the fault was really reached, so a run that threw for some other reason
        // cannot pass.
        QVERIFY(fs.triggered());
        QVERIFY(threw);
    }
    const QByteArray after = home.read(QStringLiteral("Clienti.arx"));
    const IoStep s = IoStep(step);
    // Failures before the data is written must leave the file identical; after a flush or close
    // failure only records one and three (offsets 0 and 8086) are held to their old bytes, while
    // record 2 and anything appended past record 3 go unchecked.
    if (s == IoStep::Flush || s == IoStep::Close) {
        // The record reached the file; every other record is as it was.
        QCOMPARE(after.left(4043), before.left(4043));
        QCOMPARE(after.mid(2 * 4043, 4043), before.mid(2 * 4043, 4043));
    } else {
        QCOMPARE(after, before);
    }
}

void TestStore::failedAppendLeavesNoPartialRecord()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    appendRecord(path, clientNamed(QStringLiteral("Uno")));
    const QByteArray before = home.read(QStringLiteral("Clienti.arx"));
    {
        FaultyFileSystem fs;
        fs.failAt(IoStep::Write);
        // With a short write of 1000 bytes configured, the failed append must leave no partial
        // record behind: the file is compared whole with its state before.
        fs.shortWrite(1000);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, appendRecord(path, clientNamed(QStringLiteral("Due"))));
    }
    QCOMPARE(home.read(QStringLiteral("Clienti.arx")), before);
    // A half-written update touches its own record only.
    appendRecord(path, clientNamed(QStringLiteral("Due")));
    appendRecord(path, clientNamed(QStringLiteral("Tre")));
    const QByteArray three = home.read(QStringLiteral("Clienti.arx"));
    {
        FaultyFileSystem fs;
        fs.failAt(IoStep::Write);
        fs.shortWrite(1000);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, updateRecord(path, clientNamed(QStringLiteral("Nuovo")), 2));
    }
    // For the half-written update of record 2, the size is unchanged and records 1 and 3 match,
    // while record 2's own bytes are not checked.
    const QByteArray after = home.read(QStringLiteral("Clienti.arx"));
    QCOMPARE(after.size(), three.size());
    QCOMPARE(after.left(4043), three.left(4043));
    QCOMPARE(after.mid(2 * 4043), three.mid(2 * 4043));
}

void TestStore::readingPastTheEndFails()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    appendRecord(path, clientNamed(QStringLiteral("Uno")));
    // Record numbers start at 1: with one record, 2 lies past the end and 0 is no record at all.
    QVERIFY_THROWS_EXCEPTION(ArchiveError, readRecord(path, layouts::cliente(), 2));
    QVERIFY_THROWS_EXCEPTION(ArchiveError, readRecord(path, layouts::cliente(), 0));
    RecordFile f;
    f.openOrCreate(path, layouts::cliente());
    // Positions count the records before them, matching position() in the scan test, so seek(1) in
    // a one-record file is the end, and a read there must throw rather than return a blank record.
    f.seek(1);
    QVERIFY(f.atEnd());
    QVERIFY_THROWS_EXCEPTION(ArchiveError, f.read());
}

namespace {

// Writes `blocks` blocks of 64 KiB of `fill` front to back, as the export
// and the document copy do.
std::function<bool(FileHandle &)> blockWriter(char fill, int blocks = 3)
{
    // The lambda holds its own copies of fill and blocks, so it stays usable after blockWriter
    // returns; it stops at the first failed write and returns false, the same signal as a writer
    // that gives up.
    return [fill, blocks](FileHandle &f) {
        const QByteArray block(64 * 1024, fill);
        for (int i = 0; i < blocks; ++i)
            if (!f.write(block.constData(), block.size()))
                return false;
        return true;
    };
}

// The content blockWriter leaves with the same arguments: three blocks make 196608 bytes.
QByteArray blocksOf(char fill, int blocks = 3)
{
    return QByteArray(64 * 1024 * blocks, fill);
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file with a dot name would
    // still show; sorting by name keeps comparisons stable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

void TestStore::replacedFileIsNeverWrittenThroughALink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("planted"); // "link", "link to nothing" or "file"
    for (const char *what : {"link", "link to nothing", "file"})
        QTest::addRow("%s", what) << QStringLiteral("Pratelia.ini") << QString::fromLatin1(what);
    // The temporary name has nothing of the target's: a name as long as a
    // file name can be still leaves no room for a suffix.
    QTest::newRow("link, name of 255 bytes") << QString(251, u'a') + QStringLiteral(".pdf")
                                             << QStringLiteral("link");
    // 251 'a's plus ".pdf" make 255 characters.
    QTest::newRow("file, name of 255 bytes") << QString(251, u'a') + QStringLiteral(".pdf")
                                             << QStringLiteral("file");
}

void TestStore::replacedFileIsNeverWrittenThroughALink()
{
    QFETCH(QString, name);
    QFETCH(QString, planted);
    TempProgramFolder home;
    OutsideFile outside;
    const QString target = home.file(name);
    // "file" plants a plain old file; the other rows plant a link at the target, pointing nowhere
    // for "link to nothing".
    if (planted == u"file")
        home.write(name, "vecchio");
    else
        QVERIFY(outside.plantLink(target, planted == u"link to nothing"));

    // The link itself must be replaced by a plain file: the outside file keeps its bytes, a
    // dangling link's target is not created, and no temporary file is left beside the target.
    QVERIFY(replaceFile(target, blockWriter('a')));
    QCOMPARE(outside.content(), outside.original());
    QVERIFY(!QFile::exists(outside.missingPath()));
    QVERIFY(isPlainFile(target));
    QCOMPARE(home.read(name), blocksOf('a'));
    QCOMPARE(filesIn(home.path()), QStringList{name}); // no temporary file left
    // And again, over the plain file now there.
    QVERIFY(writeWholeFile(target, "di nuovo"));
    QCOMPARE(home.read(name), QByteArray("di nuovo"));
    QCOMPARE(outside.content(), outside.original());
    QCOMPARE(filesIn(home.path()), QStringList{name});
}

void TestStore::takenTemporaryNamesAreSkipped_data()
{
    QTest::addColumn<int>("taken");
    QTest::addColumn<bool>("written");
    QTest::newRow("first name taken") << 1 << true;
    QTest::newRow("three names taken") << 3 << true;
    QTest::newRow("every name taken") << 1000 << false;
}

void TestStore::takenTemporaryNamesAreSkipped()
{
    // Someone sharing the folder has put links under the names the
    // temporary file would get: each is left as it is, never written
    // through, and the next name is tried, up to a limit.
    QFETCH(int, taken);
    QFETCH(bool, written);
    TempProgramFolder home;
    OutsideFile outside;
    home.write(QStringLiteral("Clienti.xls"), "vecchio");
    const QString target = home.file(QStringLiteral("Clienti.xls"));
    QStringList names;
    bool ok = false;
    {
        FaultyFileSystem fs;
        // The next taken temporary names already exist as links to the outside file; takenNames
        // reports which names were occupied this way.
        fs.takeNextCreatedNames(taken, outside.path());
        ok = replaceFile(target, blockWriter('x'));
        names = fs.takenNames();
    }
    // With 1000 names taken the replace gives up and returns false, and the old content "vecchio"
    // stays.
    QCOMPARE(ok, written);
    QCOMPARE(outside.content(), outside.original());
    QCOMPARE(home.read(QStringLiteral("Clienti.xls")), written ? blocksOf('x') : QByteArray("vecchio"));
    QVERIFY(isPlainFile(target));
    // On success one name was skipped per taken slot; on giving up, more than three and fewer than
    // a hundred names were tried, whatever the exact limit is.
    if (written)
        QCOMPARE(names.size(), taken);
    else
        QVERIFY(names.size() > 3 && names.size() < 100); // it gives up
    // The planted links stay where they are; nothing else is left.
    QStringList expected{QStringLiteral("Clienti.xls")};
    for (const QString &n : names) {
        QVERIFY(isLink(n));
        QCOMPARE(QFileInfo(n).symLinkTarget(), outside.path());
        QCOMPARE(QFileInfo(n).path(), home.path()); // beside the target
        // Temporary names stay within 16 characters, so even a target name of 255 bytes cannot
        // push them past the file-name limit.
        QVERIFY(QFileInfo(n).fileName().size() <= 16);
        expected << QFileInfo(n).fileName();
    }
    // filesIn returns names sorted, so the expected list is sorted to match.
    expected.sort();
    QCOMPARE(filesIn(home.path()), expected);
}

void TestStore::failedReplaceKeepsTheOldFile_data()
{
    QTest::addColumn<int>("step"); // -1: the writer gives up, -2: it throws
    QTest::addColumn<int>("nth");
    QTest::newRow("writer gives up") << -1 << 0;
    QTest::newRow("writer throws") << -2 << 0;
    QTest::newRow("temporary file cannot be created") << int(IoStep::Open) << 1;
    QTest::newRow("first block") << int(IoStep::Write) << 1;
    // blockWriter writes three blocks, so the third write is the last block.
    QTest::newRow("last block") << int(IoStep::Write) << 3;
    QTest::newRow("flush") << int(IoStep::Flush) << 1;
    QTest::newRow("close") << int(IoStep::Close) << 1;
    QTest::newRow("rename") << int(IoStep::Rename) << 1;
}

void TestStore::failedReplaceKeepsTheOldFile()
{
    QFETCH(int, step);
    QFETCH(int, nth);
    TempProgramFolder home;
    home.write(QStringLiteral("Clienti.xls"), "esportazione precedente");
    const QString target = home.file(QStringLiteral("Clienti.xls"));
    {
        FaultyFileSystem fs;
        // A non-negative step injects a fault at the nth occurrence of that step; the negative
        // rows leave the file system alone and make the writer itself fail after writing five
        // bytes.
        if (step >= 0) {
            fs.failAt(IoStep(step), nth);
            QVERIFY(!replaceFile(target, blockWriter('x')));
            QVERIFY(fs.triggered());
        } else if (step == -1) {
            QVERIFY(!replaceFile(target, [](FileHandle &f) {
                f.write("mezzo", 5);
                return false;
            }));
        } else {
            // The writer's exception must come out of replaceFile with its own type, and the
            // temporary file must still be gone.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, replaceFile(target, [](FileHandle &f) -> bool {
                f.write("mezzo", 5);
                throw std::runtime_error("memoria esaurita");
            }));
        }
    }
    // Whatever failed, the old export survives and no temporary file remains in the folder.
    QCOMPARE(home.read(QStringLiteral("Clienti.xls")), QByteArray("esportazione precedente"));
    QCOMPARE(filesIn(home.path()), QStringList{QStringLiteral("Clienti.xls")});
    // Nothing is in the way of the next attempt.
    QVERIFY(replaceFile(target, blockWriter('y')));
    QCOMPARE(home.read(QStringLiteral("Clienti.xls")), blocksOf('y'));
}

void TestStore::archiveUnderALinkIsNeverOpened_data()
{
    QTest::addColumn<bool>("toMissing");
    QTest::newRow("link to an archive elsewhere") << false;
    QTest::newRow("link to nothing") << true;
}

void TestStore::archiveUnderALinkIsNeverOpened()
{
    // "Clienti.arx" turned into a link by someone sharing the folder: every
    // save and every read fails with the archive error; the file the link
    // points at is neither read nor written (nor created), and the link is
    // not replaced.
    QFETCH(bool, toMissing);
    // The outside file holds two real client records, so a read that followed the link would find
    // valid records instead of failing.
    OutsideFile outside(clientNamed(QStringLiteral("Altrove")).bytes()
                        + clientNamed(QStringLiteral("Lontano")).bytes());
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    QVERIFY(outside.plantLink(path, toMissing));
    // A call counts as refused only if it throws ArchiveError at the Open step; returning
    // normally, or failing at any other step, counts as not refused.
    auto failsToOpen = [](const std::function<void()> &op) {
        try {
            op();
        } catch (const ArchiveError &e) {
            return e.step() == IoStep::Open;
        }
        return false;
    };
    const Record fresh = clientNamed(QStringLiteral("Nuovo"));
    QVERIFY(failsToOpen([&] { appendRecord(path, fresh); }));
    QVERIFY(failsToOpen([&] { updateRecord(path, fresh, 1); }));
    QVERIFY(failsToOpen([&] { countRecords(path, layouts::cliente()); }));
    QVERIFY(failsToOpen([&] { readRecord(path, layouts::cliente(), 1); }));
    QVERIFY(failsToOpen([&] {
        scanArchive(path, layouts::cliente(), [](const RecordView &, int) { return true; });
    }));
    QCOMPARE(outside.content(), outside.original());
    QVERIFY(!QFile::exists(outside.missingPath()));
    // The link itself is still in place: no operation replaced it with a fresh archive.
    QVERIFY(isLink(path));
    // Once the link is taken away, the same save creates the archive here.
    QVERIFY(QFile::remove(path));
    QCOMPARE(appendRecord(path, fresh), 1);
    QVERIFY(isPlainFile(path));
    QCOMPARE(outside.content(), outside.original());
}

void TestStore::onlyChosenFilesAreReadThroughALink()
{
    // A document the user picks in the file chooser may be a link anywhere
    // on the disk; the program's own files never are.
    TempProgramFolder home;
    OutsideFile outside;
    const QString link = home.file(QStringLiteral("offerta.pdf"));
    QVERIFY(outside.plantLink(link));
    FileSystem &fs = FileSystem::current();
    // Each mode the program opens its own files with must refuse the link.
    for (OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite, OpenMode::WriteTruncate,
                          OpenMode::CreateNew}) {
        OpenFailure failure = OpenFailure::None;
        QVERIFY(!fs.open(link, mode, &failure));
        // CreateNew fails because the name is taken and reports Exists; the other modes report
        // Other.
        QCOMPARE(failure, mode == OpenMode::CreateNew ? OpenFailure::Exists : OpenFailure::Other);
    }
    QCOMPARE(outside.content(), outside.original());
    // ReadChosen is the mode that follows the link, as a file picked by the user may be one.
    auto chosen = fs.open(link, OpenMode::ReadChosen);
    QVERIFY(chosen);
    QByteArray data(100, '\0');
    qint64 got = 0;
    // readAt reads from offset 0 into the 100-byte buffer and reports in got how many bytes it
    // read; those must be the outside file's content.
    QVERIFY(chosen->readAt(0, data.data(), data.size(), got));
    QCOMPARE(data.left(got), outside.original());
    QByteArray notFound;
    bool missing = false;
    // The missing flag tells an absent file from a refused one: true for the name that does not
    // exist, false for the link.
    QVERIFY(!readWholeFile(home.file(QStringLiteral("nessuno.ini")), notFound, &missing));
    QVERIFY(missing);
    QVERIFY(!readWholeFile(link, notFound, &missing));
    QVERIFY(!missing);
}

namespace {
// The umask of a user who keeps their own files to themselves, for as long
// as the object lives.
class Umask {
public:
    // Sets the mask and keeps the previous one for the destructor to restore; copying is deleted
    // so the restore happens exactly once.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_old;
};

struct stat statOf(const QString &path)
{
    // lstat rather than stat, so a link would report its own mode and group, not its target's.
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}
} // namespace

void TestStore::replacedFileKeepsModeAndGroup_data()
{
    QTest::addColumn<int>("before"); // the mode of the file there; -1: none
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("after");
    // Colleagues in the group read and write the shared file: a user whose
    // umask is 077 must not take that away by saving it.
    QTest::newRow("shared with the group") << 0664 << true << 0664;
    QTest::newRow("open to all") << 0666 << true << 0666;
    QTest::newRow("kept private") << 0600 << true << 0600;
    // A new file gets what any new file of the folder gets.
    QTest::newRow("new file") << -1 << true << 0600;
    // Read-only: the rename would replace it all the same; it is left.
    QTest::newRow("read-only") << 0444 << false << 0444;
}

void TestStore::replacedFileKeepsModeAndGroup()
{
    QFETCH(int, before);
    QFETCH(bool, replaced);
    QFETCH(int, after);
    TempProgramFolder home;
    const QString target = home.file(QStringLiteral("Clienti.xls"));
    // Another group than this user's, where the administrator may give one.
    const gid_t group = ::geteuid() == 0 ? gid_t(4242) : ::getegid();
    if (before >= 0) {
        home.write(QStringLiteral("Clienti.xls"), "prima");
        // The mode is set explicitly because the initial write follows whatever umask the test
        // runs under.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(before)), 0);
        QCOMPARE(::chown(QFile::encodeName(target).constData(), uid_t(-1), group), 0);
    }
    // The 077 mask is set only after the setup, so it affects the replacing write alone.
    Umask mask(077);
    QCOMPARE(writeWholeFile(target, "dopo"), replaced);
    QCOMPARE(home.read(QStringLiteral("Clienti.xls")), QByteArray(replaced ? "dopo" : "prima"));
    const struct stat st = statOf(target);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    QCOMPARE(int(st.st_mode & 07777), after);
    if (before >= 0)
        QCOMPARE(st.st_gid, group);
    // No temporary file may be left, hidden ones included, in any row, the read-only one as well.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Clienti.xls")});
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the moc include supplies the
// meta-object code the slots above need.
QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
