// Decoder of the HubMeter record format 0x70, which lays its records out as 0x63 and 0x64 do.
#pragma once

#include "DataFormat6XParser.h"

namespace hubmeter {

class DataFormat7XParser : public DataFormat6XParser
{
public:
    using DataFormat6XParser::DataFormat6XParser;
};

} // namespace hubmeter
