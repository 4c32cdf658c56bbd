#pragma once

#include <QString>

#include "supportfunctions.h"

// The support library the checksum control computes with. The control carries it as resource
// data, writes it into the system folder as "~jxcrc32.so" and loads it by that full path.
class SupportLibrary {
public:
    static QString pathIn(const QString &folder);

    // Installs or repairs the library in `folder`: writes it when no file is there, and writes
    // it again when the file's size is more than two bytes away from the carried copy's. Only a
    // regular file of the user's with a single name counts as there: a link, a hard link, a
    // special file or someone else's file at the name is removed (never written through) and
    // the library written afresh by renaming a new file over the name. False when the folder
    // is not the user's own, or when the file cannot be written or keeps a wrong size. A folder
    // of the user's that others may write into is closed to them first.
    static bool install(const QString &folder);

    // The library's functions, loaded from `folder` once per process: installed first, and
    // loaded only when the file's bytes equal the carried copy (other bytes are written over and
    // checked again). The file loaded is the one whose bytes were compared, through the same
    // open descriptor; where /proc cannot name a descriptor, the same bytes from a copy in a
    // private folder made in `folder` for the load and removed after it. Null when that is
    // impossible.
    static const SupportFunctions *load(const QString &folder);
};
