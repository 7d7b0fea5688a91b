// Builds SDX workouts and files for the tests of file import.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class CSdxWorkout;

namespace SdxTestFiles {

// A workout that uses every part of the document model, with values whose decimal text is easy
// to get wrong (0.1f, a third, denormals, the largest float); seed varies the values.
std::unique_ptr<CSdxWorkout> richWorkout(int seed);
// richWorkout(0) ... richWorkout(count - 1).
std::vector<std::unique_ptr<CSdxWorkout>> richWorkouts(int count);

// The workouts as the bytes of one SDX file.
QByteArray sdxBytes(const std::vector<std::unique_ptr<CSdxWorkout>> &workouts);

// The data as one gzip member.
QByteArray gzip(const QByteArray &data);

} // namespace SdxTestFiles
