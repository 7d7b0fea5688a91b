// Folder names for athletes and accounts under "queued" and "saved" that never leave that folder.
#pragma once

#include <QString>

namespace SafeFolderName {

// Whether name can be used as it is as the name of one folder inside another: not empty, not
// "." or "..", no "/" and no NUL character, and at most 255 bytes long in UTF-8.
bool isValid(const QString &name);

// The folder name for an athlete or account name: the name itself when it is valid; otherwise a
// readable form of it (unsafe characters replaced, leading dots dropped) followed by "-" and
// eight hex digits of a hash of the whole name, so that different names stay apart and the same
// name always gives the same folder.
QString forName(const QString &name);

} // namespace SafeFolderName
