// The real alert sound: it plays through Qt Multimedia, and a missing or
// unplayable file, a machine that cannot decode it or one with no audio
// output at all only loses the sound (no message, no crash, and stopping it
// afterwards is harmless).
#include "platform/platform.h"
#include "platform/testing.h"

#include "deadlines/deadlinefixture.h"
#include "deadlines/scadenzario.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace pratelia;

class TestSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingOrUnplayableFile_data();
    void missingOrUnplayableFile();
    void deadlineWindowPlaysOnAnyMachine_data();
    void deadlineWindowPlaysOnAnyMachine();
};

void TestSound::missingOrUnplayableFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a sound") << QByteArray("ID3 questo non è un suono");
}

void TestSound::missingOrUnplayableFile()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Avviso.mp3"));
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    platform::sound().play(file);
    auto *player = qApp->findChild<QMediaPlayer *>();
    const bool decodes = !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
    // Where the media framework decodes nothing (its plug-ins missing) or
    // there is no audio output, no player is made at all, since making one
    // there crashes: the sound is simply lost.
    QCOMPARE(player != nullptr, decodes && !QMediaDevices::audioOutputs().isEmpty());
    platform::sound().stop();
    if (!player)
        return;
    QCOMPARE(player->source(), QUrl::fromLocalFile(file));
    QCOMPARE(player->loops(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(player->playbackState() == QMediaPlayer::StoppedState
                                 || player->error() != QMediaPlayer::NoError,
                             5000);
    platform::sound().stop();
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
}

// A real, playable alert sound and an imminent deadline: the deadline
// window plays it and the program goes on, also on a machine with no audio
// output (no sound server), where the media back end used to crash in its
// audio thread a moment later. A crash must fail this test, not end the
// whole run: the window is shown in a child process of this same program,
// which must come back normally after its event loop has run a while. Both
// media back ends are tried: the program chooses FFmpeg at start, and the
// other is the toolkit's own default.
void TestSound::deadlineWindowPlaysOnAnyMachine_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("ffmpeg") << QStringLiteral("ffmpeg");
    QTest::newRow("gstreamer") << QStringLiteral("gstreamer");
}

void TestSound::deadlineWindowPlaysOnAnyMachine()
{
    QFETCH(QString, backend);
    const QString sound = QStringLiteral(PRATELIA_ALERT_SOUND);
    if (!QFile::exists(sound))
        QSKIP("the build made no Avviso.mp3 (lame missing)");
    if (qEnvironmentVariableIsSet("PRATELIA_SOUND_CHILD")) {
        testing::TempProgramFolder home;
        testing::FakeClock clock;
        clock.setToday(QDate(2025, 3, 10));
        testing::FakeDialogs dialogs;
        platform::install(&clock);
        platform::install(&dialogs);
        home.write(QStringLiteral("2025.sca"),
                   fixture::archive({fixture::deadline(QStringLiteral("10/03/2025 00:00"), QStringLiteral("0"))}));
        QVERIFY(QFile::copy(sound, home.file(QStringLiteral("Avviso.mp3"))));
        {
            deadlines::TfrmScadenzario window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(window.findChild<QWidget *>(QStringLiteral("btnOK"))->isEnabled());
            QTest::qWait(4000);
            window.close();
            QTest::qWait(200);
        }
        platform::install(static_cast<Clock *>(nullptr));
        platform::install(static_cast<Dialogs *>(nullptr));
        QVERIFY(dialogs.shown.isEmpty());
        return;
    }
    qInfo() << "audio outputs on this machine:" << QMediaDevices::audioOutputs().size();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PRATELIA_SOUND_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_MEDIA_BACKEND"), backend);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("deadlineWindowPlaysOnAnyMachine:") + backend});
    QVERIFY(child.waitForStarted());
    const bool finished = child.waitForFinished(90000);
    const QByteArray output = child.readAll();
    if (!finished)
        child.kill();
    QVERIFY2(finished, output.constData());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
    QVERIFY2(child.exitCode() == 0, output.constData());
}

QTEST_MAIN(TestSound)
#include "test_sound.moc"
