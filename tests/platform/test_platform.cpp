// The settings files and the test doubles of the platform.
#include "support/faultyfs.h"
#include "support/tempfolder.h"

#include "platform/inifile.h"
#include "platform/testing.h"
#include "platform/texts.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::testing;

// Each slot builds its own temporary program folder, so no test sees files left by another.
class TestPlatformSeam : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iniKeepsTheRestOfTheFile();
    void iniValuesAreWindows1252();
    void iniMissingAndUnreadable();
    void iniFailedWriteKeepsOldFile();
    void iniValueStaysOnItsLine_data();
    void iniValueStaysOnItsLine();
    void iniUnderALinkIsNeverUsed_data();
    void iniUnderALinkIsNeverUsed();
    void iniChangesOnlyItsLine_data();
    void iniChangesOnlyItsLine();
    void iniLeavesWhatItCannotRead_data();
    void iniLeavesWhatItCannotRead();
    void pdfWithoutPrinterKeepsEveryPrint();
    void fakeDialogsRecordAndAnswer();
    void standardMessages();
};

// Only the "Valore" line may change: the comment, the other section, the blank line and the CRLF
// line ends must come back as they were.
void TestPlatformSeam::iniKeepsTheRestOfTheFile()
{
    TempProgramFolder home;
    home.write(QStringLiteral("Pratelia.ini"),
               "; impostazioni\r\n[Numerazione protocollo]\r\nInizio=15\r\nAltro=x\r\n\r\n[Accesso]\r\nValore=AB\r\n");
    QVERIFY(writeIniValue(home.file(QStringLiteral("Pratelia.ini")), QStringLiteral("Accesso"),
                          QStringLiteral("Valore"), QStringLiteral("CD")));
    const QByteArray after = home.read(QStringLiteral("Pratelia.ini"));
    QVERIFY2(after.contains("[Numerazione protocollo]\r\nInizio=15\r\nAltro=x\r\n"), after.constData());
    QVERIFY(after.contains("; impostazioni"));
    QVERIFY(after.contains("Valore=CD\r\n"));
    QVERIFY(!after.contains("AB"));
    bool ok = false;
    QCOMPARE(readIniValue(home.file(QStringLiteral("Pratelia.ini")), QStringLiteral("Numerazione protocollo"),
                          QStringLiteral("Inizio"), &ok), QStringLiteral("15"));
    QVERIFY(ok);
}

void TestPlatformSeam::iniValuesAreWindows1252()
{
    TempProgramFolder home;
    const QString path = home.file(QStringLiteral("x.ini"));
    QVERIFY(writeIniValue(path, QStringLiteral("Uffici e operatori"), QStringLiteral("Ufficio"),
                          QString::fromUtf8("Segreteria €")));
    // In Windows-1252 the euro sign is the single byte 0x80, so the written file holds that byte,
    // and reading it maps it back to "€".
    QVERIFY(home.read(QStringLiteral("x.ini")).contains("[Uffici e operatori]\r\nUfficio=Segreteria \x80\r\n"));
    QCOMPARE(readIniValue(path, QStringLiteral("Uffici e operatori"), QStringLiteral("Ufficio")),
             QString::fromUtf8("Segreteria €"));
}

void TestPlatformSeam::iniMissingAndUnreadable()
{
    TempProgramFolder home;
    // `ok` starts true so the test proves that a missing file sets it to false, not just that it
    // was left alone.
    bool ok = true;
    QCOMPARE(readIniValue(home.file(QStringLiteral("none.ini")), QStringLiteral("A"), QStringLiteral("B"), &ok), QString());
    QVERIFY(!ok);
    home.write(QStringLiteral("a.ini"), "[A]\r\nB=1\r\n");
    FaultyFileSystem fs;
    fs.failAt(IoStep::Read);
    QCOMPARE(readIniValue(home.file(QStringLiteral("a.ini")), QStringLiteral("A"), QStringLiteral("B"), &ok), QString());
    QVERIFY(!ok);
    // A file that cannot be read is never rewritten from nothing.
    fs.failAt(IoStep::Read);
    QVERIFY(!writeIniValue(home.file(QStringLiteral("a.ini")), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("2")));
    fs.reset();
    QCOMPARE(home.read(QStringLiteral("a.ini")), QByteArray("[A]\r\nB=1\r\n"));
}

