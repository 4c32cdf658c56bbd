#pragma once

#include <QString>

class QWidget;

// The system's folders as the note editor asks for them.

// The temporary folder with its trailing separator.
QString RepTemp();

// The folder of a shell folder identifier (5 documents, 36 Windows, 37 system, 38 program
// files), or the empty string for one this system does not know.
QString RepSpecial(QWidget *form, int folderId);
