/*
 * These tests exercise the canvas, the list box and the combo box as live widgets, with events
 * processed after each is shown. Canvas tests draw in twips, grab the widget through its paint
 * event, and read single pixels; at 15 twips to a pixel, 1500 twips is pixel 100. The list and
 * combo tests mix calls by the program with simulated user input, and a handler records ListIndex
 * at each click. Together they fix when a click runs, what it sees, and where a failure in the
 * handler ends up.
 */
#include "core/wind.h"
#include "platform/canvas.h"
#include "platform/combo_box.h"
#include "platform/failure.h"
#include "platform/list_box.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb ArrowRed{150, 0, 0};

// Reduces a pixel to the Rgb type the drawing calls take, dropping alpha, so the two can be
// compared directly.
Rgb pixelAt(const QImage& image, int x, int y) {
    const QColor colour = image.pixelColor(x, y);
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// What the screen shows of the canvas, painted through its paint event.
QImage shown(Canvas& canvas) {
    return canvas.grab().toImage();
}

void save(Canvas& canvas, const char* name) {
    EXPECT_TRUE(
        canvas.grab().save(QString::fromStdString(test_support::outputFile(name).string())));
}

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.resize(200, 200); // 3000 x 3000 twips
        canvas.setBackColor(White);
        canvas.show();
        QApplication::processEvents();
    }

    Canvas canvas;
};

TEST_F(CanvasTest, TheArrowKeepsAcrossHideAndShowUntilCleared) {
    // Centre (100, 100) in pixels; a line 90 pixels long with the dot at the top.
    std::int16_t size = 1500;
    // The 1500 twips are 100 pixels for the centre. A 90-pixel line around it runs from y 55 to y
    // 145, which is where the sampled points below come from.
    DrawWindArrow(1500, 1500, 0, canvas, size);
    save(canvas, "canvas_wind_arrow.png");

    auto image = shown(canvas);
    EXPECT_EQ(pixelAt(image, 100, 55), ArrowRed) << "the dot at the windward end";
    EXPECT_EQ(pixelAt(image, 100, 53), Black) << "the dot's outline, in the foreground colour";
    EXPECT_EQ(pixelAt(image, 100, 100), ArrowRed);
    EXPECT_EQ(pixelAt(image, 100, 144), ArrowRed);
    EXPECT_EQ(pixelAt(image, 100, 147), White) << "no dot at the lee end";
    // Two pixels left of the shaft is blank, so the line is thin here and no dot widens it.
    EXPECT_EQ(pixelAt(image, 98, 144), White);

    // Nothing is drawn again after this, so what shows later must come from a picture the canvas
    // keeps.
    canvas.hide();
    QApplication::processEvents();
    canvas.show();
    QApplication::processEvents();
    image = shown(canvas);
    EXPECT_EQ(pixelAt(image, 100, 55), ArrowRed);
    EXPECT_EQ(pixelAt(image, 100, 100), ArrowRed);

    canvas.Cls();
    image = shown(canvas);
    EXPECT_EQ(pixelAt(image, 100, 55), White);
    EXPECT_EQ(pixelAt(image, 100, 100), White);
}

// The first pixel from (x, y) upwards that differs from the one at (x, y).
int edgeAbove(const QImage& image, int x, int y) {
    // Climbs while the colour stays the same. With no edge on the way it stops at y 0, still on
    // the starting colour, so a check for an outline colour there fails.
    const Rgb inside = pixelAt(image, x, y);
    while (y > 0 && pixelAt(image, x, y) == inside) {
        --y;
    }
    return y;
}

TEST_F(CanvasTest, CirclesAndBoxesAreFilledOnlyWhenTheFillStyleIsSolid) {
    const Rgb outline{0, 0, 255};
    const Rgb fill{255, 255, 192};
    canvas.setFillColor(fill);
    canvas.setFillStyle(Surface::FillSolid);
    // The centre is at pixel 50 and the radius is 40, so the top edge is expected at y 10, give or
    // take a pixel for the outline's drawing.
    canvas.Circle(750, 750, 600, outline); // (50, 50), radius 40 pixels
    // In pixels the box runs from (120, 20) to (180, 80), so (150, 50) is its middle.
    canvas.Box(1800, 300, 2700, 1200, outline);
    canvas.setFillStyle(Surface::FillTransparent);
    canvas.Circle(750, 2250, 600, outline);
    canvas.Box(1800, 1800, 2700, 2700, outline);
    save(canvas, "canvas_fills.png");

    const auto image = shown(canvas);
    EXPECT_EQ(pixelAt(image, 50, 50), fill);
    const int top = edgeAbove(image, 50, 50);
    EXPECT_NEAR(top, 10, 1);
    EXPECT_EQ(pixelAt(image, 50, top), outline);
    EXPECT_EQ(pixelAt(image, 150, 50), fill);
    EXPECT_EQ(pixelAt(image, 120, 50), outline) << "the box's left edge at x 1800 twips";
    EXPECT_EQ(pixelAt(image, 150, 20), outline) << "its top edge at y 300 twips";

    // The fill colour is still set, but a transparent style must leave the inside as the
    // background while the outline is drawn.
    EXPECT_EQ(pixelAt(image, 50, 150), White);
    EXPECT_EQ(pixelAt(image, 50, edgeAbove(image, 50, 150)), outline);
    EXPECT_EQ(pixelAt(image, 150, 150), White);
    EXPECT_EQ(pixelAt(image, 120, 150), outline);
}

