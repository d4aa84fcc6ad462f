/*
 * Formats a time in the locale's long pattern, less its zone.
 */
#include "station/system_time.h"

QString systemTimeText(const QTime& time, const QLocale& locale) {
    // Drop the time zone letters outside quoted literals.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString withoutZone;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        }
        if (quoted || c != u't') {
            withoutZone += c;
        }
    }
    // simplified() takes off the blank left where the zone stood, so "h:mm:ss AP t" ends at "AP".
    return locale.toString(time, withoutZone.simplified());
}