void TestPlatformSeam::iniFailedWriteKeepsOldFile()
{
    TempProgramFolder home;
    home.write(QStringLiteral("a.ini"), "[A]\r\nB=1\r\n");
    // Each save step fails in turn with a fresh fault. `triggered` shows the fault was actually
    // reached, so a pass cannot come from the step never being run.
    for (IoStep step : {IoStep::Write, IoStep::Flush, IoStep::Close, IoStep::Rename}) {
        FaultyFileSystem fs;
        fs.failAt(step);
        QVERIFY(!writeIniValue(home.file(QStringLiteral("a.ini")), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("2")));
        QVERIFY(fs.triggered());
        QCOMPARE(home.read(QStringLiteral("a.ini")), QByteArray("[A]\r\nB=1\r\n"));
        // No temporary file is left behind.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.ini")});
    }
}

namespace {
const QByteArray kSettings = "[Protocollo Documenti]\r\nUfficio=Segreteria\r\nOperatore=Bianchi\r\n\r\n"
                             "[Numerazione Protocollo]\r\nInizio=100\r\n"
                             "Indicazione Anno Solare=S\xEC\r\n";

// The four settings of the program as they read from `path`, each as
// "section/key=value" ("section/key" alone when absent).
QStringList settingsIn(const QString &path)
{
    QStringList out;
    IniFile ini;
    ini.load(path);
    // The four settings in a fixed order let a whole file be compared as one list. Index 0 is
    // Ufficio, 1 Operatore, 2 Inizio and 3 the year setting.
    for (auto [section, key] : {std::pair{"Protocollo Documenti", "Ufficio"},
                                std::pair{"Protocollo Documenti", "Operatore"},
                                std::pair{"Numerazione Protocollo", "Inizio"},
                                std::pair{"Numerazione Protocollo", "Indicazione Anno Solare"}}) {
        const QString s = QString::fromLatin1(section), k = QString::fromLatin1(key);
        // "=value" is appended only when the key is present, so an absent key and an empty value
        // read differently: "A/B" against "A/B=".
        out << s + u'/' + k + (ini.has(s, k) ? u'=' + ini.value(s, k) : QString());
    }
    return out;
}
} // namespace

// readBack shows each control character of a value read back as a blank. CR LF becomes two blanks,
// so "Studio\r\nInizio=999" reads "Studio  Inizio=999", while a lone LF or CR becomes one.
void TestPlatformSeam::iniValueStaysOnItsLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack");
    // A value that begins like a multi-line block must not take the lines
    // after it along.
    QTest::newRow("begins with <<<") << "<<<Studio Rossi" << "<<<Studio Rossi";
    QTest::newRow("only <<<") << "<<<" << "<<<";
    QTest::newRow("<<< and a tag of the following text") << "<<<Inizio" << "<<<Inizio";
    // A line break must not start a key or a section of its own.
    QTest::newRow("CR LF and a key")
        << "Studio\r\nInizio=999" << "Studio  Inizio=999";
    QTest::newRow("LF and a section")
        << "Studio\n[Numerazione Protocollo]\nInizio=1" << "Studio [Numerazione Protocollo] Inizio=1";
    QTest::newRow("CR alone") << "Studio\rRossi" << "Studio Rossi";
    // The length 7 keeps the NUL inside the string. The literal is split after "\x7F" so that "D"
    // is not read as a further hex digit of the escape.
    QTest::newRow("tab, NUL and DEL") << QString::fromLatin1("A\tB\0C\x7F" "D", 7) << "A B C D";
}

