// The SDX reader: whatever it accepts writes as SDX and reads back the same.
#include "FuzzSupport.h"

#include "CSdxDocument.h"
#include "SampleBudget.h"
#include "SdxParser.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::initialise();
    QBuffer buffer;
    buffer.setData(fuzz::bytes(data, size));
    buffer.open(QIODevice::ReadOnly);
    const SampleBudget budget(fuzz::MaxSamples);
    SdxParser parser(&buffer);
    if (!parser.parse())
        return 0;
    QList<const CSdxWorkout *> workouts;
    for (const CSdxWorkout *workout : parser.document().Workouts())
        workouts.append(workout);
    fuzz::requireSdxRoundTrip(workouts);
    return 0;
}
