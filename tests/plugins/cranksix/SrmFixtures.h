// Builds the frames of PowerControl VI/7 training files for the tests: headers, data blocks
// of chosen records, and the raw packets they are stored in.
#pragma once

#include "CPacket.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <vector>

namespace cranksix::test {

struct Record
{
    quint16 power = 200;
    quint8 cadence = 90; // record offset 2
    quint16 speed = 300; // 0.1 km/h
    quint8 heart = 140;  // record offset 5
    qint16 elevation = 100;
    qint16 temperature = 200;
    quint8 lap = 0;
};

// The start of the first training file of the fixtures.
QDateTime baseStart();

// A header frame of a file that starts `offsetSeconds` after baseStart().
QByteArray headerFrame(qint64 offsetSeconds, quint16 intervalMs, quint16 recordCount,
                       quint8 subCommand = 2);
// A data frame holding up to 16 records, the rest zero.
QByteArray dataFrame(const QList<Record> &records, quint8 subCommand = 4);
// A header frame and the data frames of every record.
QList<QByteArray> trainingFile(qint64 offsetSeconds, quint16 intervalMs,
                               const QList<Record> &records);
QList<Record> records(int count, const Record &record = Record());
// The frame with its checksum byte spoiled.
QByteArray spoiled(QByteArray frame);

// One raw packet a frame, as a download stores them.
std::vector<CPacket> packets(const QList<QByteArray> &frames);
// The frames joined and cut wherever A4 B0 occurs, as older downloads stored them.
std::vector<CPacket> cutAtSyncBytes(const QList<QByteArray> &frames);

} // namespace cranksix::test
