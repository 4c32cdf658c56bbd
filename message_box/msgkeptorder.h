#pragma once

#include <QString>
#include <vector>

#include "msgproperties.h"

// The orders in which the message box control keeps its properties: the property bag's entries
// (the properties whose bag column is set) and the look file's sections with their keys (the
// properties of each look section).
namespace msgprops {

const std::vector<Id> &bagOrder();

struct LookSectionKeys {
    LookSection section;
    QString name;
    std::vector<Id> keys;
};
// STRING, SPACE, SIZE, SOUND, COMMON, each with its keys in the file's order.
const std::vector<LookSectionKeys> &lookSections();

} // namespace msgprops
