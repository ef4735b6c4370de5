#pragma once
// Decoration of a monitor's picture: effect lists, border band, frame, insets, caption and
// calendars. Each works on imageStore(monitor) with the loaded profile.

#include "shared/filters/effectlist.h"

#include "platform/core/date.h"

#include <QColor>
#include <QString>

namespace slproc::Module1 {

// Each routine below raises fw::OutOfBoundsException for a monitor outside the per-monitor
// arrays and fw::NilObjectException when imageStore(monitor) holds no picture; the pass's
// handler ends the pass on them.

// The number after the first ":" of an effect-list entry (Filters::getEffectValue).
using Filters::getEffectValue;

// The main-picture effect list, colour shift and colour tint of the profile in force;
// imageStore(monitor) is replaced by the result.
void processImage(int monitor);
// The border effect list, and while bordering is on its colour shift and tint, inside the
// profile's border band only.
void processImageBorder(int monitor);
// The profile's frame in the colour, drawn into imageStore(monitor).
void drawBorder(int monitor, const QColor& colour);
// Lists the picture-in-picture profiles of the data folder into lstPips.
void loadPips();
// Draws the insets of this monitor's profiles with the pictures of process/zivList.cfg.
void displayZIV(int monitor);
// The caption line: the picture's name or description, the date, the comment.
void displayInformation(int monitor);
// The month calendar with weeks from Sunday / from Monday, when the profile asks for it.
void displayCalendar(int monitor);
void displayCalendarMonday(int monitor);

// The calendar's width and height in the profile's calendar font; the monitor has no effect.
// firstDay is the first day of the month shown; weekStart 1 is Sunday first, 2 Monday first.
int getCalenderWidth(int monitor);
int getCalendarHeight(int monitor, const fw::Date& firstDay, int weekStart);

} // namespace slproc::Module1
