// The raw packet file reader: an accepted file writes back byte for byte, and the reader that
// keeps the packets before a damaged one agrees with it on whole files.
#include "FuzzSupport.h"

#include "CPacket.h"

#include <QBuffer>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::initialise();
    const QByteArray input = fuzz::bytes(data, size);
    // The file type the reader expects is the one the input names, so that the fuzzer reaches
    // the packets rather than stopping at the header.
    const RawFileType type{quint8(input.size() > 3 ? input[3] : 0),
                           quint8(input.size() > 4 ? input[4] : 0)};

    QBuffer strict;
    strict.setData(input);
    strict.open(QIODevice::ReadOnly);
    std::vector<CPacket> packets;
    const bool accepted = CPacket::DeserializePackets(&strict, packets, type);

    QBuffer lenient;
    lenient.setData(input);
    lenient.open(QIODevice::ReadOnly);
    std::vector<CPacket> complete;
    bool cutShort = false;
    const bool headerAccepted =
        CPacket::DeserializeCompletePackets(&lenient, complete, type, &cutShort);

    fuzz::require(!accepted || (headerAccepted && !cutShort && complete == packets),
                  QStringLiteral("the two packet readers disagree on a whole file"));
    if (!accepted) {
        fuzz::require(packets.empty(), QStringLiteral("a refused file left packets"));
        return 0;
    }
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    fuzz::require(CPacket::SerializePackets(&output, packets, type),
                  QStringLiteral("accepted packets do not serialise"));
    fuzz::require(written == input, QStringLiteral("accepted packets serialise differently"));
    return 0;
}
