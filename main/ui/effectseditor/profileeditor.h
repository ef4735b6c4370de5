#pragma once
// The effects profile between the effects editor's controls and its file. The editor's controls
// are the profile while the program runs; these functions move it, control by control, through
// the line table of shared/formats/profilelines.h.

#include <QString>
#include <QStringList>

namespace fw {
class Window;
}

namespace skyloom::effects {

// The 126 lines the editor's controls hold now; lines 59 to 67 and 79 empty.
QStringList editorProfile(const fw::Window& editor);
// Puts 126 lines into the editor's controls in line order, running their change handlers as a
// user's edit would. An empty line 78 takes Module1::TaskBarHeight; after line 101 empty mosaic
// counts and scaling method take "5", "4" and "Fill w/ Aspect". A failure stops at its line and
// is raised; the lines before keep their new values.
void applyProfile(fw::Window& editor, const QStringList& lines);

} // namespace skyloom::effects

namespace skyloom::Module1 {

// Writes the editor's profile to effects/Monitor <n>.cfg (n the monitor, "Multi" for 11) after
// closing the calendar guide box. The file is replaced whole or not at all; creates no folder.
// Raises fw::IOException (or fw::NilObjectException without a data folder) when it cannot write.
void saveEffects(int monitor);

// Loads the profile "Monitor <n>" into the effects editor: retitles the editor and its save
// button after the name and makes it the profile the save buttons write (monitorNum), then fills
// the controls from the file when it exists. When neither the file nor the data folder's effects
// folder exists, creates that folder and copies the default profiles into it. Never raises: a
// failure ends the load at that point. True when the controls were filled from the file.
// frmSkyloom.skipStart is 1 while it runs, 0 after.
bool loadEffects(const QString& name);

} // namespace skyloom::Module1
