/*
 * Checks the sky pictures by their pixels, then the whole day graph by rendering it in a real
 * window. The second test builds a day of rows, lets drawDay paint on a Canvas, adds the layout's
 * lines, captions and icons itself, then grabs the window and samples single pixels. Places are in
 * twips, 15 to the pixel, until they reach Qt or the grabbed image. QPixmap and QWidget need a
 * QApplication to exist before these tests run.
 */
#include "station/day_graph.h"

#include "core/wind.h"
#include "platform/canvas.h"
#include "station/sky_pictures.h"
#include "tests/station/day_graph_rows.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using day_graph_rows::rowAt;
using day_graph_rows::slotCentre;

constexpr Rgb PaleYellow{255, 255, 192};
constexpr Rgb PalePink{255, 192, 255};

TEST(SkyPictures, EveryKeyIsSixteenPixelsSquareWithItsGreyTransparent) {
    for (const auto key : SkyPictureKeys) {
        const QPixmap picture = skyPicture(key);
        ASSERT_FALSE(picture.isNull()) << key;
        EXPECT_EQ(picture.size(), QSize(16, 16)) << key;
        const QImage image = picture.toImage();
        int clear = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                clear += qAlpha(image.pixel(x, y)) == 0 ? 1 : 0;
            }
        }
        EXPECT_GT(clear, 0) << key;
        // More than 40 of the 256 pixels must not be fully transparent, so a blank picture fails
        // here, while the check above fails one without a transparent ground.
        EXPECT_LT(clear, 256 - 40) << key << ": something is drawn";
    }
    EXPECT_TRUE(skyPicture("RAINBOW").isNull());
    EXPECT_EQ(splashPicture().size(), QSize(324, 537));
}

// Takes a place in twips and truncates it to a pixel: y 1861 is 124.07 pixels, so row 124.
Rgb pixelAt(const QImage& image, double xTwips, double yTwips) {
    const QColor colour =
        image.pixelColor(static_cast<int>(xTwips / 15), static_cast<int>(yTwips / 15));
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// The graph as the main window shows it: the drawing on the canvas, the line
// controls over it, the hour captions and the sky pictures.
TEST(DayGraphOnCanvas, BarsAndCurvesShowAtTheirPlaces) {
    fillWindPalette();
    const DayLayout layout;
    QWidget window;
    window.resize(static_cast<int>(layout.ClientWidth / 15),
                  static_cast<int>(layout.ClientHeight / 15));
    Canvas canvas(&window);
    canvas.resize(window.size());
    canvas.setBackColor({255, 255, 255});

    std::vector<DayRow> rows;
    // Slots 0 to 46 get a row; 23:30 stays empty for the last check. Slots such as 3 and 8 have no
    // temperature, so that curve has gaps to join across.
    for (int slot = 0; slot < SlotCount - 1; ++slot) {
        auto row = rowAt(slot / 2, slot % 2 == 0 ? 0 : 30);
        row.forcenoeuds = static_cast<std::int16_t>(4 + (slot * 7) % 22);
        row.orientationdegré = std::to_string((slot * 15) % 360);
        row.pression = static_cast<std::int16_t>(1020 + (slot % 12) / 2);
        if (slot % 5 != 3) {
            row.température = static_cast<std::int16_t>(-2 + slot / 3);
        }
        row.nuage = slot % 8 < 4 ? "" : " A few clouds";
        row.temps = slot % 16 > 11 ? "pluie" : "";
        rows.push_back(row);
    }
    // The formulas above would give slot 20 a speed of 4 + 140 % 22 = 12 knots and 1024 hPa. With
    // 20 knots the bar's top is near y 2717, between the samples at 3450 and 2600.
    rows[20].forcenoeuds = 20; // class 4
    rows[20].pression = 1020;
    const auto drawing = drawDay(canvas, rows, layout);

    for (const auto& line : layout.Vline) {
        canvas.Line(line.X1, line.Y1, line.X2, line.Y2, line.BorderColor);
    }
    for (const auto& [member, line] : layout.Line1) {
        canvas.Line(line.X1, line.Y1, line.X2, line.Y2, line.BorderColor);
    }
    const auto& axis = layout.MaxFKNT;
    canvas.Line(axis.X1, axis.Y1, axis.X2, axis.Y2, axis.BorderColor);
    // Declared after window, so the labels are destroyed first and leave their parent. The other
    // way round, the window would delete them and the unique_ptrs would do so again.
    std::vector<std::unique_ptr<QLabel>> labels;
    for (int h = 0; h < HourCount; ++h) {
        const auto& caption = layout.Label8[static_cast<std::size_t>(h)];
        auto text = std::make_unique<QLabel>(QString::fromStdString(caption.Caption), &window);
        text->setGeometry(static_cast<int>(caption.geometry.Left / 15),
                          static_cast<int>(caption.geometry.Top / 15),
                          static_cast<int>(caption.geometry.Width / 15),
                          static_cast<int>(caption.geometry.Height / 15));
        text->setAlignment(Qt::AlignCenter);
        labels.push_back(std::move(text));
        if (const auto& key = drawing.ICO[static_cast<std::size_t>(h)]) {
            auto icon = std::make_unique<QLabel>(&window);
            icon->setPixmap(skyPicture(*key));
            const auto& place = layout.ICO[static_cast<std::size_t>(h)];
            icon->setGeometry(static_cast<int>(place.Left / 15), static_cast<int>(place.Top / 15),
                              16, 16);
            labels.push_back(std::move(icon));
        }
    }
    window.show();
    QApplication::processEvents();
    const QImage shown = window.grab().toImage();
    EXPECT_TRUE(
        shown.save(QString::fromStdString(test_support::outputFile("day_graph.png").string())));

    EXPECT_EQ(pixelAt(shown, slotCentre(20), 3450), WindPalette[4]) << "the 10:00 bar";
    EXPECT_EQ(pixelAt(shown, slotCentre(20), 2600), Rgb({255, 255, 255})) << "above the bar";
    // The 1020 hPa point of 10:00 at y 1861.
    EXPECT_EQ(pixelAt(shown, slotCentre(20), 1861), PaleYellow);
    // 75 twips are 5 pixels, more than the point's radius of 48 twips, so the background shows.
    EXPECT_EQ(pixelAt(shown, slotCentre(20), 1861 - 75), Rgb({255, 255, 255}));
    // The 6 °C point of 12:00 at y 2282.
    EXPECT_EQ(pixelAt(shown, slotCentre(24), 2282), PalePink);
    EXPECT_EQ(pixelAt(shown, slotCentre(47), 3450), Rgb({255, 255, 255})) << "no row at 23:30";
}

} // namespace
