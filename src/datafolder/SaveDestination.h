// Where the queue saves a workout, and which of the desktop analysis applications are installed.
#pragma once

namespace SaveDestination {

enum Value { Disk = 0, Web = 1, Axo3 = 2, Axo4 = 3 };

// True for the two editions of the desktop application, which file under no account.
inline bool isAxo(int destination)
{
    return destination == Axo3 || destination == Axo4;
}

// Whether the application registry names an executable for the edition (Axo3 or Axo4).
bool isAxoInstalled(int edition);

} // namespace SaveDestination
