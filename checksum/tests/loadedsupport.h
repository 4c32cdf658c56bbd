#pragma once

#include <QTemporaryDir>

#include "supportlibrary.h"

// The support library as the control loads it, from a folder of the tests' own; null when it
// cannot be loaded.
inline const SupportFunctions *loadedSupport()
{
    static QTemporaryDir folder;
    static const SupportFunctions *functions = SupportLibrary::load(folder.path());
    return functions;
}
