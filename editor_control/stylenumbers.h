#pragma once

#include <QString>
#include <optional>

// Numbers in the settings files and the paragraph dialog's boxes. Files always get "." so that a
// file reads the same under every locale; reading takes "." or "," as the decimal separator, so
// files written under a comma locale and what a user types both read.
namespace stylenumbers {

// Up to seven significant digits, "." as separator, a whole number without a decimal part.
QString fileText(double value);
// The number a text holds (blanks around it allowed), or none.
std::optional<double> read(const QString &text);
// A number as the user's locale writes it, for the dialog's boxes.
QString localeText(double value);

} // namespace stylenumbers
