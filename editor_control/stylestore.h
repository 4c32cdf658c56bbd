#pragma once

#include <QString>
#include <optional>

#include "tparastyle.h"

// Paragraph styles in the style file: one section "Sty" & name per style, fourteen keys.
namespace stylestore {

// The section of the style of that name: "Sty" & `name`.
QString sectionOf(const QString &name);

// The built-in style of that name ("Standard" or "Marbrin", exact case), never in the file.
std::optional<TParaStyle> builtIn(const QString &name);

// The style stored in section "Sty" & `name` of the style file; a key that is missing, empty or
// does not convert takes its default, so a missing section gives the defaults throughout.
TParaStyle read(const QString &name);

// Writes the style's fourteen keys into section "Sty" & `name` of the style file in one
// replacement. On failure the file is as it was and `error` holds the reason.
bool write(const TParaStyle &style, const QString &name, QString *error = nullptr);

} // namespace stylestore
