// The raw file of a HubMeter download.
#include "RawFile.h"

namespace hubmeter {

const QByteArray RawFile::Header = QByteArray::fromHex("1201180300");

} // namespace hubmeter
