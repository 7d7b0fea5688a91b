// What the main window tells the user when an upload run ends.
#include "UploadReport.h"

namespace {
// Widens the box so that the details button and the error list have room.
constexpr int ErrorPadding = 55;
} // namespace

UploadReport UploadReport::forRun(int saved, int total, const QStringList &errors,
                                  const QStringList &waitingAccounts)
{
    UploadReport report;
    report.show = total > 0 || !errors.isEmpty() || !waitingAccounts.isEmpty();
    if (!report.show)
        return report;
    report.text = tr("Finished saving %1 of %2 queued workouts.").arg(saved).arg(total);
    for (const QString &account : waitingAccounts)
        report.text += QStringLiteral("\n\n") +
                       tr("The workouts of %1 wait in the queue because the account has no "
                          "password. To upload them, add its password under Edit Login "
                          "Accounts.")
                           .arg(account);
    if (!errors.isEmpty()) {
        report.text = tr("%1\n\nThere were errors while uploading. See details for more "
                         "information.")
                          .arg(report.text) +
                      QString(ErrorPadding, QLatin1Char(' '));
        report.details = errors.join(QLatin1Char('\n'));
    }
    return report;
}
