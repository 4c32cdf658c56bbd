#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "richtext/richtextbox.h"

namespace ctl::test {

// A shown box of a known size on the offscreen platform, in a fresh widget application.
class BoxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Selects [start, start + length) in box positions.
    void select(int start, int length);

    std::unique_ptr<RichTextBox> box;
};

// True when the variant is the run time's Null.
bool isNullValue(const QVariant &value);

} // namespace ctl::test
