#pragma once
// A host for the plug-ins in plain C++ that records everything they do: pictures with padded
// rows and guard bytes, lock counts, creations and releases, registrations, progress calls.

#include "plugins/common/skyloom_plugin.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SkyloomPicture {
    int width = 0, height = 0, depth = 32, rowBytes = 0;
    std::vector<std::uint8_t> bytes;
    bool created = false;
    bool released = false;
    int locks = 0;
    bool refuseLock = false;
    bool shortRows =
        false; // reports rows shorter than its pixels, a description that can't be right
};

struct SkyloomObject {
    bool hasOnProgress = true;
    std::vector<std::pair<int, int>> calls;
};

namespace testhost {

constexpr int kPadding = 5;           // bytes past the last pixel of every row
constexpr std::uint8_t kGuard = 0xA5; // their content, which no filter may touch

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::string toString(const Rgb& c);
inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << toString(c);
}

struct Registration {
    SkyloomFunction function = nullptr;
    SkyloomFunction setter = nullptr;
    std::string declaration;
    std::uint32_t flags = 0;
};

class FakeHost {
public:
    // Becomes the host that the looked-up services report to.
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    static SkyloomLookupFn lookup();
    // Runs a plug-in entry against this host.
    void enter(SkyloomPluginMainFn entry);

    // Behaviour.
    int version = SKYLOOM_PLUGIN_MIN_HOST_VERSION;
    bool refuseNewPictures = false;
    bool refuseResultLocks = false;
    std::set<std::string> missingServices;

    // Record.
    int announcedVersion = -1;
    std::vector<Registration> registrations;
    std::vector<std::string> lookedUp;
    std::vector<std::string> events; // "lock", "unlock", "new", "release", "progress r h"

    // A picture made by the test: every pixel from `colour`, byte 0 of 32-bit pixels set to
    // an arbitrary pattern, each row followed by kPadding guard bytes.
    SkyloomPicture* picture(int width, int height, int depth,
                            const std::function<Rgb(int, int)>& colour);
    SkyloomPicture* flat(int width, int height, int depth, Rgb colour);
    SkyloomObject* progressHandler(bool hasOnProgress = true);

    // Pictures made by the plug-in and not given back, the result included.
    int livePluginPictures() const;
    // Locks still held on any picture.
    int heldLocks() const;

    SkyloomFunction method(const std::string& name) const;

    // Services (public for the C trampolines).
    SkyloomPicture* newPicture(int width, int height, int depth);
    void release(SkyloomPicture* p);
    int lock(SkyloomPicture* p, SkyloomPixels* out);
    void unlock(SkyloomPicture* p);
    SkyloomPicture* make(int width, int height, int depth);

    std::vector<std::unique_ptr<SkyloomPicture>> pictures;
    std::vector<std::unique_ptr<SkyloomObject>> objects;
};

FakeHost& current();

std::uint8_t* pixel(SkyloomPicture* p, int x, int y);
// Red, green, blue at the interface's offsets (1-3 for 32 bits, 0-2 for 24).
Rgb get(SkyloomPicture* p, int x, int y);
void set(SkyloomPicture* p, int x, int y, Rgb c);
bool guardsIntact(const SkyloomPicture* p);
// Equal colours at every pixel (bytes 0 of 32-bit pixels aside).
bool sameColours(SkyloomPicture* a, SkyloomPicture* b);

} // namespace testhost
