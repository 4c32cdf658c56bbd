#pragma once

#include <QList>
#include <QString>

namespace ctl {
class RichTextBox;
}

// The learned correction list: one correction a line, the erroneous text, "=:=", the corrected
// text. Applied in file order, each line to the whole note.

struct Correction {
    QString erroneous;
    QString corrected;
};

// The corrections of the list's text, in order. A line without "=:=", or with nothing before
// it, is no correction and is left out.
QList<Correction> readCorrections(const QString &listText);

// Applies every correction of the list file with RA; a missing or unreadable list does nothing.
void AppliquerListCorr(ctl::RichTextBox *box, const QString &path);

// Why a learned correction cannot go into the list as one line, or empty when it can: an
// erroneous text that is empty or holds a line break or the separator.
QString correctionRefusal(const QString &erroneous, const QString &corrected);

// Appends the line "erroneous=:=corrected" to the list, in the list's own encoding and with a
// CR LF end, by one atomic replacement of the file (created when missing). False with the
// reason in `error` when it cannot be written; the list is then as it was.
bool appendCorrection(const QString &path, const QString &erroneous, const QString &corrected,
                      QString *error);
