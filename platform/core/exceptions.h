#pragma once
// The framework's typed failures. The system catches them where it matters and,
// by its convention, never examines the kind; they all derive from RuntimeException.

#include <QString>
#include <stdexcept>

namespace fw {

class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const QString& message = {})
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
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