void TestPlatformSeam::iniValueStaysOnItsLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    TempProgramFolder home;
    home.write(QStringLiteral("Pratelia.ini"), kSettings);
    const QString path = home.file(QStringLiteral("Pratelia.ini"));
    // The untouched file is read first as the baseline. The size and Inizio checks guard against a
    // baseline that is already wrong.
    QStringList expected = settingsIn(path);
    QCOMPARE(expected.size(), 4);
    QCOMPARE(expected[2], QStringLiteral("Numerazione Protocollo/Inizio=100"));

    QVERIFY(writeIniValue(path, QStringLiteral("Protocollo Documenti"), QStringLiteral("Ufficio"), typed));
    expected[0] = QStringLiteral("Protocollo Documenti/Ufficio=") + readBack;
    QCOMPARE(settingsIn(path), expected);
    // Each value on a line of its own in the file.
    const QByteArray bytes = home.read(QStringLiteral("Pratelia.ini"));
    // The rows are plain ASCII, so toLatin1 gives the same bytes the Windows-1252 writer puts in
    // the file.
    QVERIFY2(bytes.contains("\r\nUfficio=" + readBack.toLatin1() + "\r\nOperatore=Bianchi\r\n"),
             bytes.constData());
    // Another write after reading it all back keeps every value.
    QVERIFY(writeIniValue(path, QStringLiteral("Protocollo Documenti"), QStringLiteral("Operatore"),
                          QStringLiteral("Verdi")));
    expected[1] = QStringLiteral("Protocollo Documenti/Operatore=Verdi");
    QCOMPARE(settingsIn(path), expected);
}

void TestPlatformSeam::iniUnderALinkIsNeverUsed_data()
{
    // "planted" is the name in the program folder that is made a link to a file outside it.
    // "written" says whether a plain settings file exists and writes must succeed.
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("written");
    // The settings file itself: never read, written through or replaced.
    QTest::newRow("settings file") << "Pratelia.ini" << false;
    // The name its temporary file once had: of no concern now.
    QTest::newRow("old temporary name") << "Pratelia.ini.new" << true;
}

void TestPlatformSeam::iniUnderALinkIsNeverUsed()
{
    QFETCH(QString, planted);
    QFETCH(bool, written);
    TempProgramFolder home;
    // The outside file holds valid settings with Inizio=100, so a read that followed the link
    // would succeed. `ok` staying false therefore shows the link was not followed.
    OutsideFile outside(kSettings);
    const QString path = home.file(QStringLiteral("Pratelia.ini"));
    if (written)
        home.write(QStringLiteral("Pratelia.ini"), kSettings);
    QVERIFY(outside.plantLink(home.file(planted)));

    bool ok = false;
    const QString inizio = readIniValue(path, QStringLiteral("Numerazione Protocollo"),
                                        QStringLiteral("Inizio"), &ok);
    QCOMPARE(ok, written);
    QCOMPARE(inizio, written ? QStringLiteral("100") : QString());
    IniFile ini;
    QCOMPARE(ini.load(path), written ? IniFile::LoadResult::Ok : IniFile::LoadResult::Failed);
    // A second write runs too, so it meets whatever the first one left behind, such as the link or
    // a rewritten file.
    for (const char *office : {"Studio", "Studio Rossi"}) { // a second time too
        QCOMPARE(writeIniValue(path, QStringLiteral("Protocollo Documenti"), QStringLiteral("Ufficio"),
                               QString::fromLatin1(office)),
                 written);
        QCOMPARE(outside.content(), outside.original());
        // The link must still be a link afterwards: the save may neither follow it nor rename a
        // new file over it.
        QVERIFY(isLink(home.file(planted)));
        if (written) {
            QVERIFY(isPlainFile(path));
            QCOMPARE(readIniValue(path, QStringLiteral("Protocollo Documenti"), QStringLiteral("Ufficio")),
                     QString::fromLatin1(office));
            QCOMPARE(readIniValue(path, QStringLiteral("Numerazione Protocollo"), QStringLiteral("Inizio")),
                     QStringLiteral("100"));
        }
    }
    // Once whoever manages the folder takes the link away, a settings file
    // is made again.
    if (!written) {
        // Removes the link itself. The outside file is checked unchanged just below, and the next
        // write then creates a plain file.
        QVERIFY(QFile::remove(path));
        QVERIFY(writeIniValue(path, QStringLiteral("Protocollo Documenti"), QStringLiteral("Ufficio"),
                              QStringLiteral("Studio")));
        QVERIFY(isPlainFile(path));
        QCOMPARE(outside.content(), outside.original());
    }
}

