// Where the queue saves a workout, and which of the desktop analysis applications are installed.
#pragma once

#include <QList>

namespace SaveDestination {

// Folder writes FIT, TCX, GPX or CSV files into the folder the options name, under no account.
enum Value { Disk = 0, Web = 1, Axo3 = 2, Axo4 = 3, Folder = 4 };

// True for the two editions of the desktop application, which file under no account.
inline bool isAxo(int destination)
{
    return destination == Axo3 || destination == Axo4;
}

// The destinations the queue and the options offer, in their order: Disk, Web, Folder and the
// installed AXO editions.
QList<int> offered();

// Whether the application registry names an executable for the edition (Axo3 or Axo4).
bool isAxoInstalled(int edition);

} // namespace SaveDestination
