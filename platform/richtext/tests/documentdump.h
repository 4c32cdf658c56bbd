#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

class QTextDocument;

namespace ctl::test {

// Creates the offscreen application that fonts and images need, once per test program.
void ensureApplication();

// Reads RTF into a new document; a test failure when the data is not taken as RTF.
std::unique_ptr<QTextDocument> readRtf(QByteArrayView rtf);

// A canonical dump of a document, one line per paragraph: its format properties and list, then
// each run's text and format properties. Two documents with the same text and formats give the
// same dump.
QString dumpDocument(const QTextDocument &document);

// The document's text with paragraphs separated by "\n".
QString plainText(const QTextDocument &document);

} // namespace ctl::test
