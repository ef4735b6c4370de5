#pragma once
// The framework's typed failures. The system catches them where it matters and,
// by its convention, never examines the kind; they all derive from RuntimeException.
//
// A failure's message is for people: it is kept as readableText shows it (bytetext.h), so a path
// named in it reads in its display form (path.h), however the text was built.

#include "platform/core/bytetext.h"

#include <QString>
#include <stdexcept>

namespace fw {

class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const QString& message = {})
        : RuntimeException(readableText(message), 0) {}
    const QString& Message() const { return message_; }

private:
    RuntimeException(const QString& shown, int)
        : std::runtime_error(shown.toStdString()), message_(shown) {}
    QString message_;
};

class NilObjectException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

class OutOfBoundsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

class TypeMismatchException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

class OutOfMemoryException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

class IOException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};

// Dereference a framework reference, raising the framework's nil-object error when empty.
template <typename Ptr> auto& deref(const Ptr& p, const char* what = "nil object") {
    if (!p) {
        throw NilObjectException(QString::fromLatin1(what));
    }
    return *p;
}

} // namespace fw
