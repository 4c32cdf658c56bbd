#pragma once

#include <QString>

#include "controlrt_export.h"

class QTextBlock;
class QTextListFormat;

// The numbers of list items as a document has them. Qt's lists count from 1; a list of ours may
// start elsewhere (TextProperty::ListStart), as a list continued after other paragraphs or one
// that starts at a number of its own does. Whatever draws, prints, counts or writes list numbers
// takes them from here, so that they agree.
namespace ctl {

// The number of a list's first item: ListStart, 1 when absent.
CONTROLRT_EXPORT int listStart(const QTextListFormat &format);

// The text after a list's numbers: the format's, "." when it has none (as Qt's lists show them).
CONTROLRT_EXPORT QString listNumberSuffix(const QTextListFormat &format);

// The number a block shows as an item of its list; 0 when it is in no list.
CONTROLRT_EXPORT int listItemNumber(const QTextBlock &block);

// The marker of a numbered item as shown: prefix, number in the list's style, suffix; empty for
// a bulleted item and for a block in no list.
CONTROLRT_EXPORT QString listItemText(const QTextBlock &block);

} // namespace ctl
