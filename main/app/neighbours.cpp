#include "main/app/neighbours.h"

#include <QTextStream>

namespace skyloom::outside {

Neighbours& neighbours() {
    static Neighbours n;
    return n;
}

void callOrReport(const std::function<void()>& entry, const char* what) {
    if (entry) {
        entry();
        return;
    }
    QTextStream(stderr) << "Skyloom: " << what << " is not part of this build\n";
}

} // namespace skyloom::outside
