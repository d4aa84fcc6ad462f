#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The time as the system writes it, seconds included: the locale's long time
// format without its time zone ("9:05:09 PM", "21:05:09").
QString systemTimeText(const QTime& time, const QLocale& locale);
