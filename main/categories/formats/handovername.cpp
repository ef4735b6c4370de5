/*
 * Checks a path for line breaks and cuts off its file name, so "/a/b.jpg" gives "/a/".
 */
#include "main/categories/formats/handovername.h"

namespace skyloom::categories {

bool handOverCarries(const QString& path) {
    return !path.contains(u'\n') && !path.contains(u'\r');
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace skyloom::categories