namespace {
// The bytes of a literal, a NUL inside included.
template <size_t N>
QByteArray withNul(const char (&text)[N])
{
    // N - 1 drops only the literal's final terminator. Building from a bare char pointer would
    // stop at the first NUL inside.
    return QByteArray(text, qsizetype(N - 1));
}
} // namespace

void TestPlatformSeam::iniChangesOnlyItsLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    // Every write below puts "Inizio" or "Ufficio" to "7": whatever else
    // the file holds comes back byte for byte.
    const QString numbering = QStringLiteral("Numerazione Protocollo");
    const QString inizio = QStringLiteral("Inizio");
    QTest::newRow("comment after the last key")
        << QByteArray("[Numerazione Protocollo]\r\nInizio=5\r\n; scritto a mano\r\n") << numbering
        << inizio << QByteArray("[Numerazione Protocollo]\r\nInizio=7\r\n; scritto a mano\r\n");
    QTest::newRow("lines without =")
        << QByteArray("intestazione libera\r\n[Numerazione Protocollo]\r\nriga senza uguale\r\nInizio=5\r\n")
        << numbering << inizio
        << QByteArray("intestazione libera\r\n[Numerazione Protocollo]\r\nriga senza uguale\r\nInizio=7\r\n");
    QTest::newRow("unknown section after a NUL")
        << withNul("[Numerazione Protocollo]\r\nInizio=5\r\n\r\n[Altro]\r\nA=\0x\r\nB=2\r\n")
        << numbering << inizio
        << withNul("[Numerazione Protocollo]\r\nInizio=7\r\n\r\n[Altro]\r\nA=\0x\r\nB=2\r\n");
    // Section and key names match with blanks trimmed and case ignored ("UFFICIO" for "Ufficio").
    // LF line ends and the non-ASCII bytes of other lines are kept.
    QTest::newRow("Windows-1252 values, blanks in names, line ends as found")
        << QByteArray("[ Protocollo Documenti ]\nOperatore=Niccol\xF2 \x80\n UFFICIO = Segreteria\n")
        << QStringLiteral("Protocollo Documenti") << QStringLiteral("Ufficio")
        << QByteArray("[ Protocollo Documenti ]\nOperatore=Niccol\xF2 \x80\n UFFICIO = 7\n");
    QTest::newRow("key given twice: the first changes")
        << QByteArray("[Numerazione Protocollo]\r\nInizio=5\r\nInizio=50\r\n") << numbering << inizio
        << QByteArray("[Numerazione Protocollo]\r\nInizio=7\r\nInizio=50\r\n");
    // A missing key goes right after the last key of its section, ahead of a trailing comment and
    // blank line, so it stays inside the section.
    QTest::newRow("new key after the last key, before the comment")
        << QByteArray("[Numerazione Protocollo]\r\nIndicazione Anno Solare=No\r\n; fine\r\n\r\n[Altro]\r\n")
        << numbering << inizio
        << QByteArray("[Numerazione Protocollo]\r\nIndicazione Anno Solare=No\r\nInizio=7\r\n; fine\r\n\r\n[Altro]\r\n");
    // A missing section is appended at the end. The CRLF the last line lacked is added first, then
    // a blank line, so "A=1" does not run into the header.
    QTest::newRow("new section after a last line without its end")
        << QByteArray("[Altro]\r\nA=1") << numbering << inizio
        << QByteArray("[Altro]\r\nA=1\r\n\r\n[Numerazione Protocollo]\r\nInizio=7\r\n");
}

