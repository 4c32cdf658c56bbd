#pragma once

#include <QByteArray>
#include <QString>

// The files the checksum control carries inside itself as resource data, written out on demand,
// and the temporary folder they go to.
namespace ExtratorDeResFile {

// Resource data numbers.
constexpr int kSupportLibrary = 1;
constexpr int kHelpFile = 2;

// The bytes of a resource; empty for an unknown number.
QByteArray ResourceData(int number);

// Writes a resource into `path`, replacing the file as a whole (a failed write leaves the old
// file as it was). 0 on success, 1 on failure.
int ExtractResToFile(int number, const QString &path);

// The private temporary folder, with a final separator.
QString TempFolder();

} // namespace ExtratorDeResFile
