// Tests the translation the program ships: every message of the .ts in the source tree is
// finished and keeps what the program fills in or acts on (placeholders, numerus forms,
// accelerators, white space, "..."), and the .qm the build makes from it loads and holds those
// very translations.
#include "TsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>
#include <QtTest>

using translations::faultsOf;
using translations::TsFile;
using translations::TsMessage;

// Lets TsMessage pass through QTest data columns by value.
Q_DECLARE_METATYPE(TsMessage)

namespace {

// Builds a test message in a fixed context. numerus is set whenever the source holds %n, so such a
// message needs as many forms as faultsOf is told.
TsMessage message(const QString &source, const QStringList &translations,
                  const QString &type = QString())
{
    TsMessage result;
    result.context = QStringLiteral("Context");
    result.source = source;
    result.numerus = source.contains(QLatin1String("%n"));
    result.type = type;
    result.translations = translations;
    return result;
}

} // namespace

// initTestCase reads the shipped .ts once into m_file and derives the numerus form count and the
// error marker from it. The data function makes one row per message, and the compiled-file test
// checks the same messages against the .qm.
class TestTranslationFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void faultsAreFound_data();
    void faultsAreFound();

    void everyMessageIsSound_data();
    void everyMessageIsSound();

    void compiledFileHoldsTheTranslations();

private:
    TsFile m_file;
    int m_numerusForms = 0;
    QString m_errorMarker;
};

void TestTranslationFile::initTestCase()
{
    QFile file(QStringLiteral(LOGBRIDGE_TS_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QString error;
    QVERIFY2(translations::readTsFile(&file, &m_file, &error), qPrintable(error));
    QVERIFY(!m_file.messages.isEmpty());
    // numerusFormsOf gives 0 for an unknown language. Stopping here keeps every plural message
    // from failing with a misleading count.
    m_numerusForms = translations::numerusFormsOf(m_file.language);
    QVERIFY2(
        m_numerusForms > 0,
        qPrintable(
            QStringLiteral("add the numerus forms of %1 to numerusFormsOf").arg(m_file.language)));
    // If that context holds "Error:" more than once, the last translation wins. An untranslated
    // one yields an empty marker, which the check below rejects.
    for (const TsMessage &message : qAsConst(m_file.messages)) {
        if (message.context == QLatin1String("ProgressDlg") &&
            message.source == QLatin1String("Error:"))
            m_errorMarker = message.translations.value(0);
    }
    QVERIFY2(!m_errorMarker.isEmpty(), "the progress dialog's \"Error:\" is not translated");
}

void TestTranslationFile::faultsAreFound_data()
{
    QTest::addColumn<TsMessage>("message");
    QTest::addColumn<QString>("fault");

    const QString none;
    // Each row pairs a message with text that the single expected fault must contain, or with an
    // empty string for no fault. faultsAreFound runs the rows with two forms and "Fehler:" as the
    // marker.
    QTest::newRow("sound") << message(QStringLiteral("Open %1"), {QStringLiteral("%1 öffnen")})
                           << none;
    // Placeholders are sorted before they are compared, so "%2: %1" matches "%1 of %2".
    QTest::newRow("placeholders reordered")
        << message(QStringLiteral("%1 of %2"), {QStringLiteral("%2: %1")}) << none;
    QTest::newRow("unfinished") << message(QStringLiteral("Open"), {QStringLiteral("Öffnen")},
                                           QStringLiteral("unfinished"))
                                << QStringLiteral("the translation is unfinished");
    QTest::newRow("vanished") << message(QStringLiteral("Open"), {QStringLiteral("Öffnen")},
                                         QStringLiteral("vanished"))
                              << QStringLiteral("the translation is vanished");
    QTest::newRow("empty") << message(QStringLiteral("Open"), {QString()})
                           << QStringLiteral("an empty translation");
    QTest::newRow("placeholder lost")
        << message(QStringLiteral("%1 of %2"), {QStringLiteral("%1 von")})
        << QStringLiteral("has the placeholders (%1), the source (%1 %2)");
    QTest::newRow("placeholder doubled")
        << message(QStringLiteral("Open %1"), {QStringLiteral("%1 %1 öffnen")})
        << QStringLiteral("has the placeholders (%1 %1), the source (%1)");
    QTest::newRow("placeholder renumbered")
        << message(QStringLiteral("Open %1"), {QStringLiteral("%2 öffnen")})
        << QStringLiteral("has the placeholders (%2), the source (%1)");
    // The checks run on every form: the first form keeps %n and the second lost it, so the fault
    // names the second form.
    QTest::newRow("%n lost in the plural")
        << message(QStringLiteral("%n files"),
                   {QStringLiteral("%n Datei"), QStringLiteral("viele Dateien")})
        << QStringLiteral("\"viele Dateien\" has the placeholders (), the source (%n)");
    // One form stands against two. The placeholders still agree, so the count is the only fault.
    QTest::newRow("numerus form missing")
        << message(QStringLiteral("%n files"), {QStringLiteral("%n Dateien")})
        << QStringLiteral("1 numerus forms instead of 2");
    QTest::newRow("accelerator lost") << message(QStringLiteral("&File"), {QStringLiteral("Datei")})
                                      << QStringLiteral("has 0 accelerators, the source 1");
    QTest::newRow("accelerator added")
        << message(QStringLiteral("File"), {QStringLiteral("&Datei")})
        << QStringLiteral("has 1 accelerators, the source 0");
    // "&&" is literal and "& " before a space marks nothing, so both texts count 0 accelerators.
    QTest::newRow("literal ampersands")
        << message(QStringLiteral("Tom && Jerry & co"), {QStringLiteral("Tom && Jerry & Co")})
        << none;
    QTest::newRow("trailing newline lost")
        << message(QStringLiteral("Save?\n"), {QStringLiteral("Speichern?")})
        << QStringLiteral("does not keep the white space around the source");
    QTest::newRow("leading spaces lost")
        << message(QStringLiteral("   None"), {QStringLiteral("Keine")})
        << QStringLiteral("does not keep the white space around the source");
    QTest::newRow("failure marked")
        << message(QStringLiteral("Error: %1"), {QStringLiteral("Fehler: %1")}) << none;
    QTest::newRow("failure marker lost")
        << message(QStringLiteral("Error: %1"), {QStringLiteral("Problem: %1")})
        << QStringLiteral("reports a failure without \"Fehler:\"");
    // A translation may not add the marker to a message whose source lacks "Error:".
    QTest::newRow("failure marker in progress")
        << message(QStringLiteral("Checking %1"), {QStringLiteral("Fehler: %1 wird geprüft")})
        << QStringLiteral("holds \"Fehler:\" in a message that is no failure");
    QTest::newRow("ellipsis lost")
        << message(QStringLiteral("Options..."), {QStringLiteral("Optionen")})
        << QStringLiteral("does not end with \"...\"");
}

void TestTranslationFile::faultsAreFound()
{
    QFETCH(TsMessage, message);
    QFETCH(QString, fault);
    // Fixed arguments keep these rows independent of the shipped file's language.
    const QStringList faults = faultsOf(message, 2, QStringLiteral("Fehler:"));
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    } else {
        // Each faulty row is built to trip exactly one check, so an extra fault means a check
        // fires where it should not.
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.first().contains(fault), qPrintable(faults.first()));
    }
}

