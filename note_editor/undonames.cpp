/*
 * Maps an undo step's kind number to its label, checking bounds before indexing the table.
 */
#include "undonames.h"

#include <iterator>

QString NomTypeAction(std::int32_t kind)
{
    static const char *const kWords[] = {"Der Action",    "Frappe", "Suppr.",
                                         "Glisser/Dépl.", "Couper", "Coller"};
    if (kind < 0 || kind >= std::int32_t(std::size(kWords)))
        return {};
    return QString::fromUtf8(kWords[kind]);
}
