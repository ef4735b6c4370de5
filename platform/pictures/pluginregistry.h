#pragma once
// The host side of the filter plug-ins: loads them from one folder, hands them the host
// services and records the methods they register by declaration string.

#include "platform/core/path.h"
#include "plugins/common/skyloom_plugin.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace fw {

class PluginRegistry {
public:
    // The host version reported to plug-ins.
    static constexpr int kHostVersion = 1;
    // The plug-ins the programs know; each is the file <name>.so.
    static QStringList pluginNames();

    // An empty registry.
    PluginRegistry();
    ~PluginRegistry();
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    // The programs' registry. Its first use loads the plug-ins from the program's own folder
    // (QCoreApplication::applicationDirPath(); nothing without an application object).
    static PluginRegistry& shared();

    // Loads each known plug-in from `folder` and only from there (never the library path),
    // and runs its entry. A missing or broken file is skipped. Returns how many were loaded.
    int load(const Path& folder);

    // The entry registered with exactly this declaration, or nullptr.
    SkyloomFunction method(const QString& declaration) const;
    // Every declaration, in registration order.
    QStringList declarations() const;
    // The declarations registered for one method name (the text before "(").
    QStringList declarationsNamed(const QString& name) const;
    // Absolute paths of the plug-in files loaded.
    std::vector<Path> loadedFiles() const;

    // Called by the host services while an entry runs.
    void addMethod(const SkyloomMethodRecord& record);

private:
    struct Method {
        QString declaration;
        QString name;
        SkyloomFunction function = nullptr;
    };
    struct Library {
        Path file;
        void* handle = nullptr;
    };
    std::vector<Method> methods_;
    std::vector<Library> libraries_;
};

} // namespace fw
