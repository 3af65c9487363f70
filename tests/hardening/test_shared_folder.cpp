// Colleagues logged in as other users share the program folder: every file
// the program replaces there (the password store, the settings, an export,
// an attached document) keeps the mode they need to go on using it, whatever
// the umask of the user who saved it.
#include "support/tempfolder.h"

#include "app/password.h"
#include "kit/attachments.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <sys/stat.h>

using namespace pratelia;
using namespace pratelia::testing;

namespace {

enum class Peer { PasswordStore, Settings, Export, Attachment };

// Uses lstat, so a link at the path reports its own mode; if lstat fails, st stays zeroed and the
// mode reads 0, which fails the 0664 checks. The 07777 mask keeps the permission bits plus setuid,
// setgid and sticky.
mode_t modeOf(const QString &path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry Peer values.
Q_DECLARE_METATYPE(Peer)

class TestSharedFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacedFilesKeepTheirMode_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<QString>("name");
        QTest::newRow("password change") << Peer::PasswordStore << "unins000.dll";
        QTest::newRow("settings") << Peer::Settings << "Pratelia.ini";
        QTest::newRow("export") << Peer::Export << "Clienti.xls";
        QTest::newRow("attachment copy") << Peer::Attachment << "Documenti_Allegati/contratto.pdf";
    }

    void replacedFilesKeepTheirMode()
    {
        QFETCH(Peer, peer);
        QFETCH(QString, name);
        TempProgramFolder home;
        QDir(home.path()).mkdir(QStringLiteral("Documenti_Allegati"));
        const QByteArray old = "[Accesso]\r\nValore=00\r\n";
        home.write(name, old);
        // An empty archive as the source of the export row.
        home.write(QStringLiteral("Clienti.arx"), {});
        home.write(QStringLiteral("scelto.pdf"), "%PDF nuovo");
        const QString path = home.file(name);
        // Group write and other read are exactly the bits a 077 umask would strip, so checking for
        // 0664 after the save shows they were kept.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::WriteGroup | QFile::ReadOther));
        QCOMPARE(modeOf(path), mode_t(0664));

        // Under this mask a newly created file would get 0600, so a saver that writes a new file
        // and renames it over the old one keeps 0664 only if it restores the old mode. The mask is
        // put back before any QVERIFY, because a failing check returns early and would leave 077
        // in force for the later rows.
        const mode_t oldMask = ::umask(077);
        bool ok = false;
        switch (peer) {
        case Peer::PasswordStore: ok = app::writeStoredPassword(app::ScramblePassword(u"NUOVA")); break;
        case Peer::Settings:
            ok = writeIniValue(path, QStringLiteral("Protocollo Documenti"), QStringLiteral("Ufficio"),
                               QStringLiteral("Segreteria"));
            break;
        case Peer::Export:
            ok = runCli({QStringLiteral("export"), home.file(QStringLiteral("Clienti.arx")),
                         QStringLiteral("--out"), path})
                     .exitCode
                 == 0;
            break;
        case Peer::Attachment: ok = kit::copyDocument(home.file(QStringLiteral("scelto.pdf")), path); break;
        }
        ::umask(oldMask);
        QVERIFY(ok);
        // Unchanged content would keep its mode trivially, so this shows the file really was
        // rewritten.
        QVERIFY(home.read(name) != old); // replaced indeed
        QCOMPARE(modeOf(path), mode_t(0664));
    }
};

QTEST_MAIN(TestSharedFolder)
#include "test_shared_folder.moc"
