// What the main window tells the user when an upload run ends.
#include "UploadReport.h"

namespace {
// Widens the box so that the details button and the error list have room.
constexpr int ErrorPadding = 55;
} // namespace

UploadReport UploadReport::forRun(int saved, int total, const QStringList &errors)
{
    UploadReport report;
    report.show = total > 0 || !errors.isEmpty();
    if (!report.show)
        return report;
    report.text = tr("Finished saving %1 of %2 queued workouts.").arg(saved).arg(total);
    if (!errors.isEmpty()) {
        report.text = tr("%1\n\nThere were errors while uploading. See details for more "
                         "information.")
                          .arg(report.text) +
                      QString(ErrorPadding, QLatin1Char(' '));
        report.details = errors.join(QLatin1Char('\n'));
    }
    return report;
}
