#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace test_support {

// "Suite_Test" of the running test, with the '/' of parameterised names made '_',
// so that it can name the test's own folders.
std::string currentTestName();

// A fresh, empty folder of the test's own under the build folder.
std::filesystem::path freshFolder(const std::string& name);

// A fresh database.mdb made from the schema by the same step as the build's,
// in a fresh folder of its own (the test's program folder).
std::filesystem::path freshDatabase(const std::string& name);

std::filesystem::path dataFile(const std::string& name);

// The number of the Failure the step throws; 0 when it throws none.
int failureOf(const std::function<void()>& step);

// The messages of log/log.txt under a folder, in order, without their date and
// time (the time is missing from lines written at exactly midnight).
std::vector<std::string> logMessages(const std::filesystem::path& folder);

// Where tests save what they draw (PNG files) for a person to look at.
std::filesystem::path outputFile(const std::string& name);

// Another program holding database.mdb, on a plain SQLite connection of its
// own, until it lets go (or ends):
// - Writing: BEGIN IMMEDIATE and a row written, a program in the middle of
//   saving: the file reads, but nothing else can write it;
// - Reading: a read transaction: the file reads, but a write cannot commit;
// - Exclusive: BEGIN EXCLUSIVE: the file cannot even be read.
// Whatever it did is rolled back.
class OtherProgram {
public:
    enum class Hold { Writing, Reading, Exclusive };
    OtherProgram(const std::filesystem::path& database, Hold hold);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    void letGo();

private:
    sqlite3* m_db = nullptr;
};

const char* holdName(OtherProgram::Hold hold);

// How long a call took, by the steady clock: only to bound it (a window that
// answers again within a second), never to measure speed.
std::chrono::milliseconds timeOf(const std::function<void()>& call);

// Runs the scope in another current folder and comes back.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace test_support
