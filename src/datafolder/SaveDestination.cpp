// Where the queue saves a workout, and which of the desktop analysis applications are installed.
#include "SaveDestination.h"

#include "AxoHandOff.h"

bool SaveDestination::isAxoInstalled(int edition)
{
    return isAxo(edition) && !AxoHandOff(edition).executablePath().isEmpty();
}