void TestPlatformSeam::iniChangesOnlyItsLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    TempProgramFolder home;
    home.write(QStringLiteral("Pratelia.ini"), before);
    const QString path = home.file(QStringLiteral("Pratelia.ini"));
    QVERIFY(writeIniValue(path, section, key, QStringLiteral("7")));
    QCOMPARE(home.read(QStringLiteral("Pratelia.ini")), after);
    QCOMPARE(readIniValue(path, section, key), QStringLiteral("7"));
}

void TestPlatformSeam::iniLeavesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("readBack"); // Inizio as it reads
    QTest::addColumn<bool>("readOnly");
    // "damaged" marks a file the reader cannot parse with certainty. For such a file setValue must
    // refuse and nothing may be saved.
    QTest::addColumn<bool>("damaged");
    // A Windows copy of the program reads the first of two (and so does
    // this one): Inizio is 5, not 50.
    QTest::newRow("the first of two counts")
        << QByteArray("[Numerazione Protocollo]\r\nInizio=5\r\nInizio=50\r\n") << "5" << false << false;
    QTest::newRow("read-only file")
        << QByteArray("[Numerazione Protocollo]\r\nInizio=5\r\n") << "5" << true << false;
    // A NUL in the section itself: which key a line holds cannot be told.
    QTest::newRow("NUL in the section written")
        << withNul("[Numerazione Protocollo]\r\nIni\0zio=9\r\nInizio=5\r\n") << QString() << false
        << true;
    QTest::newRow("NUL in its header")
        << withNul("[Numerazione Protocollo]\0\r\nInizio=5\r\n") << QString() << false << true;
    // FF FE is the UTF-16 little-endian byte order mark, and the NULs between the letters make
    // this file unreadable as Windows-1252.
    QTest::newRow("saved as UTF-16")
        << withNul("\xFF\xFE[\0N\0]\0\r\0\n\0") << QString() << false << true;
}

void TestPlatformSeam::iniLeavesWhatItCannotRead()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, readBack);
    QFETCH(bool, readOnly);
    QFETCH(bool, damaged);
    TempProgramFolder home;
    home.write(QStringLiteral("Pratelia.ini"), before);
    const QString path = home.file(QStringLiteral("Pratelia.ini"));
    // Read as it stands first. readBack is empty where the file is damaged, and "5" where it holds
    // the same key twice, because the first one counts.
    const QString section = QStringLiteral("Numerazione Protocollo"), key = QStringLiteral("Inizio");
    QCOMPARE(readIniValue(path, section, key), readBack);
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    IniFile ini;
    ini.load(path);
    // setValue fails only on a damaged file. save fails on a damaged or read-only one, so a
    // read-only file still takes the value in memory.
    const bool set = ini.setValue(section, key, QStringLiteral("7"));
    const bool saved = ini.save(path);
    QCOMPARE(saved, !readOnly && !damaged);
    QCOMPARE(set, !damaged);
    QCOMPARE(ini.damaged(), damaged);
    // Nothing the reader cannot read is ever written over.
    if (!saved)
        QCOMPARE(home.read(QStringLiteral("Pratelia.ini")), before);
}

