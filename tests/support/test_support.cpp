/*
 * Gives tests their shared tools: fresh folders and databases, the messages of a log, a second
 * SQLite connection that holds a lock, and wrappers that time a call, catch its failure number or
 * change the working folder. A folder is emptied each time it is asked for, so only distinct names
 * keep two tests' files apart. OtherProgram and CurrentFolder undo their effect when they go out
 * of scope.
 */
#include "tests/support/test_support.h"

#include "platform/failure.h"
#include "tools/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace test_support {

namespace {

std::filesystem::path tmpRoot() {
    if (const char* root = std::getenv("ZARVO_TEST_TMP")) {
        return root;
    }
    return std::filesystem::temp_directory_path() / "zarvo-tests";
}

} // namespace

std::string currentTestName() {
    // Set only while a test runs; outside one it is null, so call this from a test or its fixture.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        // Parameterized tests carry slashes, which would nest folders when the name is used for
        // one: "All/Suite" and "Works/0" become "All_Suite_Works_0".
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

std::filesystem::path freshFolder(const std::string& name) {
    const auto folder = tmpRoot() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path freshDatabase(const std::string& name) {
    const auto file = freshFolder(name) / "database.mdb";
    const std::string failure = createDatabase(ZARVO_SCHEMA_FILE, file);
    if (!failure.empty()) {
        throw std::runtime_error(failure);
    }
    return file;
}

std::filesystem::path dataFile(const std::string& name) {
    return std::filesystem::path(ZARVO_TEST_DATA_DIR) / name;
}

std::vector<std::string> logMessages(const std::filesystem::path& folder) {
    std::ifstream file(folder / "log" / "log.txt", std::ios::binary);
    std::vector<std::string> messages;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // "dd/mm/yyyy hh:mm:ss message", or "dd/mm/yyyy message" at midnight.
        std::string message = line.size() > 11 ? line.substr(11) : "";
        // "16/12/2003 15:00:00 Started" has lost its first 11 characters by now; this drops the 9
        // of "15:00:00 " and leaves "Started".
        if (message.size() > 9 && message[2] == ':' && message[5] == ':' && message[8] == ' ') {
            message.erase(0, 9);
        }
        // Lines too short for a message add an empty text, so entries and log lines stay in step.
        messages.push_back(message);
    }
    return messages;
}

std::filesystem::path outputFile(const std::string& name) {
    const std::filesystem::path folder(ZARVO_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    return folder / name;
}

OtherProgram::OtherProgram(const std::filesystem::path& database, Hold hold) {
    if (sqlite3_open_v2(database.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open " + database.string());
    }
    const char* sql = nullptr;
    // IMMEDIATE takes the write lock at once. A plain BEGIN locks nothing until the first read, so
    // Reading needs its SELECT to hold a shared lock.
    switch (hold) {
    case Hold::Writing:
        sql = "BEGIN IMMEDIATE; INSERT INTO brize (NumAéroport, daterelevé, heurerelevé, METAF) "
              "VALUES (999, '2003-12-02', '10:00:00', 'another program');";
        break;
    case Hold::Reading:
        sql = "BEGIN; SELECT count(*) FROM aéroports;";
        break;
    case Hold::Exclusive:
        sql = "BEGIN EXCLUSIVE;";
        break;
    }
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string failure = message != nullptr ? message : "";
        sqlite3_free(message);
        // No destructor runs for a constructor that throws, so the connection is closed here.
        sqlite3_close(m_db);
        throw std::runtime_error("cannot hold " + database.string() + ": " + failure);
    }
}

OtherProgram::~OtherProgram() {
    letGo();
}

void OtherProgram::letGo() {
    if (m_db != nullptr) {
        // The rollback also takes back the row that Writing inserted. The null pointer set below
        // makes a second call, or the destructor after it, do nothing.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

const char* holdName(OtherProgram::Hold hold) {
    switch (hold) {
    case OtherProgram::Hold::Writing:
        return "Writing";
    case OtherProgram::Hold::Reading:
        return "Reading";
    case OtherProgram::Hold::Exclusive:
        return "Exclusive";
    }
    return "";
}

std::chrono::milliseconds timeOf(const std::function<void()>& call) {
    // The steady clock is not moved by changes to the system time. The result is cut to whole
    // milliseconds: 1.9 ms gives 1.
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

CurrentFolder::CurrentFolder(const std::filesystem::path& folder)
    : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw on a failed change, which a destructor must
    // not do.
    std::filesystem::current_path(m_previous, ignored);
}

// Returns 0 when the step ends without a Failure; exceptions of other types pass through to the
// test.
int failureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

} // namespace test_support
