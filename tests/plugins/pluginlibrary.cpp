/*
 * Opens a shared library, looks up its entry symbol and keeps the built ones in a map for the
 * whole process. If opening or lookup fails, entry stays null for the caller to check.
 */
#include "tests/plugins/pluginlibrary.h"

#include <cstring>
#include <dlfcn.h>
#include <map>

namespace testhost {

PluginLibrary openPlugin(const std::string& path) {
    PluginLibrary lib;
    lib.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib.handle) {
        void* symbol = dlsym(lib.handle, SKYLOOM_PLUGIN_ENTRY);
        std::memcpy(&lib.entry, &symbol, sizeof(symbol));
    }
    return lib;
}

std::string builtPluginPath(const std::string& name) {
    return std::string(SKYLOOM_BIN_DIR) + "/" + name + ".so";
}

const PluginLibrary& builtPlugin(const std::string& name) {
    static std::map<std::string, PluginLibrary> libraries;
    auto it = libraries.find(name);
    if (it == libraries.end()) {
        // Failed opens are stored too and not retried. Map nodes don't move, so references
        // returned earlier stay valid.
        it = libraries.emplace(name, openPlugin(builtPluginPath(name))).first;
    }
    return it->second;
}

} // namespace testhost