TEST_F(CanvasTest, DrawWidthCountsPixels) {
    canvas.setDrawWidth(5);
    canvas.Line(300, 1500, 2700, 1500, ArrowRed); // y 100 pixels
    const auto image = shown(canvas);
    // Five pixels centred on y 100 cover 98 to 102. The blank checks at 96 and 104 leave one pixel
    // of slack on each side.
    EXPECT_EQ(pixelAt(image, 100, 98), ArrowRed);
    EXPECT_EQ(pixelAt(image, 100, 102), ArrowRed);
    EXPECT_EQ(pixelAt(image, 100, 96), White);
    EXPECT_EQ(pixelAt(image, 100, 104), White);
}

TEST_F(CanvasTest, PrintedTextStandsBelowTheCurrentPosition) {
    EXPECT_DOUBLE_EQ(canvas.ScaleWidth(), 3000);
    EXPECT_DOUBLE_EQ(canvas.ScaleHeight(), 3000);
    const double height = canvas.TextHeight("99 Nds ");
    EXPECT_GT(height, 120);
    EXPECT_LT(height, 300);
    EXPECT_DOUBLE_EQ(canvas.TextHeight("a\r\nb"), 2 * height);
    const double smallWidth = canvas.TextWidth("99 Nds ");
    canvas.setFontSize(16);
    EXPECT_GT(canvas.TextWidth("99 Nds "), 1.5 * smallWidth);
    // Back to the size at which height was measured; the position and the ink check below both
    // depend on it.
    canvas.setFontSize(8.25);

    canvas.setForeColor(Black);
    canvas.setCurrentX(300);
    canvas.setCurrentY(1500);
    canvas.Print("Relevé Météo");
    EXPECT_EQ(canvas.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(canvas.CurrentY(), 1500 + height);
    save(canvas, "canvas_text.png");

    const auto image = shown(canvas);
    int dark = 0;
    int outside = 0;
    // Text printed at (300, 1500) twips starts at pixel (20, 100). The scan begins ten rows higher
    // and covers the full width, so ink above, left of or below the line counts as outside and
    // fails the test.
    for (int y = 90; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Half lightness is the threshold, so the faint edges of smoothed letters don't count
            // as marks.
            const bool marked = image.pixelColor(x, y).lightness() < 128;
            const bool inside = x >= 20 && y >= 100 && y < 100 + height / 15;
            (inside ? dark : outside) += marked ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(CanvasTest, ADrawingMadeBeforeTheCanvasIsShownOrGrowsStays) {
    Canvas hidden;
    hidden.resize(100, 100);
    hidden.setBackColor(White);
    hidden.Line(0, 750, 1500, 750, ArrowRed);
    // The shrink cuts the view to 50 pixels before it grows to 160. The pixel sampled at x 80 was
    // out of view in between and must still hold the line, which ends at 100; x 150 is new area in
    // the background colour.
    hidden.resize(50, 50);
    hidden.resize(160, 100);
    hidden.show();
    QApplication::processEvents();
    const auto image = shown(hidden);
    EXPECT_EQ(pixelAt(image, 80, 50), ArrowRed);
    EXPECT_EQ(pixelAt(image, 150, 50), White);
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(200, 120);
        list.AddItem("   Bordeaux - Mérignac");
        list.AddItem("   Lyon - Bron");
        list.AddItem(" * Paris - Orly");
        list.setClickHandler([this] { seen.push_back(list.ListIndex()); });
        list.show();
        QApplication::processEvents();
    }

    // Goes through the same mouse events as a real user, so nothing in the test can catch what a
    // handler throws.
    void userClicks(int position) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(position)).center());
    }

    ListBox list;
    std::vector<int> seen; // ListIndex as each click saw it
};

TEST_F(ListBoxTest, EveryChangeOfSelectionClicksOnceAndAClearDoesNot) {
    list.setListIndex(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    list.setListIndex(1);
    EXPECT_EQ(seen, (std::vector<int>{1})) << "no change, no click";
    EXPECT_EQ(list.Text(), "   Lyon - Bron");

    userClicks(2);
    EXPECT_EQ(list.ListIndex(), 2);
    // The item is already selected, so this adds nothing. Up then moves from 2 to 1, which makes
    // the record 1, 2, 1.
    userClicks(2);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(list.selectedItems().size(), 1);

    list.Clear();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(seen.size(), 3u) << "a clear leaves no selection without a click";

    list.AddItem("   Lyon - Bron");
    list.setItemData(0, 7);
    list.setListIndex(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0}));
    // Taking the selection away by index is a change like any other and clicks with -1, unlike
    // Clear.
    list.setListIndex(-1);
    EXPECT_EQ(list.selectedItems().size(), 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0, -1}));
}

