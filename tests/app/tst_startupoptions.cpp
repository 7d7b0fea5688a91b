// Command-line options of the program.
#include "StartupOptions.h"

#include <QtTest>

// Table-driven test: each row runs StartupOptions::parse over an argument list whose first entry
// is the program path and checks the four options it yields.
class TestStartupOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestStartupOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("kiosk");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("branding");

    const QString program = QStringLiteral("/opt/logbridge");
    // The first entry is the program itself and is never read as an option.
    QTest::newRow("nothing") << QStringList{program} << false << false << QString() << QString();
    QTest::newRow("upper-case help") << QStringList{program, QStringLiteral("--HELP")} << true
                                     << false << QString() << QString();
    QTest::newRow("help as a prefix") << QStringList{program, QStringLiteral("--helpme")} << true
                                      << false << QString() << QString();
    // Parsing stops at the first help option, so the "--kiosk" after it is never seen.
    QTest::newRow("help ends the scan")
        << QStringList{program, QStringLiteral("--help"), QStringLiteral("--kiosk")} << true
        << false << QString() << QString();
    QTest::newRow("locale value") << QStringList{program, QStringLiteral("--locale=de")} << false
                                  << false << QStringLiteral("de") << QString();
    // Without "=", the value is the whole argument, option name included.
    QTest::newRow("locale without equals is the whole argument")
        << QStringList{program, QStringLiteral("--locale")} << false << false
        << QStringLiteral("--locale") << QString();
    // Option names match without regard to case, and the value is split off at the first "=" only,
    // so "pt=BR" stays whole.
    QTest::newRow("value after the first equals")
        << QStringList{program, QStringLiteral("--Locale=pt=BR")} << false << false
        << QStringLiteral("pt=BR") << QString();
    QTest::newRow("later branding replaces earlier")
        << QStringList{program, QStringLiteral("--branding=x"), QStringLiteral("--branding=y")}
        << false << false << QString() << QStringLiteral("y");
    // Kiosk is a flag: any value after "=" is ignored.
    QTest::newRow("kiosk with a value is still kiosk")
        << QStringList{program, QStringLiteral("--kiosk=no")} << false << true << QString()
        << QString();
    // Arguments that are not "--" options, such as "-AXO4" and "/AXO", leave every option at its
    // default; they are only passed along in the hand-off.
    QTest::newRow("hand-off arguments are ignored")
        << QStringList{program, QStringLiteral("-AXO4"), QStringLiteral("/AXO")} << false << false
        << QString() << QString();
}

void TestStartupOptions::parse()
{
    QFETCH(QStringList, arguments);
    // Each QTEST compares a field with the column of the same name in the current row.
    const StartupOptions options = StartupOptions::parse(arguments);
    QTEST(options.help, "help");
    QTEST(options.kiosk, "kiosk");
    QTEST(options.locale, "locale");
    QTEST(options.branding, "branding");
}

QTEST_APPLESS_MAIN(TestStartupOptions)
#include "tst_startupoptions.moc"
