// What the main window tells the user when an upload run ends.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

struct UploadReport
{
    Q_DECLARE_TR_FUNCTIONS(UploadReport)

public:
    // Whether there is anything to say: files were found in the queue, or something failed.
    bool show = false;
    QString text;
    // The collected error texts, one a line; empty when nothing failed.
    QString details;

    // "Finished saving %1 of %2 queued workouts.", followed by a pointer to the details and
    // padding that widens the box when there were errors. A run that found no queued files
    // reports only when it collected errors (a workout it could not file, say), so that no
    // failure goes unseen. waitingAccounts are accounts without a password whose workouts
    // wait in the queue: the text names them and says what to do; they are no error.
    static UploadReport forRun(int saved, int total, const QStringList &errors,
                               const QStringList &waitingAccounts = {});
};
