// The faults a simulated link injects.
#include "FaultPlan.h"

#include <QStringList>

#include <limits>

namespace Sim {

namespace {
// Accepts a whole number with surrounding blanks trimmed, and only when it is 0 or more; a failed
// parse may still have written to *value.
bool parseCount(const QString &text, qint64 *value)
{
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok && *value >= 0;
}
} // namespace

// Each comma-separated part is one position ("3", stored as the range 3-3) or an inclusive range
// ("7-9"). *set is replaced only when every part parses, so a bad text leaves it as it was. An
// empty text splits into one empty part, which fails, and "-3" fails because its left side is
// empty.
bool IndexSet::parse(const QString &text, IndexSet *set, QString *error)
{
    IndexSet result;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const int dash = part.indexOf(QLatin1Char('-'));
        Range range{};
        const bool ok = dash < 0 ? parseCount(part, &range.first) && parseCount(part, &range.last)
                                 : parseCount(part.left(dash), &range.first) &&
                                       parseCount(part.mid(dash + 1), &range.last);
        // A reversed range such as "9-7" is refused in the same way as a malformed number.
        if (!ok || range.last < range.first) {
            *error = QStringLiteral("bad byte positions \"%1\"").arg(text);
            return false;
        }
        result.m_ranges.append(range);
    }
    *set = result;
    return true;
}

// A linear scan, so overlapping or repeated ranges do no harm.
bool IndexSet::contains(qint64 index) const
{
    for (const Range &range : m_ranges) {
        if (index >= range.first && index <= range.last)
            return true;
    }
    return false;
}

// 0 means the limited failures are used up, a positive count is lowered by one per failure, and -1
// is never lowered, so that call fails every time. Example: "fail=open:2" fails the first two
// calls of open and none after them.
bool FaultPlan::fails(const QString &call)
{
    const auto it = failingCalls.find(call);
    if (it == failingCalls.end() || it.value() == 0)
        return false;
    if (it.value() > 0)
        --it.value();
    return true;
}

// Items are split on ';' with empty items skipped, so an empty text gives a plan with every fault
// off. *plan changes only when the whole text is accepted. A name given twice keeps its last
// value, while fail entries with different call names accumulate.
bool FaultPlan::parse(const QString &text, FaultPlan *plan, QString *error)
{
    FaultPlan result;
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const int equals = item.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? item : item.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : item.mid(equals + 1).trimmed();
        const auto bad = [&] {
            *error = QStringLiteral("bad value in fault \"%1\"").arg(item.trimmed());
            return false;
        };
        const auto count = [&](qint64 minimum, qint64 maximum, qint64 *number) {
            return parseCount(value, number) && *number >= minimum && *number <= maximum;
        };
        qint64 number = 0;
        // These two are flags and take no value, so "silent=1" is refused.
        if (name == QLatin1String("silent") || name == QLatin1String("pace")) {
            if (equals >= 0)
                return bad();
            (name == QLatin1String("silent") ? result.silent : result.pace) = true;
        } else if (name == QLatin1String("delay")) {
            // Accepts from 0 up to one hour.
            if (!count(0, 3600 * 1000, &number))
                return bad();
            result.delayMs = int(number);
        } else if (name == QLatin1String("drop") || name == QLatin1String("corrupt") ||
                   name == QLatin1String("drop-host") || name == QLatin1String("step-drop") ||
                   name == QLatin1String("step-corrupt")) {
            // The five position faults share one parser and differ only in which set they fill.
            IndexSet &set = name == QLatin1String("drop")        ? result.dropReply
                            : name == QLatin1String("corrupt")   ? result.corruptReply
                            : name == QLatin1String("drop-host") ? result.dropHost
                            : name == QLatin1String("step-drop") ? result.dropInStep
                                                                 : result.corruptInStep;
            if (!IndexSet::parse(value, &set, error))
                return false;
        } else if (name == QLatin1String("unplug")) {
            // 0 is accepted, and SimLink then treats the link as unplugged from its start.
            if (!count(0, std::numeric_limits<qint64>::max(), &result.unplugAfter))
                return bad();
        } else if (name == QLatin1String("fail")) {
            const QStringList calls = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (calls.isEmpty())
                return bad();
            for (const QString &call : calls) {
                const int colon = call.indexOf(QLatin1Char(':'));
                const QString callName = call.left(colon).trimmed();
                // -1 (fail every time) unless a ":n" follows. A count below 1 is refused, and a
                // large count is capped at 2^30 so that it fits the map's int.
                qint64 times = -1;
                if (callName.isEmpty() ||
                    (colon >= 0 && (!parseCount(call.mid(colon + 1), &times) || times < 1)))
                    return bad();
                result.failingCalls.insert(callName, int(qMin<qint64>(times, 1 << 30)));
            }
        } else if (name == QLatin1String("step-silent") || name == QLatin1String("step-unplug")) {
            // Both step faults are capped at 2^30 so that the value fits an int.
            if (!count(0, 1 << 30, &number))
                return bad();
            (name == QLatin1String("step-silent") ? result.silentFromStep : result.unplugInStep) =
                int(number);
        } else if (name == QLatin1String("write-chunk")) {
            // Allows from 1 byte up to 1 MiB per write.
            if (!count(1, 1 << 20, &number))
                return bad();
            result.writeChunk = int(number);
        } else if (name == QLatin1String("write-fail-after")) {
            if (!count(0, std::numeric_limits<qint64>::max(), &result.writeFailAfter))
                return bad();
        } else if (name == QLatin1String("write-stall-after")) {
            if (!count(0, std::numeric_limits<qint64>::max(), &result.writeStallAfter))
                return bad();
        } else {
            *error = QStringLiteral("unknown fault \"%1\"").arg(item.trimmed());
            return false;
        }
    }
    *plan = result;
    return true;
}

} // namespace Sim
