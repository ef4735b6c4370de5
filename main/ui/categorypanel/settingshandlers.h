#pragma once
// The "Category Settings", "Flickr" and 500px pages of the category panel: each change stores
// one field of the current category's record at once, and the three "Update" buttons update the
// current category now.

#include <QString>

namespace skyloom::categorypanel {

// "...": a new watch folder (field 4) discards the category's picture list; a folder whose path
// holds "{}" or a line break is refused.
void btnBrowseWatch_Action();
// "Clear": no watch folder (field 4 empty); the pictures stay.
void btnWatchDisable_Action();
void chkRecursive_Action();
void chkMonitorSpecific_Action();
// Any of the ten monitor boxes: field 3 rebuilt from all ten.
void chkMon_Action();
void chkCatScheduling_Action();
void DateControl2_ValueChanged();
void DateControl1_ValueChanged();
// The three "Update" buttons. A No leaves Module1::catUpdate as it was.
void btnWatchUpdate_Action();

void chkFlickr_Action();
void chk500px_Action();
void txtFlickrTags_LostFocus();
void rdoUseCategory_Action();
void rdoUseUsername_Action();
void rdoUseFavourites_Action();
void cbo500Category_LostFocus();
void txt500Photographer_LostFocus();
void txt500Username_LostFocus();
void cbo500Category1_LostFocus();

// The hidden monitor list field: every key goes on to the field.
bool txtMonitorSpecific_KeyDown(const QString& key);

} // namespace skyloom::categorypanel
