// Writes a workout's samples as CSV.
#include "CsvWorkoutWriter.h"

#include "CSdxWorkout.h"

#include <QIODevice>

#include <vector>

namespace {
// Rows are written in blocks of about this many bytes.
constexpr int BlockSize = 64 * 1024;
} // namespace

// A channel with unit "W" gives "<name> (W)"; an empty unit gives the bare name.
QString CsvWorkoutWriter::columnHeader(int channel)
{
    const QString unit = channelUnit(channel);
    return unit.isEmpty() ? channelName(channel)
                          : QStringLiteral("%1 (%2)").arg(channelName(channel), unit);
}

bool CsvWorkoutWriter::write(QIODevice *device, const CSdxWorkout &workout)
{
    // The time always comes first: the sample's time offset, or its place at the device's rate.
    std::vector<int> channels;
    // TimeOffset is skipped here because the time column is written separately. The remaining
    // channels follow in ascending id order.
    const quint32 mask = workout.ChannelMask();
    for (int channel = 0; channel < SdxChannel::Count; ++channel) {
        if (channel != SdxChannel::TimeOffset && (mask & (1u << channel)))
            channels.push_back(channel);
    }

    QByteArray block = columnHeader(SdxChannel::TimeOffset).toUtf8();
    for (int channel : channels)
        block += ',' + columnHeader(channel).toUtf8();
    block += "\r\n";
    // The extra room covers overshoot: a block is flushed only after a whole row has taken it to
    // BlockSize or more.
    block.reserve(BlockSize + 1024);
    for (int i = 0; i < workout.SamplesCount(); ++i) {
        const CSdxSample &sample = workout.SampleAt(i);
        block += sample.HasValue(SdxChannel::TimeOffset)
                     ? number(sample.Value(SdxChannel::TimeOffset))
                     : number(sampleTime(workout, i));
        for (int channel : channels) {
            block += ',';
            // A missing channel leaves an empty cell, so later columns stay aligned.
            if (sample.HasValue(channel))
                block += number(sample.Value(channel));
        }
        block += "\r\n";
        if (block.size() >= BlockSize) {
            if (device->write(block) != block.size())
                return fail(device->errorString());
            block.resize(0);
        }
    }
    // Flushes the remainder, which is the header alone when there are no samples. A short write
    // counts as failure.
    if (device->write(block) != block.size())
        return fail(device->errorString());
    return true;
}
