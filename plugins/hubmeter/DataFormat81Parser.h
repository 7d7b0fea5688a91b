// Decoder of the HubMeter record format 0x81.
#pragma once

#include "Parser.h"

namespace hubmeter {

class DataFormat81Parser : public Parser
{
public:
    using Parser::Parser;

    void parseRecord(const Record &record) override;

private:
    void parseConfigRecord(const Record &record);
    void parseSettingsRecord(const Record &record);
    void parseDataRecord(const Record &record);

    double m_circumference = DefaultWheelCircumference;
};

} // namespace hubmeter
