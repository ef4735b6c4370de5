#pragma once
// Decoration of a monitor's picture: effect lists, border band, frame, insets, caption and
// calendars. Each works on imageStore(monitor) with the loaded profile.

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
void displayCalendar(int monitor);
void displayCalendarMonday(int monitor);

} // namespace slproc::Module1
