// Turns the stored frames of a PowerControl VI/7 download into workouts: training-file
// headers start workouts (or continue one when the gap to it is small), data blocks add the
// samples and laps. Pure: packets in, workouts out.
#pragma once

#include "CPacket.h"

#include <QByteArray>
#include <QList>

#include <vector>

class CSdxDocument;

namespace cranksix {

// The frames the packets hold, in order. A frame whose checksum fails is joined with the
// frames after it when that makes it exactly as long as its length field says and the joined
// checksum passes: a reply cut apart where its payload held the sync bytes is whole again.
QList<QByteArray> storedFrames(const std::vector<CPacket> &packets);

class SrmTrainingParser
{
public:
    SrmTrainingParser(bool isPowerControl7, int gapSeconds);

    // Appends the workouts of the packets to the document; returns how many it created.
    int parse(const std::vector<CPacket> &packets, CSdxDocument &document) const;

private:
    bool m_isPowerControl7;
    int m_gapSeconds;
};

} // namespace cranksix
