// upload_pass: runs one upload pass of the queued upload worker over a data folder and, when
// asked, kills itself with SIGKILL when the pass reaches a chosen step for the n-th time (from
// 1), as a crash or a power cut would stop the program there.
//   upload_pass <data folder> [<step> <n>]
// Steps: before-login, before-request, answer-received, before-move, after-move. The service
// comes from the settings "network/host" and "network/usessl".
#include "CQueueUploadWorker.h"
#include "ProgramIdentity.h"

#include <QCoreApplication>
#include <QMap>
#include <QTextStream>

#include <csignal>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Step = UploadPassObserver::Step;

const QMap<QString, Step> &stepNames()
{
    static const QMap<QString, Step> names = {
        {QStringLiteral("before-login"), Step::BeforeLogin},
        {QStringLiteral("before-request"), Step::BeforeRequest},
        {QStringLiteral("answer-received"), Step::AnswerReceived},
        {QStringLiteral("before-move"), Step::BeforeMove},
        {QStringLiteral("after-move"), Step::AfterMove}};
    return names;
}

class KillAtStep : public UploadPassObserver
{
public:
    KillAtStep(Step step, int occurrence)
        : m_step(step)
        , m_left(occurrence)
    {
    }

    void reached(Step step, const QString &) override
    {
        if (step == m_step && --m_left == 0)
            std::raise(SIGKILL);
    }

private:
    Step m_step;
    int m_left;
};

int runPass(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ProgramIdentity::apply();
    const QStringList arguments = app.arguments().mid(1);
    QTextStream err(stderr);
    bool ok = arguments.size() == 1 || arguments.size() == 3;
    std::unique_ptr<KillAtStep> killer;
    if (ok && arguments.size() == 3) {
        const int occurrence = arguments.at(2).toInt(&ok);
        ok = ok && occurrence > 0 && stepNames().contains(arguments.at(1));
        if (ok)
            killer = std::make_unique<KillAtStep>(stepNames().value(arguments.at(1)), occurrence);
    }
    if (!ok) {
        err << "usage: upload_pass <data folder> [<step> <n>]; steps: "
            << stepNames().keys().join(QStringLiteral(", ")) << Qt::endl;
        return 2;
    }

    CQueueUploadWorker::Settings settings;
    settings.dataFolder = arguments.at(0);
    settings.serviceHost = QStringLiteral("127.0.0.1");
    settings.answerTimeoutMs = 30000;
    settings.observer = killer.get();
    CQueueUploadWorker worker({}, settings);
    QObject::connect(&worker, &CQueueUploadWorker::onUploadError,
                     [&err](const QString &text) { err << text << Qt::endl; });
    worker.start();
    worker.wait();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const int status = runPass(argc, argv);
#ifdef __SANITIZE_ADDRESS__
    // The worker's thread may still be ending: wait() returns once its run() is over, and the
    // thread frees the state OpenSSL keeps for it (random generators, error queue) only after
    // that, from a thread-specific key's destructor. Exiting runs OpenSSL's own clean-up, which
    // deletes that key, so a thread that gets there later never frees its state, and the
    // exit-time leak check reports it. Checked now, that state is still reachable from the
    // thread or already freed, while everything this pass created is gone.
    __lsan_do_leak_check();
#endif
    return status;
}
