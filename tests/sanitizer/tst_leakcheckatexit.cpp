// Runs a program that waits for a QThread and exits straight away, with the thread made to end
// only after Qt Core was finalised: without the early leak check the sanitizer reports the
// thread's data as leaked, with it the program exits cleanly.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

class TestLeakCheckAtExit : public QObject
{
    Q_OBJECT

private slots:
    void threadEndingAtExit_data();
    void threadEndingAtExit();
};

void TestLeakCheckAtExit::threadEndingAtExit_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("leakReported");
    QTest::newRow("checked by the libraries' finalisers")
        << QStringLiteral(THREAD_THEN_EXIT_PLAIN) << true;
    QTest::newRow("checked before them") << QStringLiteral(THREAD_THEN_EXIT_CHECKED) << false;
}

void TestLeakCheckAtExit::threadEndingAtExit()
{
    QFETCH(QString, program);
    QFETCH(bool, leakReported);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_THREAD_END));
    // The preloaded library comes before the sanitizer's runtime in the list of libraries.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral(QTCORE_USER)});
    QVERIFY2(process.waitForFinished(60000), qPrintable(process.errorString()));
    const QByteArray errors = process.readAllStandardError();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    if (leakReported) {
        QVERIFY2(process.exitCode() != 0, errors.constData());
        QVERIFY2(errors.contains("Direct leak of") && errors.contains("QThread::QThread"),
                 errors.constData());
    } else {
        QVERIFY2(process.exitCode() == 0, errors.constData());
        QVERIFY2(!errors.contains("LeakSanitizer"), errors.constData());
    }
}

QTEST_GUILESS_MAIN(TestLeakCheckAtExit)
#include "tst_leakcheckatexit.moc"
