/*
 * Adds diagnostic rows to a list box that is looked up through an installed function, so this code
 * needs no knowledge of the window.
 */
#include "main/state/debuglist.h"

#include "platform/core/bytetext.h"
#include "platform/ui/listbox.h"

#include <utility>

namespace skyloom::Module1 {

namespace {

std::function<fw::ListBox*()>& debugList() {
    static std::function<fw::ListBox*()> list;
    return list;
}

} // namespace

void addDebug(const QString& text) {
    const auto& source = debugList();
    fw::ListBox* list = source ? source() : nullptr;
    if (!list) {
        return;
    }
    list->AddRow(fw::readableText(text)); // a path in a row reads in its display form
    // Tested after the append: 200 rows may stand, the 201st empties the list.
    if (list->ListCount() > kDebugListLimit) {
        list->DeleteAllRows();
    }
}

void setDebugList(std::function<fw::ListBox*()> list) {
    debugList() = std::move(list);
}

} // namespace skyloom::Module1
