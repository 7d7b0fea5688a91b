// Decoder of the HubMeter record formats 0x63 and 0x64.
#pragma once

#include "Parser.h"

namespace hubmeter {

class DataFormat6XParser : public Parser
{
public:
    using Parser::Parser;

    void parseRecord(const Record &record) override;

private:
    void parseConfigRecord(const Record &record);
    void parseSettingsRecord(const Record &record);
    void parseDataRecord(const Record &record);

    double m_circumference = DefaultWheelCircumference;
    double m_rotationMultiplier = 1;
};

} // namespace hubmeter
