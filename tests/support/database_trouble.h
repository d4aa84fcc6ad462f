#pragma once

#include <filesystem>

struct sqlite3;

namespace test_support {

// What the disk does to the database files of every connection this process
// opens while a DiskTrouble lives, the program's own included: the test runs as
// root, so file modes cannot make a file read-only, and no small disk is at
// hand. It stands between SQLite and the system's own file layer.
enum class DiskState {
    ReadOnly, // files open for reading only, as a read-only file does
    Full,     // every write fails as on a full disk (ENOSPC)
};

class DiskTrouble {
public:
    explicit DiskTrouble(DiskState state);
    ~DiskTrouble();
    DiskTrouble(const DiskTrouble&) = delete;
    DiskTrouble& operator=(const DiskTrouble&) = delete;
};

// Another program's connection holding a write transaction (BEGIN IMMEDIATE)
// on the file until it is destroyed, which rolls it back.
class WriteTransaction {
public:
    explicit WriteTransaction(const std::filesystem::path& file);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

private:
    sqlite3* m_db = nullptr;
};

// Runs statements on the file through a connection of its own, as another
// program would (to change what the program finds there).
void executeSql(const std::filesystem::path& file, const char* sql);

} // namespace test_support
