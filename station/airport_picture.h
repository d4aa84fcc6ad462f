#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The picture of an airport, below the current folder: its own file when its code
// may name one and the file is there, otherwise the fallback picture, and then
// notFound holds the log line "File Not Found: <the path it would have used>".
struct AirportPicture {
    std::string path;
    std::string notFound;
};

// Looks the airport up with variables of its own and writes notFound to the log.
// An airport number that finds no row has an empty code. A failure to open or
// read the database reaches the caller.
AirportPicture findAirportPicture(const std::filesystem::path& databaseFile, std::int32_t idx);