void TestPlatformSeam::pdfWithoutPrinterKeepsEveryPrint()
{
    // With no printer, each print becomes a PDF of its own in the program
    // folder, named after the job and the date and time of printing (the
    // platform's clock), so that the next print does not replace it. The
    // user is told every time where it is (the desktop's open action says
    // yes also where nothing will show it), then it is opened. A link put
    // there under the name is never written through, and a print that
    // fails leaves no file.
    TempProgramFolder home;
    TestPlatform platform;
    // The fake clock fixes the time, which gives the name "2024-03-05 14.07.09". The link planted
    // under that exact name forces the first print to " (2)".
    platform.clock.current = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    OutsideFile outside;
    const QString base = QStringLiteral("Scheda cliente 2024-03-05 14.07.09");
    QVERIFY(outside.plantLink(home.file(base + QStringLiteral(".pdf"))));
    // The callback's result says whether painting worked. Here it is the result of QPainter::end,
    // and a false result makes the whole print fail.
    auto print = [](const QString &text) {
        return platform::pdfPrinting().print(
            QStringLiteral("Scheda cliente"), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
            [&](QPagedPaintDevice &device) {
                QPainter p(&device);
                p.drawText(QPointF(100, 100), text);
                return p.end();
            });
    };
    QVERIFY(print(QStringLiteral("Rossi Mario")));
    const QString first = QFileInfo(home.file(base + QStringLiteral(" (2).pdf"))).absoluteFilePath();
    QVERIFY(isPlainFile(first));
    // "%PDF" is the header every PDF file starts with, so this shows a real PDF was written and
    // not an empty file.
    QVERIFY(home.read(QFileInfo(first).fileName()).startsWith("%PDF"));
    QCOMPARE(outside.content(), outside.original());
    QCOMPARE(platform.dialogs.shown.size(), 1);
    QCOMPARE(platform.dialogs.shown[0].kind, MessageKind::Information);
    // The message ends with "\n\r", in this order, before the path in the platform's native
    // separators.
    QCOMPARE(platform.dialogs.shown[0].text,
             QStringLiteral("Nessuna stampante disponibile: il documento è stato salvato nel file\n\r")
                 + QDir::toNativeSeparators(first));
    QCOMPARE(platform.shell.opened, QList<QUrl>{QUrl::fromLocalFile(first)});

    // A callback that returns false makes print return false. No message follows, since the count
    // stays at 1, and no file remains, as the final listing shows.
    const bool failed = !platform::pdfPrinting().print(QStringLiteral("Scheda cliente"), QPageLayout::Portrait,
                                                       QMarginsF(), [](QPagedPaintDevice &) { return false; });
    QVERIFY(failed);
    QCOMPARE(platform.dialogs.shown.size(), 1);
    // Printed in the same second, the next name taken is " (3)". After the clock moves on one
    // second, the plain name for 14.07.10 is free again.
    QVERIFY(print(QStringLiteral("Verdi Anna")));
    platform.clock.current = platform.clock.current.addSecs(1);
    QVERIFY(print(QStringLiteral("Bianchi Luca")));
    // The listing holds the link under its own name plus three prints and nothing else.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{base + QStringLiteral(" (2).pdf"), base + QStringLiteral(" (3).pdf"), base + QStringLiteral(".pdf"),
                          QStringLiteral("Scheda cliente 2024-03-05 14.07.10.pdf")}));
    QCOMPARE(platform.shell.opened.size(), 3);
    QCOMPARE(platform.dialogs.shown.size(), 3);
    QCOMPARE(outside.content(), outside.original());
}

void TestPlatformSeam::fakeDialogsRecordAndAnswer()
{
    TestPlatform p;
    // Only the next question is answered "no". The second question gets the fake's default "yes",
    // and the warning also returns true.
    p.dialogs.answerNext(false);
    QVERIFY(!platform::dialogs().question(QStringLiteral("Sovrascrivere?")));
    QVERIFY(platform::dialogs().question(QStringLiteral("Ancora?")));
    QVERIFY(platform::dialogs().warning(QStringLiteral("Attenzione")));
    // Every message is recorded in order, whatever its kind or answer: two questions, then the
    // warning at index 2.
    QCOMPARE(p.dialogs.shown.size(), 3);
    QCOMPARE(p.dialogs.shown[2].kind, MessageKind::Warning);
    p.clock.setToday(QDate(2024, 5, 10));
    QCOMPARE(platform::clock().today(), QDate(2024, 5, 10));
}

void TestPlatformSeam::standardMessages()
{
    const QString access = FileAccessErrorText();
    // Lines in these texts are separated by "\n\r", in this order, as in the no-printer message.
    QVERIFY(access.startsWith(QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi")));
    QVERIFY(access.endsWith(QStringLiteral("nella cartella di installazione del programma.")));
    QCOMPARE(ExportErrorText(),
             QString::fromUtf8("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                               "Accertarsi che il file di Excel non sia già aperto."));
}

QTEST_MAIN(TestPlatformSeam)
#include "test_platform.moc"
