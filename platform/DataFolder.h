// Where the program keeps its files: the user's documents folder and the data folder under it.
#pragma once

#include <QString>

namespace DataFolder {
// The user's documents folder, or the home folder when the platform reports none.
QString documentsPath();
// The documents folder followed by "Velantro/Logbridge".
QString path();
} // namespace DataFolder
