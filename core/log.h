#pragma once

#include <string>
#include <string_view>

// Appends "<date> <time> <message>" and CR LF to log/log.txt under the current
// directory. The message is UTF-8; its control characters (CR and LF included)
// are written "?", so one call is always one line. Never fails towards the
// caller: a missing folder or a locked file simply means nothing is written.
void WriteLog(std::string_view message);

struct LocalDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// dd/mm/yyyy hh:mm:ss; at exactly midnight the date stands alone. The message
// as WriteLog writes it.
std::string logLine(const LocalDateTime& when, std::string_view message);
