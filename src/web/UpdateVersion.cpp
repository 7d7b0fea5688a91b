/*
 * Compares dotted version texts part by part as decimal numbers. For a silent check, the higher of
 * the skipped and own versions becomes the bar that a published version must pass.
 */
#include "UpdateVersion.h"

namespace UpdateVersion {

QStringList parts(const QString &version)
{
    // For example, "2..10." gives ["2", "10"].
    return version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

std::optional<qlonglong> compare(const QStringList &published, const QStringList &base)
{
    const int common = qMin(published.size(), base.size());
    for (int index = 0; index < common; ++index) {
        bool publishedOk = false;
        bool baseOk = false;
        const qlonglong left = published.at(index).trimmed().toLongLong(&publishedOk);
        const qlonglong right = base.at(index).trimmed().toLongLong(&baseOk);
        if (!publishedOk || !baseOk || left < 0 || right < 0)
            return std::nullopt;
        if (left != right)
            return left - right;
    }
    return 0;
}

QStringList baseFor(bool silent, const QString &skipped, const QString &own)
{
    const QStringList ownParts = parts(own);
    if (!silent || skipped.isEmpty())
        return ownParts;
    const QStringList skippedParts = parts(skipped);
    const std::optional<qlonglong> order = compare(skippedParts, ownParts);
    // For example, skipped "3.0" with own "2.5" gives ["3", "0"]. A skipped version that cannot be
    // compared falls back to the own one.
    return order && *order > 0 ? skippedParts : ownParts;
}

bool isNewer(const QStringList &published, bool silent, const QString &skipped, const QString &own)
{
    if (published.isEmpty())
        return false;
    const std::optional<qlonglong> order = compare(published, baseFor(silent, skipped, own));
    return order && *order > 0;
}

} // namespace UpdateVersion
