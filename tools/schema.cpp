/*
 * Makes an SQLite file by reading a script, running it on a file beside the target and renaming
 * that file into place. Errors travel up as text, empty meaning success, and the rename waits for
 * an empty one.
 */
#include "tools/schema.h"

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// A missing file and an empty one both give empty text, which createDatabase reports as
// unreadable.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string build(const std::string& script, const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the check, because SQLite usually hands out a handle even when opening fails.
    const std::unique_ptr<sqlite3, Closer> db(raw);
    if (opened != SQLITE_OK) {
        return "cannot create " + file.string() + ": " + sqlite3_errstr(opened);
    }
    char* message = nullptr;
    if (sqlite3_exec(db.get(), script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string failure = "schema failed: ";
        failure += message ? message : "unknown error";
        // SQLite allocated the message, so it is freed here, once copied.
        sqlite3_free(message);
        return failure;
    }
    return {};
}

} // namespace

std::string createDatabase(const std::filesystem::path& schema, const std::filesystem::path& file) {
    std::error_code error;
    // Only existence counts; the contents are not examined.
    if (std::filesystem::exists(file, error)) {
        return {};
    }
    const std::string script = readAll(schema);
    if (script.empty()) {
        return "cannot read " + schema.string();
    }
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // Built aside and renamed, so a failed build never leaves a half-made file.
    std::filesystem::path partial = file;
    partial += ".partial";
    // A leftover from an interrupted run would otherwise receive the script on top of its old
    // tables.
    std::filesystem::remove(partial, error);
    std::string failure = build(script, partial);
    if (failure.empty()) {
        std::filesystem::rename(partial, file, error);
        if (error) {
            failure = "cannot rename " + partial.string() + ": " + error.message();
        }
    }
    if (!failure.empty()) {
        std::filesystem::remove(partial, error);
    }
    return failure;
}