TEST_F(ListBoxTest, TheUserMovesTheSelectionButNeverTakesItAway) {
    userClicks(1);
    // A plain Qt list would deselect the item on a Ctrl-click and drop the selection on a click in
    // the empty space below. Here both must leave item 1 selected and run no click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualItemRect(list.item(1)).center());
    const QPoint belowTheItems = list.visualItemRect(list.item(2)).bottomLeft() + QPoint(5, 20);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, belowTheItems);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(ListBoxTest, ItemsKeepTheirOrderTextAndData) {
    list.setItemData(0, 12);
    list.setItemData(2, 3);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(0), "   Bordeaux - Mérignac");
    EXPECT_EQ(list.List(2), " * Paris - Orly");
    EXPECT_EQ(list.ItemData(0), 12);
    // An item whose data was never set reads as 0.
    EXPECT_EQ(list.ItemData(1), 0);
    EXPECT_EQ(list.ItemData(2), 3);
    try {
        // With three items the last index is 2, so 3 must throw; reaching the next line is itself
        // a failure.
        list.ItemData(3);
        ADD_FAILURE() << "a fourth item";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), failure_number::InvalidPropertyArrayIndex);
    }
}

TEST_F(ListBoxTest, AFailingHandlerReachesTheProgramThatSetTheSelection) {
    list.setClickHandler([] { throw Failure(3024, "Couldn't find file 'database.mdb'."); });
    try {
        list.setListIndex(2);
        ADD_FAILURE() << "the failure was lost";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 3024);
    }
    // The selection was made before the handler threw and is not rolled back.
    EXPECT_EQ(list.ListIndex(), 2);
    userClicks(0); // nobody to hand it to: the list goes on
    EXPECT_EQ(list.ListIndex(), 0);
    // An empty function removes the handler, so later changes are silent.
    list.setClickHandler({});
    EXPECT_NO_THROW(list.setListIndex(1));
}

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        combo.resize(120, 24);
        // The handler is attached before the items go in, so a click caused by AddItem would show
        // up in seen.
        combo.setClickHandler([this] { seen.push_back(combo.ListIndex()); });
        for (const char* date : {"02/12/2003", "03/12/2003", "15/01/2004"}) {
            combo.AddItem(date);
        }
        combo.show();
        QApplication::processEvents();
    }

    ComboBox combo;
    std::vector<int> seen; // ListIndex as each click saw it
};

TEST_F(ComboBoxTest, NothingIsChosenUntilTheProgramOrTheUserChooses) {
    EXPECT_EQ(combo.ListIndex(), -1);
    // A plain QComboBox picks its first item when filled from empty; this one must stay at -1
    // until something is chosen.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
    EXPECT_TRUE(seen.empty()) << "adding items does not click";
    EXPECT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.List(2), "15/01/2004") << "in the order added";
    EXPECT_FALSE(combo.isEditable());

    combo.setListIndex(2);
    combo.setListIndex(2);
    EXPECT_EQ(seen, (std::vector<int>{2})) << "no change, no click";
    EXPECT_EQ(combo.currentText(), "15/01/2004");
    QTest::keyClick(&combo, Qt::Key_Up); // the user
    EXPECT_EQ(combo.Text(), "03/12/2003");
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));

    combo.Clear();
    EXPECT_EQ(combo.ListIndex(), -1);
    combo.AddItem("09/03/2024");
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(seen.size(), 2u) << "a clear and a refill do not click";
    combo.setListIndex(0);
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
    combo.setItemData(0, 5);
    EXPECT_EQ(combo.ItemData(0), 5);
    try {
        // The refilled box holds one item, so index 1 is out of range. Setting the index fails as
        // an invalid property value, not as an array index.
        combo.setListIndex(1);
        ADD_FAILURE() << "a second item";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), failure_number::InvalidPropertyValue);
    }
}

TEST_F(ComboBoxTest, AFailingHandlerReachesTheProgramThatChose) {
    combo.setClickHandler([] { throw Failure(3024, "Couldn't find file 'database.mdb'."); });
    try {
        combo.setListIndex(1);
        ADD_FAILURE() << "the failure was lost";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 3024);
    }
    EXPECT_EQ(combo.ListIndex(), 1);
    // The throwing handler is still attached. The choice moves from 1 to 2 all the same, and the
    // failure must not escape through the key event.
    QTest::keyClick(&combo, Qt::Key_Down); // nobody to hand it to: the list goes on
    EXPECT_EQ(combo.ListIndex(), 2);
    combo.setClickHandler({});
    EXPECT_NO_THROW(combo.setListIndex(0));
}

} // namespace
