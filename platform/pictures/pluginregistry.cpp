#include "platform/pictures/pluginregistry.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"
#include "platform/core/folderitem.h"
#include "platform/core/specialfolder.h"
#include "platform/pictures/nativepixels.h"
#include "platform/pictures/plugincall.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

// Pixel memory of a locked picture.
struct NativeBlock {
    std::unique_ptr<uint8_t[]> data;
    std::size_t size = 0;
};

// The host's handles. A picture handle carries the picture and, while locked, its pixels in
// the interface's byte order; only pictures made through NewPicture are written back. They
// cross the interface as its opaque SkyloomPicture and SkyloomObject pointers; the host's own
// types keep their names to themselves, so another host in the same program (a test's) can
// define the interface's names.
struct HostPicture {
    fw::PicturePtr picture;
    bool created = false;
    bool untouched = false; // made by NewPicture and never locked: still opaque white
    int locks = 0;
    NativeBlock native;
    SkyloomPixels pixels{};
};

struct HostObject {
    fw::IProgressHandler* handler = nullptr;
};

SkyloomPicture* handleOf(HostPicture* h) {
    return reinterpret_cast<SkyloomPicture*>(h);
}

HostObject* hostObject(SkyloomObject* o) {
    return reinterpret_cast<HostObject*>(o);
}

} // namespace

struct fw::PluginCall::Scope {
    std::vector<std::unique_ptr<HostPicture>> pictures;
    std::vector<std::unique_ptr<HostObject>> objects;
    Scope* outer = nullptr;

    // The handle's picture when it belongs to this call, else nullptr.
    HostPicture* find(SkyloomPicture* p) const {
        for (const auto& h : pictures) {
            if (handleOf(h.get()) == p) {
                return h.get();
            }
        }
        return nullptr;
    }
};

