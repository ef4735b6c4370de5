/*
 * Finds records in categoryList by name and leaves the splitting and joining of each one to the
 * categories functions. A read stops at the first match, while the two writers go on through later
 * records of the same name. Both change a copy and pass it to storeCategoryList.
 */
#include "main/categories/categorysettings.h"

#include "main/categories/categorylist.h"
#include "main/categories/formats/categoryrecord.h"
#include "main/state/module1.h"

namespace skyloom::Module1 {

QString getCategorySetting(const QString& name, int n) {
    for (const QString& record : categoryList) {
        if (categories::recordIsNamed(record, name)) {
            return categories::recordField(record, n);
        }
    }
    return {};
}

void setCategorySetting(const QString& name, int n, const QString& value) {
    for (qsizetype i = 0; i < categoryList.size(); ++i) {
        if (categories::recordIsNamed(categoryList.at(i), name)) {
            // A throw from withPiece discards only this copy, so categoryList keeps its old
            // records.
            QStringList records = categoryList;
            records[i] = categories::withPiece(records.at(i), n, value);
            storeCategoryList(records);
        }
    }
}

void updateCategorySetting(const QString& name, int n, const QString& value) {
    if (noSettingUpdate) {
        return;
    }
    QStringList records;
    for (const QString& element : categoryList) {
        if (element.isEmpty()) {
            continue;
        }
        records.append(categories::recordIsNamed(element, name)
                           ? categories::updatedRecord(element, n, value)
                           : element);
    }
    storeCategoryList(records);

    // Held during the reload, so an updateCategorySetting call that it sets off returns at once
    // and doesn't save again.
    const SettingUpdatesHeld held;
    LoadCategories(); // reports no failure
}

} // namespace skyloom::Module1
