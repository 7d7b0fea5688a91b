// Where a file leaving "queued" goes in "saved" without replacing a different file there.
#pragma once

#include <QString>

struct SavedFileSlot
{
    // The free name to move to, or the name of the identical copy; empty when every numbered
    // name is taken.
    QString path;
    // A file with exactly the source's bytes is at path already.
    bool identicalCopyExists = false;

    // Looks at wanted, then at its numbered names ("ride_2.sdx", "ride_3.sdx", ...), as Disk
    // saves name their files: the first that holds the same bytes as source, or else the first
    // that is free.
    static SavedFileSlot find(const QString &source, const QString &wanted);

    // Whether two files hold the same bytes; false when either cannot be read.
    static bool sameBytes(const QString &first, const QString &second);
};