namespace fw {
namespace {

// The innermost call on this thread; a progress handler may start another call.
thread_local PluginCall::Scope* tCall = nullptr;

// The registry whose plug-in entry is running, and what that plug-in announced.
struct Loading {
    PluginRegistry* registry = nullptr;
    int announcedVersion = -1;
};
thread_local Loading* tLoading = nullptr;

// Released pixel memory is kept for the next lock on this thread (a source and a result at a
// time), so repeated calls don't fault in fresh pages each time; blocks of huge pictures are
// freed, so what stays held is bounded.
constexpr std::size_t kSpareBlocks = 2;
constexpr std::size_t kMaxSpareSize = std::size_t(64) << 20;
thread_local std::vector<NativeBlock> tSpareBlocks;

// A block of at least `size` bytes, its contents undefined; throws std::bad_alloc.
NativeBlock takeBlock(std::size_t size) {
    auto fits = tSpareBlocks.end();
    for (auto it = tSpareBlocks.begin(); it != tSpareBlocks.end(); ++it) {
        if (it->size >= size && (fits == tSpareBlocks.end() || it->size < fits->size)) {
            fits = it;
        }
    }
    if (fits != tSpareBlocks.end()) {
        NativeBlock block = std::move(*fits);
        tSpareBlocks.erase(fits);
        return block;
    }
    return NativeBlock{std::make_unique_for_overwrite<uint8_t[]>(size), size};
}

void giveBackBlock(NativeBlock block) {
    if (!block.data || block.size > kMaxSpareSize) {
        return;
    }
    if (tSpareBlocks.size() < kSpareBlocks) {
        tSpareBlocks.push_back(std::move(block));
        return;
    }
    // Keep the larger blocks: they serve small pictures too.
    auto smallest = std::min_element(tSpareBlocks.begin(), tSpareBlocks.end(),
                                     [](const auto& a, const auto& b) { return a.size < b.size; });
    if (smallest->size < block.size) {
        *smallest = std::move(block);
    }
}

void releaseNative(HostPicture& h) {
    if (h.created && h.pixels.base) {
        fromNativePixels(h.pixels.base, h.pixels.rowBytes, h.pixels.depth, h.picture->image());
    }
    h.locks = 0;
    giveBackBlock(std::move(h.native));
    h.native = NativeBlock{};
    h.pixels = SkyloomPixels{};
}

// Host services. Each accepts only handles of the running call.

void hostSetPluginVersion(int32_t version) {
    if (tLoading) {
        tLoading->announcedVersion = version;
    }
}

int32_t hostVersion() {
    return PluginRegistry::kHostVersion;
}

void hostRegisterMethod(const SkyloomMethodRecord* record) {
    if (tLoading && record && tLoading->announcedVersion == SKYLOOM_PLUGIN_ABI_VERSION) {
        tLoading->registry->addMethod(*record);
    }
}

SkyloomPicture* hostNewPicture(int32_t width, int32_t height, int32_t depth) {
    if (!tCall || width < 0 || height < 0 || (depth != 24 && depth != 32)) {
        return nullptr;
    }
    try {
        auto handle = std::make_unique<HostPicture>();
        handle->picture = Picture::create(width, height, depth); // opaque white
        if (!handle->picture || (width > 0 && height > 0 && handle->picture->image().isNull())) {
            return nullptr;
        }
        handle->created = true;
        handle->untouched = true;
        tCall->pictures.push_back(std::move(handle));
        return handleOf(tCall->pictures.back().get());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void hostReleasePicture(SkyloomPicture* p) {
    if (!tCall) {
        return;
    }
    auto& list = tCall->pictures;
    auto it = std::find_if(list.begin(), list.end(),
                           [p](const auto& h) { return handleOf(h.get()) == p; });
    if (it != list.end() && (*it)->created) {
        list.erase(it);
    }
}

int32_t hostLockPixels(SkyloomPicture* p, SkyloomPixels* out) {
    HostPicture* found = tCall ? tCall->find(p) : nullptr;
    if (!found || !out) {
        return 0;
    }
    HostPicture& h = *found;
    if (h.locks > 0) {
        ++h.locks;
        *out = h.pixels;
        return 1;
    }
    const int depth = h.picture->Depth();
    if (depth != 24 && depth != 32) {
        return 0;
    }
    const QImage source = h.picture->image().format() == Picture::kFormat
                              ? h.picture->image()
                              : h.picture->image().convertToFormat(Picture::kFormat);
    const qint64 rowBytes = (qint64(source.width()) * (depth / 8) + 3) & ~qint64(3);
    if (rowBytes > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    const std::size_t size = std::size_t(rowBytes) * std::size_t(source.height());
    if (size > 0) {
        try {
            h.native = takeBlock(size);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    h.pixels = SkyloomPixels{h.native.data.get(), source.width(), source.height(), depth,
                             static_cast<int32_t>(rowBytes)};
    if (size == 0) {
        // No pixel memory to fill.
    } else if (h.untouched) {
        whiteNativePixels(source.width(), source.height(), depth, h.pixels.base, rowBytes);
    } else {
        toNativePixels(source, depth, h.pixels.base, rowBytes);
    }
    h.untouched = false;
    h.locks = 1;
    *out = h.pixels;
    return 1;
}

void hostUnlockPixels(SkyloomPicture* p) {
    HostPicture* h = tCall ? tCall->find(p) : nullptr;
    if (!h || h->locks == 0) {
        return;
    }
    if (--h->locks == 0) {
        releaseNative(*h);
    }
}

void hostOnProgress(SkyloomObject* handle, int32_t row, int32_t height) {
    HostObject* object = hostObject(handle);
    if (!object || !object->handler) {
        return;
    }
    try {
        object->handler->OnProgress(row, height);
    } catch (...) {
        // Nothing may unwind through the plug-in.
    }
}

SkyloomFunction hostFindInterfaceMethod(SkyloomObject* handle, const char* interfaceName,
                                        const char* methodName) {
    const HostObject* object = hostObject(handle);
    if (object && object->handler && interfaceName && methodName &&
        std::strcmp(interfaceName, "IProgressHandler") == 0 &&
        std::strcmp(methodName, "OnProgress") == 0) {
        return reinterpret_cast<SkyloomFunction>(&hostOnProgress);
    }
    return nullptr;
}

SkyloomFunction hostLookup(const char* name) {
    struct Entry {
        const char* name;
        SkyloomFunction function;
    };
    static const Entry kServices[] = {
        {"SetPluginVersion", reinterpret_cast<SkyloomFunction>(&hostSetPluginVersion)},
        {"HostVersion", reinterpret_cast<SkyloomFunction>(&hostVersion)},
        {"RegisterMethod", reinterpret_cast<SkyloomFunction>(&hostRegisterMethod)},
        {"NewPicture", reinterpret_cast<SkyloomFunction>(&hostNewPicture)},
        {"ReleasePicture", reinterpret_cast<SkyloomFunction>(&hostReleasePicture)},
        {"LockPixels", reinterpret_cast<SkyloomFunction>(&hostLockPixels)},
        {"UnlockPixels", reinterpret_cast<SkyloomFunction>(&hostUnlockPixels)},
        {"FindInterfaceMethod", reinterpret_cast<SkyloomFunction>(&hostFindInterfaceMethod)},
    };
    for (const Entry& e : kServices) {
        if (name && std::strcmp(name, e.name) == 0) {
            return e.function;
        }
    }
    return nullptr;
}

} // namespace

QStringList PluginRegistry::pluginNames() {
    return {QStringLiteral("PaintFilters"), QStringLiteral("DistortFilters")};
}

PluginRegistry::PluginRegistry() = default;

PluginRegistry::~PluginRegistry() {
    for (const Library& lib : libraries_) {
        dlclose(lib.handle);
    }
}

PluginRegistry& PluginRegistry::shared() {
    static PluginRegistry* registry = [] {
        auto* r = new PluginRegistry; // kept for the process: plug-in code stays mapped
        // The program's own folder by its bytes (applicationDirPath decodes them).
        const FolderItemPtr own = SpecialFolder::ApplicationFolder();
        if (QCoreApplication::instance() && own) {
            r->load(own->path());
        }
        return r;
    }();
    return *registry;
}

int PluginRegistry::load(const Path& folder) {
    if (folder.isEmpty()) {
        return 0;
    }
    const FolderItemPtr dir = FolderItem::fromPath(folder);
    if (!dir) {
        return 0;
    }
    int loaded = 0;
    for (const QString& name : pluginNames()) {
        // An absolute path: dlopen then opens exactly this file and searches nowhere else.
        const FolderItemPtr item = dir->Child(name + QStringLiteral(".so"));
        if (!item || !isRegularFile(item->path())) {
            continue;
        }
        void* handle = dlopen(item->path().native(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            continue;
        }
        void* symbol = dlsym(handle, SKYLOOM_PLUGIN_ENTRY);
        if (!symbol) {
            dlclose(handle);
            continue;
        }
        SkyloomPluginMainFn entry = nullptr;
        static_assert(sizeof(entry) == sizeof(symbol));
        std::memcpy(&entry, &symbol, sizeof(entry));
        Loading loading{this, -1};
        Loading* outer = tLoading;
        tLoading = &loading;
        entry(&hostLookup);
        tLoading = outer;
        libraries_.push_back({item->path(), handle});
        ++loaded;
    }
    return loaded;
}

void PluginRegistry::addMethod(const SkyloomMethodRecord& record) {
    if (!record.function || !record.declaration) {
        return;
    }
    const QString declaration = QString::fromUtf8(record.declaration);
    const qsizetype paren = declaration.indexOf(QLatin1Char('('));
    const QString name = declaration.left(paren).trimmed();
    if (paren <= 0 || name.isEmpty() || method(declaration)) {
        return; // the first registration of a declaration stands
    }
    methods_.push_back({declaration, name, record.function});
}

SkyloomFunction PluginRegistry::method(const QString& declaration) const {
    for (const Method& m : methods_) {
        if (m.declaration == declaration) {
            return m.function;
        }
    }
    return nullptr;
}

QStringList PluginRegistry::declarations() const {
    QStringList out;
    for (const Method& m : methods_) {
        out << m.declaration;
    }
    return out;
}

QStringList PluginRegistry::declarationsNamed(const QString& name) const {
    QStringList out;
    for (const Method& m : methods_) {
        if (m.name == name) {
            out << m.declaration;
        }
    }
    return out;
}

std::vector<Path> PluginRegistry::loadedFiles() const {
    std::vector<Path> out;
    for (const Library& lib : libraries_) {
        out.push_back(lib.file);
    }
    return out;
}

PluginCall::PluginCall() : scope_(std::make_unique<Scope>()) {
    scope_->outer = tCall;
    tCall = scope_.get();
}

PluginCall::~PluginCall() {
    tCall = scope_->outer;
}

SkyloomPicture* PluginCall::picture(const PicturePtr& picture) {
    if (!picture) {
        return nullptr;
    }
    auto handle = std::make_unique<HostPicture>();
    handle->picture = picture;
    scope_->pictures.push_back(std::move(handle));
    return handleOf(scope_->pictures.back().get());
}

SkyloomObject* PluginCall::progress(IProgressHandler* handler) {
    if (!handler) {
        return nullptr;
    }
    scope_->objects.push_back(std::make_unique<HostObject>(HostObject{handler}));
    return reinterpret_cast<SkyloomObject*>(scope_->objects.back().get());
}

PicturePtr PluginCall::result(SkyloomPicture* returned) {
    HostPicture* h = scope_->find(returned);
    if (!h || !h->created) {
        return nullptr;
    }
    if (h->locks > 0) {
        releaseNative(*h); // a plug-in that returns a locked picture still gets its pixels
    }
    return h->picture;
}

} // namespace fw
