// A second reading of FIT files, written for the tests straight from the published protocol and
// sharing no code with the framework's decoder: it checks the header, both checksums, every
// definition and the size of every field, and returns each data message's raw field values.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

struct FitRawMessage
{
    quint16 global = 0;
    // Field number to its raw value (sign-extended for signed types); fields holding their
    // type's invalid marker are left out.
    QMap<int, qint64> fields;
};

struct FitReferenceReading
{
    QStringList faults;
    int headerSize = 0;
    std::vector<FitRawMessage> messages;

    // The messages of one global number, in file order.
    std::vector<const FitRawMessage *> all(quint16 global) const;
};

namespace FitReferenceReader {
FitReferenceReading read(const QByteArray &file);
// The checksum of the protocol, computed bit by bit.
quint16 crc(const QByteArray &bytes, int from, int to);
} // namespace FitReferenceReader
