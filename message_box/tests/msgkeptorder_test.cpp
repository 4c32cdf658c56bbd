// The orders of the bag and of the look file against the property table: each lists exactly
// the properties the table keeps there, each once.
#include <gtest/gtest.h>
#include <set>

#include "msgkeptorder.h"

using namespace msgprops;

// Gathers the ids the table marks inBag. The bag order must hold these 73 exactly, with no
// duplicate since the set and the vector have the same size, running from AppPath to
// wavEnterButton; SendMethode and AppTitle stay out.
TEST(MsgKeptOrder, TheBagListsEveryKeptPropertyOnce)
{
    std::set<Id> kept;
    for (int id = 0; id < Count; ++id)
        if (table()[size_t(id)].inBag)
            kept.insert(Id(id));
    const std::vector<Id> &order = bagOrder();
    EXPECT_EQ(order.size(), 73u);
    EXPECT_EQ(std::set<Id>(order.begin(), order.end()), kept);
    EXPECT_EQ(std::set<Id>(order.begin(), order.end()).size(), order.size());
    EXPECT_EQ(property(order.front()).name, "AppPath");
    EXPECT_EQ(property(order.back()).name, "wavEnterButton");
    EXPECT_FALSE(kept.count(SendMethode) || kept.count(AppTitle));
}

// For each look section, its keys must equal the table's ids for that section, each once, 57 in
// all, with the sections in a fixed order.
TEST(MsgKeptOrder, EachLookSectionListsItsPropertiesOnce)
{
    size_t total = 0;
    for (const LookSectionKeys &s : lookSections()) {
        std::set<Id> inTable;
        for (int id = 0; id < Count; ++id)
            if (table()[size_t(id)].look == s.section)
                inTable.insert(Id(id));
        EXPECT_EQ(std::set<Id>(s.keys.begin(), s.keys.end()), inTable) << s.name.toStdString();
        EXPECT_EQ(inTable.size(), s.keys.size()) << s.name.toStdString();
        total += s.keys.size();
    }
    EXPECT_EQ(total, 57u);
    std::vector<QString> names;
    for (const LookSectionKeys &s : lookSections())
        names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<QString>{"STRING", "SPACE", "SIZE", "SOUND", "COMMON"}));
}
