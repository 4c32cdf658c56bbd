#pragma once

#include <QString>

// The library's about text and the maker's web page it offers.
namespace tessaly {

// The control and its maker, the library's build version, and the question whether to open
// the maker's web page.
QString aboutText();
// Opens the maker's web page (set when the library is built; nothing when it is not).
void openMakerPage();

} // namespace tessaly
