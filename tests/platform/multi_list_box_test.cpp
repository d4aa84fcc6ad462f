/*
 * These tests drive a shown list of three items, both by direct calls and by simulated mouse and
 * key events, and compare the result with what its handlers recorded. The click handler stores the
 * whole selection at each click, so one comparison checks how many clicks ran, in which order, and
 * what each could already see. The items go in before the handlers are attached, and both
 * recordings start empty for each test.
 */
#include "platform/failure.h"
#include "platform/multi_list_box.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class MultiListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(200, 120);
        for (const char* text : {"Bordeaux - Mérignac", "Lyon - Bron", "Paris - Orly"}) {
            list.AddItem(text);
        }
        list.setClickHandler([this] { seen.push_back(selection()); });
        list.setDblClickHandler([this] { doubleClicks.push_back(list.ListIndex()); });
        list.show();
        QApplication::processEvents();
    }

    // The point is in viewport coordinates, so the mouse events go to list.viewport() and not to
    // the list itself.
    QPoint centreOf(int position) { return list.visualItemRect(list.item(position)).center(); }

    std::vector<bool> selection() const {
        std::vector<bool> selected;
        for (int i = 0; i < list.ListCount(); ++i) {
            selected.push_back(list.Selected(i));
        }
        return selected;
    }

    MultiListBox list;
    std::vector<std::vector<bool>> seen; // the selection as each click saw it
    std::vector<int> doubleClicks;
};

TEST_F(MultiListBoxTest, AClickTogglesOneItemAndEveryChangeClicksOnce) {
    list.setSelected(0, true);
    list.setSelected(0, true);
    EXPECT_EQ(seen.size(), 1u) << "no change, no click";

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(2));
    EXPECT_EQ(list.ListIndex(), 2);
    // Item 0 is already selected, so this click takes it out and leaves the focus on it. Down then
    // moves to item 1 without a click, and Space toggles that item, which gives the last two
    // entries below.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(0));
    QTest::keyClick(&list, Qt::Key_Down); // moves the focus only
    EXPECT_EQ(list.ListIndex(), 1);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(
        seen,
        (std::vector<std::vector<bool>>{
            {true, false, false}, {true, false, true}, {false, false, true}, {false, true, true}}));

    list.setListIndex(0);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, true})) << "the focus selects nothing";

    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(seen.size(), 4u) << "a clear runs no click";
}

TEST_F(MultiListBoxTest, ADoubleClickTogglesOnceThenRunsItsHandler) {
    list.setSelected(1, true);
    // Selecting the item ran a click of its own; dropping it leaves only what the mouse causes.
    seen.clear();
    // What the system sends: a press and a release, then the double click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{{false, false, false}}));
    EXPECT_EQ(doubleClicks, (std::vector<int>{1}));
}

TEST_F(MultiListBoxTest, ItemsKeepTheirDataAndAFailingHandlerReachesTheProgram) {
    list.setItemData(2, 40);
    EXPECT_EQ(list.ItemData(2), 40);
    EXPECT_EQ(list.List(1), "Lyon - Bron");
    EXPECT_THROW(list.Selected(3), Failure);

    list.setClickHandler([] { throw Failure(3024, "Couldn't find file 'database.mdb'."); });
    // The failure passes through setSelected to its caller, but the selection was made before the
    // handler ran and stays.
    EXPECT_THROW(list.setSelected(2, true), Failure);
    EXPECT_TRUE(list.Selected(2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(0)); // the list goes on
    EXPECT_TRUE(list.Selected(0));
}

} // namespace
