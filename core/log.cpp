#include "core/log.h"

#include "core/latin1.h"

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

LocalDateTime localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// A message cannot break its line nor carry terminal controls into the file:
// every control character, CR and LF included, is written "?", and so is a
// byte of no valid UTF-8 sequence. Valid UTF-8 stays as it is.
void appendMessage(std::string& line, std::string_view message) {
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t start = at;
        const auto c = readUtf8(message, at);
        if (!c || isControlCharacter(*c)) {
            line += '?';
        } else {
            line.append(message.substr(start, at - start));
        }
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string logLine(const LocalDateTime& when, std::string_view message) {
    char stamp[32];
    if (when.hour == 0 && when.minute == 0 && when.second == 0) {
        std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d", when.day, when.month, when.year);
    } else {
        std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d:%02d", when.day, when.month,
                      when.year, when.hour, when.minute, when.second);
    }
    std::string line = stamp;
    line += ' ';
    appendMessage(line, message);
    line += "\r\n";
    return line;
}

void WriteLog(std::string_view message) {
    try {
        const std::string line = logLine(localNow(), message);
        // "a" never creates the folder, only the file.
        const std::unique_ptr<std::FILE, FileCloser> file(std::fopen("log/log.txt", "ab"));
        if (file) {
            std::fwrite(line.data(), 1, line.size(), file.get());
        }
    } catch (...) {
        // Logging must never disturb the caller.
    }
}
