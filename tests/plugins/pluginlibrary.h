#pragma once
// The built plug-ins, opened from the programs' folder as the host opens them.

#include "plugins/common/skyloom_plugin.h"

#include <string>

namespace testhost {

struct PluginLibrary {
    void* handle = nullptr;
    SkyloomPluginMainFn entry = nullptr;
};

// dlopen of exactly this file; an empty library when it can't be opened.
PluginLibrary openPlugin(const std::string& path);
// <SKYLOOM_BIN_DIR>/<name>.so, opened once per process.
const PluginLibrary& builtPlugin(const std::string& name);
std::string builtPluginPath(const std::string& name);

} // namespace testhost
