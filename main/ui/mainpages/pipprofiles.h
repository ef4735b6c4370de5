#pragma once
// The picture-in-picture profiles of the ZiV page: the list lstPips of the data folder's
// <name>.ziv files, loading the selected profile into the page, saving and deleting it.

#include "main/ui/dialogs/formats/dialogformats.h"

#include <QString>

namespace skyloom::Module1 {

// Refills frmSkyloom.lstPips with the profiles' names in the data folder's listing order and
// selects the row that was selected before, when it is still there (which loads it again).
// Nothing is listed without a data folder.
void loadPips();
// The same, selecting the profile `chosen` instead when it is listed (one just made, so that
// the page shows it and saving saves it).
void loadPips(const QString& chosen);

} // namespace skyloom::Module1

namespace skyloom::zivpage {

// Selection change of lstPips: with a profile selected, shows the guide box and fills the
// page's fields from the profile's file (the position and size first, then the monitor, each
// placing the guide box). A missing or unreadable file leaves the fields as they are.
void lstPips_Change();

// The profile as the page's fields hold it.
dialogs::ZivProfile pageProfile();

// "Save ZiV Profile": rewrites the selected profile's file from the page (whole or not at all),
// refills the list and reports; closes the guide box unless the file was not there.
void btnZivSave_Action();

// "-": asks first, then deletes the selected profile's file and refills the list.
void btnDelZiv_Action();

} // namespace skyloom::zivpage
