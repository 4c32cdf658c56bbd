#pragma once

#include <QString>
#include <cstdint>

// The word the popup menu shows after "&Annuler" or "&Rétablir" for the kind of an undo step,
// as the box numbers them: 0 "Der Action", 1 "Frappe", 2 "Suppr.", 3 "Glisser/Dépl.",
// 4 "Couper", 5 "Coller"; any other number gives the empty string.
QString NomTypeAction(std::int32_t kind);