void TestTranslationFile::everyMessageIsSound_data()
{
    QTest::addColumn<TsMessage>("message");
    for (const TsMessage &message : qAsConst(m_file.messages)) {
        // Row names take at most 60 characters of the source, after the context.
        const QString name = message.context + QLatin1String(": ") + message.source.left(60);
        QTest::newRow(qPrintable(name)) << message;
    }
}

void TestTranslationFile::everyMessageIsSound()
{
    QFETCH(TsMessage, message);
    const QStringList faults = faultsOf(message, m_numerusForms, m_errorMarker);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestTranslationFile::compiledFileHoldsTheTranslations()
{
    // The build writes the .qm beside the program, named after the .ts.
    const QString name = QFileInfo(QStringLiteral(LOGBRIDGE_TS_FILE)).completeBaseName();
    QTranslator translator;
    // load fails when no matching .qm can be read from the binary folder; the base name goes into
    // the message.
    QVERIFY2(translator.load(name, qEnvironmentVariable("LOGBRIDGE_BIN_DIR")), qPrintable(name));

    QStringList wrong;
    for (const TsMessage &message : qAsConst(m_file.messages)) {
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = message.source.toUtf8();
        const QByteArray comment = message.comment.toUtf8();
        // An empty comment is passed as null rather than as an empty disambiguation string.
        const char *disambiguation = comment.isEmpty() ? nullptr : comment.constData();
        // In German a count of 1 picks the singular, 2 the plural.
        for (int form = 0; form < message.translations.size(); ++form) {
            // A count of -1 asks for no numerus form; for a plural, form k is fetched with count k
            // + 1.
            const int count = message.numerus ? form + 1 : -1;
            const QString loaded = translator.translate(context.constData(), source.constData(),
                                                        disambiguation, count);
            // Each mismatching form adds its message again, so a plural with both forms wrong is
            // listed twice.
            if (loaded != message.translations[form])
                wrong.append(message.context + QLatin1String(": ") + message.source);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the .qm is not built from the .ts for: ") +
                                         wrong.join(QLatin1String(" | "))));
}

QTEST_GUILESS_MAIN(TestTranslationFile)
#include "tst_translationfile.moc"
