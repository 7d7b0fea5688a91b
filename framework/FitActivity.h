// What the FIT decoder keeps of an input of chained FIT files, each kind of message in file order.
#pragma once

#include "FitMessage.h"

#include <QStringList>

#include <vector>

// A developer field description: what developer fields of later messages hold.
struct FitFieldDescription
{
    int developerDataIndex = -1;
    int fieldNumber = -1;
    int baseType = -1;
    QString name;
};

struct FitActivity
{
    std::vector<FitMessage> fileIds;
    std::vector<FitMessage> sessions;
    std::vector<FitMessage> laps;
    std::vector<FitMessage> records;
    std::vector<FitMessage> events;
    std::vector<FitFieldDescription> fieldDescriptions;
    // Chained files whose header was read.
    int files = 0;
    // What was wrong with the input but did not stop it from being read.
    QStringList warnings;
};
