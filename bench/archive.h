#pragma once

#include <filesystem>

// The reference archive of the benchmarks: 20 airports x 5 years of half-hourly
// reports as the received path stores them, 1,752,960 rows of brize. Files are
// made once under the build folder and kept for later runs.

inline constexpr int ArchiveAirports = 20;
inline constexpr int ArchiveFirstYear = 2019;
inline constexpr int ArchiveYears = 5;
inline constexpr long ArchiveRows = 1'752'960;

// The archive cut after its first `rows` rows (all of it by default), in a file
// of its own.
std::filesystem::path archiveDatabase(long rows = ArchiveRows);

// A copy of the archive that a benchmark may write into, made afresh at each call.
std::filesystem::path freshArchiveCopy(long rows);
