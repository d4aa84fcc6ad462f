#pragma once

#include <filesystem>
#include <string>

// Creates `file` from the schema script unless it already exists; never
// overwrites. Returns an empty text on success, otherwise what went wrong.
std::string createDatabase(const std::filesystem::path& schema, const std::filesystem::path& file);
