#pragma once

#include <QString>
#include <QStringList>

// The file services one editor control keeps for its life: the name part of a path, whether a
// file exists, and the lines of a text file. Paths use "/" alone as the separator; "\" is an
// ordinary character of a name.
class FileSystem {
public:
    // The last component of a path, trailing separators ignored ("" for "/" or "").
    QString GetFileName(const QString &path) const;
    // True for an existing file (not a folder).
    bool FileExists(const QString &path) const;
    // The lines of a text file (Windows-1252, or UTF-8 when it is valid UTF-8 with characters
    // beyond ASCII), without their CR LF, LF or CR ends; a last empty line after a final end is
    // not a line. Error 53 when the file does not exist, 75 when it cannot be read (a FIFO or
    // device among them). The lines are the style members' and cost far more than the file:
    // one larger than a settings file is refused with error 7 before it is read.
    QStringList ReadLines(const QString &path) const;
};
