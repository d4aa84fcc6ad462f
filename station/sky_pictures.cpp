#include "station/sky_pictures.h"

#include "station/day_graph.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <mutex>

// The pictures are compiled into this static library; nothing else refers to
// them, so they are registered by name before the first use. Outside any
// namespace, as the registration's declaration must be.
static void registerPictures() {
    static std::once_flag registered;
    std::call_once(registered, [] { Q_INIT_RESOURCE(station); });
}

QPixmap skyPicture(std::string_view key) {
    if (std::find(SkyPictureKeys.begin(), SkyPictureKeys.end(), key) == SkyPictureKeys.end()) {
        return {};
    }
    registerPictures();
    QImage image(QStringLiteral(":/icons/") +
                 QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())) +
                 QStringLiteral(".bmp"));
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparentKey = qRgb(192, 192, 192);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(line, line + image.width(), transparentKey, qRgba(0, 0, 0, 0));
    }
    return QPixmap::fromImage(image);
}

QImage splashPicture() {
    registerPictures();
    return QImage(QStringLiteral(":/splash.bmp"));
}
