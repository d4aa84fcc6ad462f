// Draws the station's pictures into a data folder: the nine sky icons, the
// airport pictures with their fallback, and the splash picture. Run by hand
// (draw_artwork <data folder>) when the artwork changes; the files are kept in
// the repository, so the build does not run it.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// The sky icons' transparent colour; no visible pixel may have it.
const QColor Transparent(192, 192, 192);

// cloud() compares its fill with this value to choose the lower shade, so it works as a marker as
// well as a colour.
const QColor CloudWhite(250, 251, 253);
const QColor CloudShade(214, 220, 230);
const QColor CloudEdge(120, 128, 140);
const QColor DarkCloud(128, 136, 150);
const QColor DarkCloudEdge(70, 76, 88);
const QColor SunYellow(255, 214, 40);
const QColor SunEdge(230, 140, 0);
const QColor RainBlue(30, 100, 230);
const QColor BoltYellow(255, 230, 0);
const QColor BoltEdge(190, 120, 0);

// A cloud in a box of the icon's 16-unit grid: three puffs on a flat base.
QPainterPath cloudPath(double x, double y, double w, double h) {
    // All sizes are fractions of w and h, so callers place a cloud by its box alone. The middle
    // puff touches the top and the base touches the bottom; the side puffs stay inside, the right
    // one ending at 0.94 w.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // the puffs overlap: their union, not holes
    path.addRoundedRect(QRectF(x, y + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    path.addEllipse(QRectF(x + w * 0.08, y + h * 0.30, w * 0.38, h * 0.62));
    path.addEllipse(QRectF(x + w * 0.28, y, w * 0.46, h * 0.8));
    path.addEllipse(QRectF(x + w * 0.56, y + h * 0.22, w * 0.38, h * 0.66));
    // Merges the overlapping shapes into one outline; otherwise the pen in cloud() would also
    // stroke the arcs inside the cloud.
    return path.simplified();
}

// Fills the cloud from light at the top of its box to darker at the bottom. White fades to
// CloudShade, and another fill to a darker tone of itself, so a new cloud colour needs no shade of
// its own.
void cloud(QPainter& p, double x, double y, double w, double h, QColor fill, QColor edge) {
    const QPainterPath path = cloudPath(x, y, w, h);
    QLinearGradient shade(0, y, 0, y + h);
    shade.setColorAt(0, fill);
    shade.setColorAt(1, fill == CloudWhite ? CloudShade : fill.darker(118));
    p.setPen(QPen(edge, 0.8));
    p.setBrush(shade);
    p.drawPath(path);
}

// The eight rays stand 45 degrees apart and start 1.2 units outside the disc, leaving a gap. With
// radius 3.8 at (8, 8) they end 6.8 from the centre, between 1.2 and 14.8 on the 16-unit grid.
void sun(QPainter& p, QPointF centre, double radius, bool rays) {
    if (rays) {
        p.setPen(QPen(SunEdge, 1.1, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(centre + d * (radius + 1.2), centre + d * (radius + 3.0));
        }
    }
    // The bright spot sits up and left of the centre, as if lit from there. The far rim lies about
    // 1.42 radii from that spot, beyond the gradient's 1.3, so it is plain SunYellow.
    QRadialGradient glow(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    glow.setColorAt(0, QColor(255, 246, 160));
    glow.setColorAt(1, SunYellow);
    p.setPen(QPen(SunEdge, 0.8));
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

// Each point is the upper end of a drop, which falls to the left: length 2.2 moves 0.77 left and
// 2.2 down. Lowest drops must start high enough to end inside the grid, as 12.8 + 2.2 = 15 does.
void drops(QPainter& p, const std::vector<QPointF>& tops, double length, double width) {
    p.setPen(QPen(RainBlue, width, Qt::SolidLine, Qt::RoundCap));
    for (const auto& top : tops) {
        p.drawLine(top, top + QPointF(-length * 0.35, length));
    }
}

void bolt(QPainter& p, QPointF at, double scale) {
    const QPointF shape[] = {{1.6, 0},   {3.6, 0},   {2.4, 2.4}, {3.8, 2.4},
                             {0.6, 6.8}, {1.5, 3.4}, {0.2, 3.4}};
    QPolygonF polygon;
    for (const auto& point : shape) {
        polygon << at + point * scale;
    }
    p.setPen(QPen(BoltEdge, 0.6));
    p.setBrush(BoltYellow);
    p.drawPolygon(polygon);
}

// Three full lines through the centre, 60 degrees apart and starting from the vertical, give the
// six arms.
void flake(QPainter& p, QPointF centre, double r) {
    p.setPen(QPen(QColor(40, 120, 220), 0.9, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 3; ++k) {
        const double a = k * std::numbers::pi / 3 + std::numbers::pi / 2;
        const QPointF d(std::cos(a) * r, std::sin(a) * r);
        p.drawLine(centre - d, centre + d);
    }
}

// Drawn four times larger with smoothing, then brought down to 16 x 16 with a
// hard edge: a pixel is either the picture's or the transparent colour, so no
// grey fringe shows against the window.
QImage skyIcon(const std::function<void(QPainter&)>& draw) {
    // `draw` works in icon units from 0 to 16 whatever this factor is, because the painter is
    // scaled by it. A larger factor only gives the reduction finer detail to average.
    constexpr int Scale = 4;
    QImage large(16 * Scale, 16 * Scale, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is scaled.
        QPainter p(&large);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(Scale, Scale);
        draw(p);
    }
    // ARGB32 keeps colours unmultiplied by their alpha. An edge pixel therefore keeps its real
    // colour, not a darkened one, when it is made opaque below.
    const QImage small = large.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    QImage icon(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            QColor colour = small.pixelColor(x, y);
            // The cut lies at about 43% coverage: alpha 109 becomes transparent colour and 110
            // becomes a full picture pixel. Raising it makes thin lines such as rays and drops
            // break up sooner.
            if (colour.alpha() < 110) {
                icon.setPixelColor(x, y, Transparent);
                continue;
            }
            // Must come before the comparison: QColor equality includes alpha, and Transparent is
            // opaque, so a pixel still at alpha 200 would not match it.
            colour.setAlpha(255);
            if (colour == Transparent) {
                // One step lighter cannot be told apart by eye, but keeps this visible pixel from
                // being taken for background.
                colour = QColor(193, 193, 193);
            }
            icon.setPixelColor(x, y, colour);
        }
    }
    return icon;
}

// Reports each written path on stdout and each failure on stderr, then leaves it to the caller to
// go on or stop. QImage::save makes no folders, so the path's folder must exist already.
bool save(const QImage& image, const QString& path) {
    // 24 bits per pixel, as the old pictures were.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The key becomes the file name under icons/, and the function paints that icon in 16-unit
// coordinates. Within a function the order matters, since later shapes cover earlier ones.
bool drawSkyIcons(const QString& folder) {
    const struct {
        const char* key;
        std::function<void(QPainter&)> draw;
    } icons[] = {
        {"SUN",
         [](QPainter& p) {
             sun(p, {8, 8}, 3.8, true);
         }},
        {"RAIN",
         [](QPainter& p) {
             cloud(p, 1, 1, 14, 8.5, CloudShade, CloudEdge);
             drops(p, {{5, 10.5}, {8.5, 10.5}, {12, 10.5}, {6.8, 12.8}, {10.3, 12.8}}, 2.2, 1.1);
         }},
        {"SUNCLOUD",
         [](QPainter& p) {
             // The sun comes first so that the cloud hides its lower right part.
             sun(p, {5.5, 5.5}, 3.0, true);
             cloud(p, 4, 6.5, 11.5, 8, CloudWhite, CloudEdge);
         }},
        {"CLOUD",
         [](QPainter& p) {
             cloud(p, 5, 2, 10, 7, CloudShade, CloudEdge);
             cloud(p, 0.8, 5, 13, 9, CloudWhite, CloudEdge);
         }},
        {"STORM",
         [](QPainter& p) {
             cloud(p, 1, 0.8, 14, 8.5, DarkCloud, DarkCloudEdge);
             // Starts at y 8.2, above the cloud's base at 9.3, so the bolt must follow the cloud
             // to seem to come out of it.
             bolt(p, {5.8, 8.2}, 1.1);
         }},
        {"RAINSTORM",
         [](QPainter& p) {
             cloud(p, 1, 0.8, 14, 8.5, DarkCloud, DarkCloudEdge);
             bolt(p, {6.2, 8.2}, 1.1);
             drops(p, {{3.8, 10.5}, {12.4, 10.5}, {4.6, 13}, {13.2, 13}}, 2.0, 1.0);
         }},
        {"FOG",
         [](QPainter& p) {
             // Without rays, and before the bars, so that the fog lines cross the lower part of
             // the disc.
             sun(p, {8, 5}, 3.2, false);
             p.setPen(QPen(QColor(150, 158, 170), 1.7, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(2, 7), QPointF(14, 7));
             p.drawLine(QPointF(3.5, 10), QPointF(15, 10));
             p.drawLine(QPointF(1, 13), QPointF(12.5, 13));
         }},
        {"RAINBIG",
         [](QPainter& p) {
             cloud(p, 1, 0.8, 14, 8, DarkCloud, DarkCloudEdge);
             // Longer and thicker than RAIN's drops and in a single row: they end at 9.8 + 4.8 =
             // 14.6, which leaves room for the round caps.
             drops(p, {{3.5, 9.8}, {6.5, 9.8}, {9.5, 9.8}, {12.5, 9.8}}, 4.8, 1.4);
         }},
        {"SNOW",
         [](QPainter& p) {
             cloud(p, 1, 0.8, 14, 8, CloudWhite, CloudEdge);
             flake(p, {4, 12.6}, 2.3);
             flake(p, {11.5, 12.6}, 2.3);
         }},
    };
    bool ok = true;
    for (const auto& icon : icons) {
        // save() stands left of &&, so it runs even after a failure: one bad file does not stop
        // the remaining icons, but the result stays false.
        ok = save(skyIcon(icon.draw), folder + "/icons/" + icon.key + ".bmp") && ok;
    }
    return ok;
}

// `top` fades into `horizon` in the air; `ground` is a middle tone that runwayScene lightens at
// the horizon and darkens towards the viewer.
struct SkyColours {
    QColor top;
    QColor horizon;
    QColor ground;
};

// Morning, noon, afternoon and evening skies, so neighbouring airports differ.
const SkyColours Skies[] = {
    {{38, 104, 196}, {168, 212, 246}, {92, 140, 70}},
    {{20, 80, 170}, {130, 190, 240}, {80, 128, 60}},
    {{70, 92, 170}, {250, 196, 150}, {96, 118, 70}},
    {{28, 44, 110}, {240, 150, 110}, {70, 90, 60}},
};

// Has no outline and a height of 0.42 of its width. Callers pass a translucent colour so the sky
// shows through.
void softCloud(QPainter& p, double x, double y, double w, QColor colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(cloudPath(x, y, w, w * 0.42));
}

// `horizon` is the y where air meets land in a picture of 150 x 70. The tower hangs from it, so
// moving it moves the tower too, while the runway always ends at the lower edge.
void runwayScene(QPainter& p, const SkyColours& sky, double horizon) {
    const double width = 150;
    const double height = 70;
    QLinearGradient air(0, 0, 0, horizon);
    air.setColorAt(0, sky.top);
    air.setColorAt(1, sky.horizon);
    p.fillRect(QRectF(0, 0, width, horizon), air);
    QLinearGradient land(0, horizon, 0, height);
    land.setColorAt(0, sky.ground.lighter(125));
    land.setColorAt(1, sky.ground.darker(115));
    p.fillRect(QRectF(0, horizon, width, height - horizon), land);

    // The runway in perspective, its centre line dashes shrinking to the horizon.
    const double vanish = 82;
    QPolygonF runway;
    // The runway is 6 wide at the horizon and 96 at the lower edge, centred on x = 82.
    runway << QPointF(vanish - 3, horizon) << QPointF(vanish + 3, horizon)
           << QPointF(vanish + 48, height) << QPointF(vanish - 48, height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 66, 72));
    p.drawPolygon(runway);
    p.setBrush(QColor(245, 245, 240));
    // t is the share of the way from the horizon to the lower edge. Each dash covers t to 1.3 t
    // and the next starts at 1.55 t, so dashes and gaps grow together: 0.08, 0.124, 0.192 and on
    // to 0.716, six dashes in all.
    for (double t = 0.08; t < 1; t *= 1.55) {
        const double y1 = horizon + (height - horizon) * t;
        const double y2 = horizon + (height - horizon) * std::min(1.0, t * 1.3);
        // Widths follow the same t as the heights, so each dash is a small trapezoid that widens
        // towards the viewer.
        const double w1 = 0.15 + 1.3 * t;
        const double w2 = 0.15 + 1.3 * std::min(1.0, t * 1.3);
        QPolygonF dash;
        dash << QPointF(vanish - w1 / 2, y1) << QPointF(vanish + w1 / 2, y1)
             << QPointF(vanish + w2 / 2, y2) << QPointF(vanish - w2 / 2, y2);
        p.drawPolygon(dash);
    }

    // The control tower, right of the runway.
    const QColor tower(38, 46, 60);
    p.setBrush(tower);
    // The shaft runs 2 units below the horizon, so the tower stands in the land and not on its
    // edge.
    p.drawRect(QRectF(132, horizon - 22, 4, 24));
    QPolygonF cab;
    cab << QPointF(127.5, horizon - 28) << QPointF(140.5, horizon - 28)
        << QPointF(138.5, horizon - 21) << QPointF(129.5, horizon - 21);
    p.drawPolygon(cab);
    p.setBrush(QColor(150, 210, 235));
    p.drawRect(QRectF(129.8, horizon - 26.5, 8.4, 3));
    // Back to the dark colour after the window, for the roof and the mast.
    p.setBrush(tower);
    p.drawRect(QRectF(126.5, horizon - 30, 15, 2));
    p.drawRect(QRectF(133.5, horizon - 35, 1, 5));
}

// The shape is drawn around the origin with its nose towards +x. Points are scaled, then turned,
// then moved to `at`, though the calls stand in the opposite order. Qt turns clockwise for
// positive angles, so -14 lifts the nose. save() and restore() keep these changes from the
// caller's later drawing.
void airplane(QPainter& p, QPointF at, double scale, double angle, QColor colour) {
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath body;
    body.addRoundedRect(QRectF(-10, -1.2, 20, 2.4), 1.2, 1.2);
    p.drawPath(body);
    QPolygonF wing;
    wing << QPointF(1.5, 0) << QPointF(-3.5, -8) << QPointF(-1.2, -8) << QPointF(5, 0)
         << QPointF(-1.2, 8) << QPointF(-3.5, 8);
    p.drawPolygon(wing);
    QPolygonF tail;
    tail << QPointF(-7, 0) << QPointF(-10.5, -4) << QPointF(-9.2, -4) << QPointF(-5, 0)
         << QPointF(-9.2, 4) << QPointF(-10.5, 4);
    p.drawPolygon(tail);
    p.restore();
}

// The dark copy goes first, one pixel right and down, so the text covers it. The painter keeps
// this font and pen afterwards.
void shadowedText(QPainter& p, const QRectF& box, int flags, const QString& text, const QFont& font,
                  QColor colour) {
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(box.translated(1, 1), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

// `sky` picks the colours and also shifts the clouds and the airplane. For 5: Skies[1], clouds at
// x 93 and 73, airplane at (105, 23). It must not be negative, as the remainder would then index
// before the table.
QImage airportPicture(const QString& code, const QString& place, int sky) {
    QImage image(150, 70, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const SkyColours& colours = Skies[sky % 4];
    // Must be the first drawing: a new QImage holds undefined pixels, and the scene's two fills
    // cover all of them.
    runwayScene(p, colours, 46);
    softCloud(p, 88 + (sky * 13) % 30, 6 + sky % 3, 26, QColor(255, 255, 255, 150));
    softCloud(p, 58 + (sky * 7) % 20, 22, 16, QColor(255, 255, 255, 110));
    airplane(p, QPointF(112 - (sky * 5) % 18, 24 - sky % 4), 0.95, -14, QColor(255, 255, 255, 235));

    QFont big("DejaVu Sans");
    big.setPixelSize(21);
    big.setBold(true);
    shadowedText(p, QRectF(7, 3, 90, 26), Qt::AlignLeft | Qt::AlignVCenter, code, big, Qt::white);
    QFont small("DejaVu Sans");
    small.setPixelSize(9);
    shadowedText(p, QRectF(8, 27, 100, 12), Qt::AlignLeft | Qt::AlignVCenter, place, small,
                 QColor(255, 255, 255, 235));
    return image;
}

QImage fallbackPicture() {
    QImage image(150, 70, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient air(0, 0, 0, 70);
    air.setColorAt(0, QColor(40, 110, 200));
    air.setColorAt(1, QColor(180, 220, 248));
    p.fillRect(image.rect(), air);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 140, 70));
    // Far wider than the picture and running below it, so only the flat top of the ellipse shows,
    // as a gentle hill.
    p.drawEllipse(QRectF(-40, 56, 240, 60));

    // Sun behind a cloud, and a wind sock blowing.
    QRadialGradient glow(QPointF(112, 20), 16);
    glow.setColorAt(0, QColor(255, 246, 170));
    glow.setColorAt(1, QColor(255, 206, 40));
    p.setBrush(glow);
    p.drawEllipse(QPointF(112, 20), 12, 12);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(cloudPath(96, 20, 46, 19));

    p.setBrush(QColor(70, 70, 76));
    p.drawRect(QRectF(20, 22, 2, 40));
    QPainterPath sock;
    // The sock narrows from 12 high at the pole to 5 at its free end, over a length of 30.
    sock.moveTo(22, 23);
    sock.lineTo(52, 27);
    sock.lineTo(52, 32);
    sock.lineTo(22, 35);
    sock.closeSubpath();
    p.setBrush(QColor(240, 90, 40));
    p.drawPath(sock);
    p.setBrush(Qt::white);
    // The bands follow the sock's edges, whose top falls 4 and whose bottom rises 3 over 30 units.
    // At x = 29 the band runs from 23.93 to 34.3. Changing the sock's corners means changing these
    // slopes too.
    for (double x : {29.0, 41.0}) {
        QPolygonF band;
        const double top = 23 + (x - 22) * 4 / 30;
        const double bottom = 35 - (x - 22) * 3 / 30;
        band << QPointF(x, top) << QPointF(x + 5, top + 0.7) << QPointF(x + 5, bottom - 0.5)
             << QPointF(x, bottom);
        p.drawPolygon(band);
    }

    QFont font("DejaVu Sans");
    font.setPixelSize(15);
    font.setBold(true);
    shadowedText(p, QRectF(8, 2, 100, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromUtf8("Météo"), font, Qt::white);
    return image;
}

// Wind streaks across the sky.
void windStreaks(QPainter& p) {
    // Without this, a brush left from earlier drawing would fill the area under each open curve.
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 7; ++k) {
        const double y = 150 + k * 46;
        QPainterPath streak;
        // Both ends lie outside the 324-pixel width, so no streak is seen to start or stop. The
        // control points, 24 above and then 24 below, give the wave.
        streak.moveTo(-20, y);
        streak.cubicTo(80, y - 24, 200, y + 24, 344, y - 8);
        // Opacity cycles through 26, 32 and 38 while the width alternates between 2 and 3, so
        // neighbouring streaks differ.
        p.setPen(QPen(QColor(255, 255, 255, 26 + 6 * (k % 3)), 2 + k % 2));
        p.drawPath(streak);
    }
}

// A wind dial: the ring, its compass points, and the arrow with its dot on the
// windward end.
void windDial(QPainter& p, QPointF centre, double radius) {
    p.setPen(QPen(QColor(255, 255, 255, 220), 3));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // Marks stand every 22.5 degrees, clockwise from north: (sin a, -cos a) points up for a = 0
    // because y grows downwards. Each fourth mark, at a compass letter, is 14 long instead of 6.
    for (int k = 0; k < 16; ++k) {
        const double a = k * std::numbers::pi / 8;
        const double inner = k % 4 == 0 ? radius - 16 : radius - 8;
        const QPointF d(std::sin(a), -std::cos(a));
        p.drawLine(centre + d * inner, centre + d * (radius - 2));
    }
    QFont points("DejaVu Sans");
    points.setPixelSize(15);
    points.setBold(true);
    p.setFont(points);
    p.setPen(Qt::white);
    const struct {
        const char* name;
        double dx;
        double dy;
    } names[] = {{"N", 0, -1}, {"E", 1, 0}, {"S", 0, 1}, {"W", -1, 0}};
    for (const auto& name : names) {
        const QPointF at = centre + QPointF(name.dx, name.dy) * (radius - 30);
        p.drawText(QRectF(at.x() - 12, at.y() - 10, 24, 20), Qt::AlignCenter, name.name);
    }
    // 225 degrees is south-west, so the windward end lies left of and below the centre: with
    // radius 92, about 49.5 pixels each way.
    const double angle = 225 * std::numbers::pi / 180;
    const QPointF windward = centre + QPointF(std::sin(angle), -std::cos(angle)) * (radius - 22);
    const QPointF lee = centre - QPointF(std::sin(angle), -std::cos(angle)) * (radius - 22);
    p.setPen(QPen(QColor(150, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(windward, lee);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(150, 0, 0));
    // Drawn after the line so that the dot covers its end.
    p.drawEllipse(windward, 11, 11);
}

// The name and what it is, across the top.
void splashTitle(QPainter& p, int width) {
    QFont title("DejaVu Sans");
    title.setPixelSize(66);
    title.setBold(true);
    shadowedText(p, QRectF(0, 44, width, 80), Qt::AlignCenter, "Zarvo", title, Qt::white);
    QFont line("DejaVu Sans");
    line.setPixelSize(15);
    shadowedText(p, QRectF(0, 116, width, 22), Qt::AlignCenter,
                 QString::fromUtf8("wind & weather station"), line, QColor(230, 240, 255));
}

// Hills and a runway at the bottom, and an airplane above them.
void hillsAndRunway(QPainter& p) {
    // The coordinates are fixed for the 324 x 537 splash. Both hills reach below its lower edge,
    // so only their tops show, and the nearer one overlaps the first.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(74, 126, 66));
    p.drawEllipse(QRectF(-120, 462, 420, 160));
    p.setBrush(QColor(92, 146, 76));
    p.drawEllipse(QRectF(110, 474, 380, 140));
    QPolygonF runway;
    runway << QPointF(150, 470) << QPointF(174, 470) << QPointF(232, 537) << QPointF(92, 537);
    p.setBrush(QColor(64, 66, 72));
    p.drawPolygon(runway);
    p.setBrush(QColor(245, 245, 240));
    // The gaps between the starts grow from 16 to 20, a hint of perspective; the dashes themselves
    // keep one size.
    for (double y : {476.0, 492.0, 512.0}) {
        p.drawRect(QRectF(160.5, y, 3, 9));
    }
    airplane(p, QPointF(250, 420), 2.2, -16, QColor(255, 255, 255, 240));
}

// Paints from back to front: the air fills every pixel of the new image, then come the streaks,
// the dial, the title and the ground. The footer goes last because it lies over the hills.
QImage splashPicture() {
    const int width = 324;
    const int height = 537;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient air(0, 0, 0, height);
    air.setColorAt(0, QColor(14, 42, 98));
    air.setColorAt(0.55, QColor(48, 118, 196));
    air.setColorAt(1, QColor(170, 214, 246));
    p.fillRect(image.rect(), air);

    windStreaks(p);
    windDial(p, QPointF(width / 2.0, 300), 92);
    splashTitle(p, width);
    hillsAndRunway(p);

    QFont foot("DejaVu Sans");
    foot.setPixelSize(11);
    // The box ends 8 pixels before the right edge, which is the margin of the right-aligned text.
    shadowedText(p, QRectF(0, 512, width - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
                 QString::fromUtf8("METAR · vent · pression"), foot, Qt::white);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is made, since Qt chooses its platform then. With
    // "offscreen" the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Checked after the application is made, because Qt takes the options it knows out of argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_artwork <data folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = drawSkyIcons(folder);

    const struct {
        const char* code;
        const char* place;
    } airports[] = {
        {"LFPG", "Paris CDG"},      {"LFLL", "Lyon"},
        {"LFBD", "Bordeaux"},       {"LFMN", "Nice"},
        {"LFPO", "Paris Orly"},     {"LFTH", "Toulon Hyères"},
        {"LFRB", "Brest"},          {"EGLL", "London Heathrow"},
        {"EDDF", "Frankfurt Main"}, {"KJFK", "New York JFK"},
        {"CYUL", "Montréal"},
    };
    // The position in the table decides each airport's sky, so inserting or moving an entry
    // changes the pictures of those after it.
    int sky = 0;
    for (const auto& airport : airports) {
        ok = save(airportPicture(airport.code, QString::fromUtf8(airport.place), sky++),
                  folder + "/Images/" + airport.code + ".BMP") &&
             ok;
    }
    ok = save(fallbackPicture(), folder + "/Images/METEO2.BMP") && ok;
    ok = save(splashPicture(), folder + "/splash.bmp") && ok;
    // One failed file is enough for exit code 1, though the others have still been written.
    return ok ? 0 : 1;
}
