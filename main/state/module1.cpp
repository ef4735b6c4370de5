#include "main/state/module1.h"

#include "platform/strings.h"

namespace skyloom::Module1 {

bool Bool(const QString& text) {
    return fw::textEquals(text, QStringLiteral("True"));
}

} // namespace skyloom::Module1
