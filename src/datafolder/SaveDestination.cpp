// Where the queue saves a workout, and which of the desktop analysis applications are installed.
#include "SaveDestination.h"

#include "AxoHandOff.h"

QList<int> SaveDestination::offered()
{
    QList<int> destinations = {Disk, Web, Folder};
    for (int edition : {int(Axo3), int(Axo4)}) {
        if (isAxoInstalled(edition))
            destinations.append(edition);
    }
    return destinations;
}

bool SaveDestination::isAxoInstalled(int edition)
{
    return isAxo(edition) && !AxoHandOff(edition).executablePath().isEmpty();
}
