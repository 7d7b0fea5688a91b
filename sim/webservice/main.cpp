// logbridge-simwebservice: runs the local web service, to try the program's uploads by hand.
#include "SimWebService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// Returns the fault for one of the five known names, with *ok true. An unknown name also returns
// None but sets *ok false. Callers must therefore test ok, not the result, because "none" and an
// unknown name give the same value.
SimWebService::Fault parseFault(const QString &name, bool *ok)
{
    *ok = true;
    if (name == QLatin1String("none"))
        return SimWebService::Fault::None;
    if (name == QLatin1String("reject"))
        return SimWebService::Fault::Reject;
    if (name == QLatin1String("fault"))
        return SimWebService::Fault::SoapFault;
    if (name == QLatin1String("close"))
        return SimWebService::Fault::CloseConnection;
    if (name == QLatin1String("slow"))
        return SimWebService::Fault::SlowAnswer;
    *ok = false;
    return SimWebService::Fault::None;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A local web service for Logbridge. Point the program at it with the settings "
        "network/host=127.0.0.1:<port> and network/usessl=false."));
    parser.addHelpOption();
    // The default "0" goes to start unchanged, and so does any text that toUInt cannot read, since
    // toUInt returns 0 on failure.
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on (default: a free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption account(QStringLiteral("account"),
                                     QStringLiteral("An account; may be given several times."),
                                     QStringLiteral("user:password"));
    const QCommandLineOption importFault(
        QStringLiteral("import-fault"),
        QStringLiteral("What uploads get: none, reject, fault, close or slow."),
        QStringLiteral("kind"), QStringLiteral("none"));
    // Counts uploads from 0, so "2" lets the first two uploads through. Text that toInt cannot
    // read also becomes 0, which makes every upload fail.
    const QCommandLineOption faultFrom(QStringLiteral("fault-from"),
                                       QStringLiteral("The first upload (from 0) that fails."),
                                       QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption loginFault(
        QStringLiteral("login-fault"),
        QStringLiteral("What log-ins get: none, reject, fault, close or slow."),
        QStringLiteral("kind"), QStringLiteral("none"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Milliseconds a slow answer takes."),
                                   QStringLiteral("ms"), QStringLiteral("5000"));
    const QCommandLineOption store(QStringLiteral("store"),
                                   QStringLiteral("Folder to write the received files into."),
                                   QStringLiteral("folder"));
    const QCommandLineOption product(
        QStringLiteral("product"),
        QStringLiteral("A product of the version document; may be given several times."),
        QStringLiteral("name:major.minor.build:url"));
    parser.addOptions({port, account, importFault, faultFrom, loginFault, delay, store, product});
    // process() handles --help itself and ends the program on an unknown option, so the code below
    // sees only valid option names.
    parser.process(app);

    SimWebService service;
    for (const QString &entry : parser.values(account)) {
        // Only the first colon splits the entry. For example, "ann:a:b" gives user "ann" and
        // password "a:b".
        const int colon = entry.indexOf(QLatin1Char(':'));
        // A negative index means there is no colon, and 0 means an empty user name. Both are
        // refused with exit code 2 before the service starts.
        if (colon <= 0) {
            err << "Expected user:password, got " << entry << Qt::endl;
            return 2;
        }
        service.addAccount(entry.left(colon), entry.mid(colon + 1));
    }
    QList<SimWebService::PublishedProduct> products;
    for (const QString &entry : parser.values(product)) {
        const QStringList fields = entry.split(QLatin1Char(':'));
        if (fields.size() < 3) {
            err << "Expected name:major.minor.build:url, got " << entry << Qt::endl;
            return 2;
        }
        products.append({fields.at(0), fields.at(1), fields.mid(2).join(QLatin1Char(':'))});
    }
    // Called even without any --product, and then it passes an empty list.
    service.publishProducts(products);
    bool ok = false;
    // The fault is set before ok is tested. An unknown kind is handed over as None first, and the
    // program then exits with 2 before start.
    service.setImportFault(parseFault(parser.value(importFault), &ok),
                           parser.value(faultFrom).toInt());
    if (!ok) {
        err << "Unknown fault kind " << parser.value(importFault) << Qt::endl;
        return 2;
    }
    // ok is reused; parseFault sets it again on every call.
    service.setAuthenticateFault(parseFault(parser.value(loginFault), &ok));
    if (!ok) {
        err << "Unknown fault kind " << parser.value(loginFault) << Qt::endl;
        return 2;
    }
    service.setSlowDelay(parser.value(delay).toInt());

    const QString storeFolder = parser.value(store);
    // Captured by reference; it lives as long as main, which stays inside app.exec while uploads
    // arrive.
    int stored = 0;
    QObject::connect(&service, &SimWebService::uploadReceived,
                     [&](const QString &user, const QByteArray &inflated) {
                         out << "Received " << inflated.size() << " bytes for " << user << Qt::endl;
                         // Without --store, uploads are only reported, never written.
                         if (storeFolder.isEmpty())
                             return;
                         // Makes any missing folders on each upload; an existing folder is not an
                         // error.
                         QDir().mkpath(storeFolder);
                         QFile file(QDir(storeFolder)
                                        .filePath(QStringLiteral("upload-%1.dat")
                                                      .arg(++stored, 5, 10, QLatin1Char('0'))));
                         if (file.open(QIODevice::WriteOnly))
                             file.write(inflated);
                     });

    // Exit code 1 marks a listen failure, while 2 marks bad arguments.
    if (!service.start(quint16(parser.value(port).toUInt()))) {
        err << "Cannot listen: " << service.errorString() << Qt::endl;
        return 1;
    }
    out << "Listening on " << service.hostAndPort() << Qt::endl;
    out << "Version document at " << service.versionDocumentAddress() << Qt::endl;
    return app.exec();
}
