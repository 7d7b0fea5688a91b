// What the FIT decoder keeps of an input of chained FIT files, each kind of message in file order.
#pragma once

#include "FitMessage.h"

#include <QStringList>

#include <vector>

struct FitActivity
{
    std::vector<FitMessage> fileIds;
    std::vector<FitMessage> sessions;
    std::vector<FitMessage> laps;
    std::vector<FitMessage> records;
    std::vector<FitMessage> events;
    std::vector<FitMessage> fieldDescriptions;
    // Chained files whose header was read.
    int files = 0;
    // What was wrong with the input but did not stop it from being read.
    QStringList warnings;
};
