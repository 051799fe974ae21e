#pragma once

// The time zones the fuzz targets run their date arithmetic in: no daylight saving, the common
// one-hour change both sides of the Atlantic, a half-hour change, a half-hour offset, and a zone
// that skipped a whole day.

#include <QList>
#include <QTimeZone>

inline const QList<QTimeZone> &fuzzZones()
{
    static const QList<QTimeZone> list = {
        QTimeZone::utc(),
        QTimeZone("Europe/Berlin"),
        QTimeZone("America/New_York"),
        QTimeZone("Australia/Lord_Howe"), // daylight saving of half an hour
        QTimeZone("Asia/Kolkata"),
        QTimeZone("Pacific/Apia"), // skipped a whole day in 2011
    };
    return list;
}
