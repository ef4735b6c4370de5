// A stand-in for requestGet that loads the real call from its module beside the program
// (servicemodules.h).
#include "platform/services/servicemodules.h"

#include "platform/core/folderitem.h"
#include "platform/core/httprequest.h"
#include "platform/core/specialfolder.h"

#include <QCoreApplication>

#include <cstring>
#include <dlfcn.h>

namespace fw {

namespace {

// The call a module exports, or null with the reason. A module once loaded stays.
template <typename Function>
Function moduleCall(const char* file, const char* entry, QString& error) {
    if (QCoreApplication::instance() == nullptr) {
        error = QStringLiteral("no application to find %1 beside").arg(QLatin1String(file));
        return nullptr;
    }
    // An absolute path: dlopen then opens exactly this file and searches nowhere else.
    const FolderItemPtr folder = SpecialFolder::ApplicationFolder();
    const Path path = folder ? folder->Child(QLatin1String(file))->path() : Path();
    void* handle = path.isEmpty() ? nullptr : dlopen(path.native(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = QStringLiteral("cannot load %1: %2")
                    .arg(displayPath(path), QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    void* symbol = dlsym(handle, entry);
    if (!symbol) {
        error = QStringLiteral("%1 has no %2").arg(displayPath(path), QLatin1String(entry));
        dlclose(handle);
        return nullptr;
    }
    Function call = nullptr;
    std::memcpy(&call, symbol, sizeof(call));
    if (!call) {
        error = QStringLiteral("%1 has no %2").arg(displayPath(path), QLatin1String(entry));
    }
    return call;
}

template <typename Function> struct Loaded {
    Function call = nullptr;
    QString error;
};

} // namespace

HttpResult requestGet(const QString& url, QIODevice* file, int timeoutSeconds, qint64 maxBytes,
                      RequestWait& done) {
    static const Loaded<RequestGetFunction> loaded = [] {
        Loaded<RequestGetFunction> l;
        l.call = moduleCall<RequestGetFunction>(SKYLOOM_HTTP_MODULE, SKYLOOM_HTTP_ENTRY, l.error);
        return l;
    }();
    if (!loaded.call) {
        HttpResult result;
        result.error = loaded.error;
        return result;
    }
    return loaded.call(url, file, timeoutSeconds, maxBytes, done);
}

} // namespace fw
