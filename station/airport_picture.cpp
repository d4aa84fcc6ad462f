/*
 * Chooses the picture file for an airport from its code, falling back to a common picture and
 * logging the path that failed.
 */
#include "station/airport_picture.h"

#include "core/airports.h"
#include "core/log.h"
#include "station/day_graph.h"

#include <system_error>

namespace {

// The error_code overload makes a missing or unreachable path come back as false instead of an
// exception.
bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

AirportPicture findAirportPicture(const std::filesystem::path& databaseFile, std::int32_t idx) {
    const std::string ida = airportCodeOf(databaseFile, idx);
    const std::string wanted = airportPicturePath(ida);
    if (isPlainStationCode(ida) && isFile(wanted)) {
        return {wanted, {}};
    }
    AirportPicture picture{std::string(FallbackAirportPicture), "File Not Found: " + wanted};
    WriteLog(picture.notFound);
    return picture;
}
