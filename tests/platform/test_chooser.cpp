// The real file chooser: where it opens (the user's home folder, or where
// the last file was found; never the process's working folder).
#include "platform/platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace pratelia;

class TestChooser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startFolder_data();
    void startFolder();
    void opensAtHomeThenWhereTheLastFileWas();
};

// Each row gives folder names inside a temporary folder, with an empty name meaning none was
// given. "ultima" and "chiesta" are created there, but "rimossa" never is, so it stands for a
// folder that no longer exists. "expected" says which of the three paths the chooser must open at.
void TestChooser::startFolder_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected"); // "home", "asked", "last"
    QTest::newRow("first chooser of the run") << "" << "" << "home";
    QTest::newRow("the folder used last") << "" << "ultima" << "last";
    QTest::newRow("a folder asked for") << "chiesta" << "ultima" << "asked";
    QTest::newRow("the last folder was removed") << "" << "rimossa" << "home";
    QTest::newRow("the asked folder was removed") << "rimossa" << "ultima" << "last";
}

// An asked folder that exists comes first. The last folder comes next, and home is the fallback
// when neither exists.
void TestChooser::startFolder()
{
    QFETCH(QString, asked);
    QFETCH(QString, last);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ultima")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("chiesta")));
    // Turns a name into a path in the temporary folder but keeps an empty name empty, so "none
    // given" reaches chooserStartFolder as an empty string and not as the temporary folder itself.
    auto inDir = [&](const QString &name) { return name.isEmpty() ? name : dir.filePath(name); };
    const QString folder = platform::chooserStartFolder(inDir(asked), inDir(last));
    if (expected == u"home")
        QCOMPARE(folder, QDir::homePath());
    else
        QCOMPARE(folder, inDir(expected == u"asked" ? asked : last));
}

// HOME and the working folder point at two different fresh folders so the chooser's start can be
// told apart from both. On Unix, QDir::homePath follows HOME.
void TestChooser::opensAtHomeThenWhereTheLastFileWas()
{
    // The program is started from any folder (a menu starts it in "/", a
    // terminal wherever it is): that folder is not where the user keeps
    // documents.
    QTemporaryDir home;
    QTemporaryDir working;
    const QByteArray oldHome = qgetenv("HOME");
    const QString oldWorking = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    QVERIFY(QDir::setCurrent(working.path()));
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documenti")));
    const QString document = home.filePath(QStringLiteral("Documenti/offerta.pdf"));
    {
        QFile f(document);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    QStringList openedIn;
    // Before each chooser opens, a zero-delay timer is queued that fires inside the dialog's own
    // event loop. It notes where the chooser opened, then picks the file or cancels. `choose` is
    // captured by value because the timer fires after `next` has returned.
    auto next = [&](const QString &choose) {
        QTimer::singleShot(0, [&openedIn, choose] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            // Canonical paths make a temporary folder reached through a link compare equal to the
            // expected canonical paths.
            openedIn << QDir(chooser->directory()).canonicalPath();
            if (choose.isEmpty()) {
                chooser->reject();
            } else {
                chooser->selectFile(choose);
                // QFileDialog::accept is reached through QDialog, where it is public; the call
                // still runs the chooser's own accept.
                static_cast<QDialog *>(chooser)->accept(); // as the Apri button does
            }
        });
    };
    const QString title = QStringLiteral("Selezionare il file da allegare:");
    const QString filter = QStringLiteral("Tutti i file (*.*)");
    // The first chooser must open at home, not the working folder; choosing the document there
    // makes "Documenti" the last folder for the second chooser.
    next(document);
    QCOMPARE(platform::dialogs().chooseFile(nullptr, title, QString(), filter),
             document);
    next(QString());
    QCOMPARE(platform::dialogs().chooseFile(nullptr, title, QString(), filter), QString());

    // Restored before the final comparison, since a failing QCOMPARE leaves the test at once.
    QDir::setCurrent(oldWorking);
    qputenv("HOME", oldHome);
    QCOMPARE(openedIn, (QStringList{QDir(home.path()).canonicalPath(),
                                    QDir(home.filePath(QStringLiteral("Documenti"))).canonicalPath()}));
}

QTEST_MAIN(TestChooser)
#include "test_chooser.moc"
