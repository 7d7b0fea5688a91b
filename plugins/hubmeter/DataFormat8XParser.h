// What the HubMeter record formats 0x80 and 0x81 share: the record kinds and their dispatch.
#pragma once

#include "Parser.h"

namespace hubmeter {

class DataFormat8XParser : public Parser
{
public:
    using Parser::Parser;

    void parseRecord(const Record &record) override;

protected:
    static constexpr int InvalidByte = 255;

    virtual void parseSettingsRecord(const Record &record) = 0;
    virtual void parseDataRecord(const Record &record) = 0;

private:
    void parseConfigRecord(const Record &record);
};

} // namespace hubmeter
