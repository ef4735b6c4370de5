#pragma once
// Decoration of a monitor's picture: effect lists, border band, frame, insets, caption and
// calendars. Each works on imageStore(monitor) with the loaded profile.

#include "platform/date.h"

#include <QColor>
#include <QString>

namespace slproc::Module1 {

// The number after the first ":" of an effect-list entry (the whole entry without ":").
int getEffectValue(const QString& entry, int defaultValue);

void processImage(int monitor);
void processImageBorder(int monitor);
void drawBorder(int monitor, const QColor& colour);
void loadPips();
void displayZIV(int monitor);
void displayInformation(int monitor);
// The month calendar with weeks from Sunday / from Monday, when the profile asks for it.
void displayCalendar(int monitor);
void displayCalendarMonday(int monitor);

// The calendar's width and height in the profile's calendar font; the monitor has no effect.
// firstDay is the first day of the month shown; weekStart 1 is Sunday first, 2 Monday first.
int getCalenderWidth(int monitor);
int getCalendarHeight(int monitor, const fw::Date& firstDay, int weekStart);

} // namespace slproc::Module1
