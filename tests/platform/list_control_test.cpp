/*
 * Checks the selection, bounds and tag behaviour of a list control through MemoryList. Each test
 * builds its own list, so no state passes between them. Selection changes are observed through a
 * click handler that records the index, and rejected positions through the number carried by the
 * Failure they throw.
 */
#include "platform/list_control.h"

#include "platform/failure.h"
#include "tests/support/memory_list.h"

#include <gtest/gtest.h>

namespace {

using test_support::MemoryList;

// Gives 0 when the step completes without a Failure; exceptions of other types pass through to the
// test.
int failureNumber(const std::function<void()>& step) {
    try {
        step();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

TEST(ListControl, SettingTheSelectedPositionRunsTheHandlerOnChangeOnly) {
    MemoryList list;
    std::vector<int> seen;
    // Reading the index inside the handler also checks that the new position is already in place
    // when it runs.
    list.setClickHandler([&] { seen.push_back(list.ListIndex()); });
    list.AddItem("   Bordeaux - Mérignac");
    list.AddItem("   Lyon - Bron");
    list.setItemData(1, 42);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), "");

    list.setListIndex(1);
    list.setListIndex(1);
    list.setListIndex(0);
    list.setListIndex(-1);
    EXPECT_EQ(seen, (std::vector<int>{1, 0, -1}));

    // Selecting again adds the fourth entry to seen and gives Clear a real selection to drop, from
    // 1 to -1.
    list.setListIndex(1);
    EXPECT_EQ(list.Text(), "   Lyon - Bron");
    EXPECT_EQ(list.ItemData(1), 42);
    list.Clear();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(seen.size(), 4u) << "a clear runs no handler";
}

TEST(ListControl, PositionsOutsideTheListFail) {
    MemoryList list;
    list.AddItem("a");
    // With one item, -1 (no selection) and 0 are the accepted positions, so 1 and -2 sit just
    // outside either end.
    EXPECT_EQ(failureNumber([&] { list.setListIndex(1); }), failure_number::InvalidPropertyValue);
    EXPECT_EQ(failureNumber([&] { list.setListIndex(-2); }), failure_number::InvalidPropertyValue);
    EXPECT_EQ(failureNumber([&] { list.ItemData(1); }), failure_number::InvalidPropertyArrayIndex);
    EXPECT_EQ(failureNumber([&] { list.setItemData(-1, 0); }),
              failure_number::InvalidPropertyArrayIndex);
    EXPECT_EQ(failureNumber([&] { list.List(1); }), failure_number::InvalidPropertyArrayIndex);
    EXPECT_EQ(list.clicks(), 0);

    list.Clear();
    EXPECT_EQ(failureNumber([&] { list.setListIndex(0); }), failure_number::InvalidPropertyValue)
        << "an empty list has no first item to select";
    EXPECT_EQ(list.clicks(), 0);
}

TEST(ListControl, TheTagIsText) {
    MemoryList list;
    EXPECT_EQ(list.Tag(), "");
    list.setTag("1");
    EXPECT_EQ(list.Tag(), "1");
}

} // namespace
