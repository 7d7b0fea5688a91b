// logbridge-fakeaxo: stands in for the AXO application, printing the file lists handed to it.
// Started by the hand-off (argument "-Logbridge") it serves both editions until it has
// received one list or two minutes have passed.
#include "AxoHandOff.h"
#include "FakeAxoReceiver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A stand-in for the AXO application."));
    parser.addHelpOption();
    const QCommandLineOption edition(QStringLiteral("edition"),
                                     QStringLiteral("2 (AXO 3) or 3 (AXO 4); both when absent."),
                                     QStringLiteral("edition"));
    const QCommandLineOption notReadyFor(QStringLiteral("not-ready-for"),
                                         QStringLiteral("Milliseconds before it reports ready."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption startedByHandOff(QStringLiteral("Logbridge"),
                                              QStringLiteral("Started by Logbridge's hand-off."));
    // Parses single-dash words as long options, so the single-dash argument the hand-off passes
    // matches the option above.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({edition, notReadyFor, startedByHandOff});
    parser.process(app);

    QList<int> editions = {2, 3};
    // Without --edition both editions are served, each on its own socket; with it, only the one
    // given is served.
    if (parser.isSet(edition))
        editions = {parser.value(edition).toInt()};

    const bool oneShot = parser.isSet(startedByHandOff);
    QList<FakeAxoReceiver *> receivers;
    for (int e : std::as_const(editions)) {
        // A copy started while another one runs leaves the field to it.
        if (oneShot && AxoHandOff(e).findWindow())
            continue;
        auto *receiver = new FakeAxoReceiver(e, &app);
        // A failed listen exits with status 1, even if another edition is already listening.
        if (!receiver->start()) {
            out << "Cannot listen as " << receiver->serverName() << Qt::endl;
            return 1;
        }
        // Ready at once when the delay is zero or less; otherwise probes get 0 until the timer
        // fires. For example, --not-ready-for 500 answers 0 for about half a second, then 1.
        receiver->setReady(parser.value(notReadyFor).toInt() <= 0);
        QTimer::singleShot(parser.value(notReadyFor).toInt(), receiver,
                           [receiver] { receiver->setReady(true); });
        // Each text is printed with the name of the socket it came in on; in one-shot mode the
        // first one ends the event loop.
        QObject::connect(receiver, &FakeAxoReceiver::textReceived, &app,
                         [&out, receiver, oneShot](const QByteArray &text) {
                             out << receiver->serverName() << ": " << QString::fromLocal8Bit(text)
                                 << Qt::endl;
                             if (oneShot)
                                 QCoreApplication::quit();
                         });
        out << "Listening as " << receiver->serverName() << Qt::endl;
        receivers.append(receiver);
    }
    // When every edition was skipped because a window was already found, it exits at once with
    // status 0.
    if (receivers.isEmpty())
        return 0;
    if (oneShot)
        QTimer::singleShot(2 * 60 * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
