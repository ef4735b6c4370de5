/*
 * Plays the host's side of the plug-in interface in memory. A plug-in asks lookupService for each
 * service by name and gets a plain function, which forwards to the FakeHost constructed last. That
 * host does the work on its own pictures and appends to its records, which tests read afterwards.
 * Pictures and objects stay allocated until the host is destroyed, even after a release, so their
 * state can still be examined. A FakeHost must exist before any service is called.
 */
#include "tests/plugins/fakehost.h"

#include <cstring>
#include <utility>

namespace testhost {
namespace {

// The service functions have no parameter for a host, so they find theirs here. It isn't owned.
FakeHost* gHost = nullptr;

void setPluginVersion(int32_t v) {
    current().announcedVersion = v;
}
int32_t hostVersion() {
    return current().version;
}
void registerMethod(const SkyloomMethodRecord* r) {
    // A null declaration becomes an empty string, since a std::string can't be built from null.
    current().registrations.push_back(
        {r->function, r->setter, r->declaration ? r->declaration : "", r->flags});
}
SkyloomPicture* newPicture(int32_t w, int32_t h, int32_t d) {
    return current().newPicture(w, h, d);
}
void releasePicture(SkyloomPicture* p) {
    current().release(p);
}
int32_t lockPixels(SkyloomPicture* p, SkyloomPixels* out) {
    return current().lock(p, out);
}
void unlockPixels(SkyloomPicture* p) {
    current().unlock(p);
}
void onProgress(SkyloomObject* o, int32_t row, int32_t height) {
    // Recorded twice: per object for the exact list of calls, and among the host's events, where
    // the order against locks and releases can be seen.
    o->calls.emplace_back(row, height);
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on a chain of "+".
    std::string event = "progress ";
    event += std::to_string(row);
    event += ' ';
    event += std::to_string(height);
    current().events.push_back(std::move(event));
}
SkyloomFunction findInterfaceMethod(SkyloomObject* o, const char* iface, const char* method) {
    // The object is checked first, so a null one simply has no methods. The returned pointer has
    // lost its type; the caller must cast it back to the signature of onProgress before calling
    // it.
    if (o && o->hasOnProgress && std::strcmp(iface, "IProgressHandler") == 0 &&
        std::strcmp(method, "OnProgress") == 0) {
        return reinterpret_cast<SkyloomFunction>(&onProgress);
    }
    return nullptr;
}

SkyloomFunction lookupService(const char* name) {
    FakeHost& host = current();
    // The name is recorded before the check, so lookups of missing or unknown services show up
    // too.
    host.lookedUp.emplace_back(name);
    if (host.missingServices.count(name)) {
        return nullptr;
    }
    const std::string n = name;
    if (n == "SetPluginVersion")
        return reinterpret_cast<SkyloomFunction>(&setPluginVersion);
    if (n == "HostVersion")
        return reinterpret_cast<SkyloomFunction>(&hostVersion);
    if (n == "RegisterMethod")
        return reinterpret_cast<SkyloomFunction>(&registerMethod);
    if (n == "NewPicture")
        return reinterpret_cast<SkyloomFunction>(&newPicture);
    if (n == "ReleasePicture")
        return reinterpret_cast<SkyloomFunction>(&releasePicture);
    if (n == "LockPixels")
        return reinterpret_cast<SkyloomFunction>(&lockPixels);
    if (n == "UnlockPixels")
        return reinterpret_cast<SkyloomFunction>(&unlockPixels);
    if (n == "FindInterfaceMethod")
        return reinterpret_cast<SkyloomFunction>(&findInterfaceMethod);
    return nullptr;
}

} // namespace

std::string toString(const Rgb& c) {
    std::string text = "(";
    text += std::to_string(c.r);
    text += ", ";
    text += std::to_string(c.g);
    text += ", ";
    text += std::to_string(c.b);
    text += ')';
    return text;
}

FakeHost& current() {
    // Dereferences without a check: valid only between construction and destruction of a host.
    return *gHost;
}

FakeHost::FakeHost() {
    gHost = this;
}
FakeHost::~FakeHost() {
    // If a newer host has taken over in the meantime, destroying the older one must not disconnect
    // it.
    if (gHost == this) {
        gHost = nullptr;
    }
}

SkyloomLookupFn FakeHost::lookup() {
    return &lookupService;
}

void FakeHost::enter(SkyloomPluginMainFn entry) {
    entry(&lookupService);
}

SkyloomPicture* FakeHost::make(int width, int height, int depth) {
    auto p = std::make_unique<SkyloomPicture>();
    p->width = width;
    p->height = height;
    p->depth = depth;
    // A 5-pixel row takes 5 * 4 + 5 = 25 bytes at 32 bits. The depth isn't checked here, so tests
    // can make pictures that newPicture would refuse.
    p->rowBytes = width * (depth / 8) + kPadding;
    p->bytes.assign(std::size_t(p->rowBytes) * height, 255);
    for (int y = 0; y < height; ++y) {
        std::memset(p->bytes.data() + std::size_t(y) * p->rowBytes + width * (depth / 8), kGuard,
                    kPadding);
    }
    // The vector holds pointers, so the returned address stays valid when later pictures make it
    // grow.
    pictures.push_back(std::move(p));
    return pictures.back().get();
}

SkyloomPicture* FakeHost::picture(int width, int height, int depth,
                                  const std::function<Rgb(int, int)>& colour) {
    SkyloomPicture* p = make(width, height, depth);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            set(p, x, y, colour(x, y));
            if (depth == 32) {
                // Byte 0 varies from pixel to pixel (3 at (0, 0), 40 at (1, 0)), so a filter that
                // takes it for a colour or copies it into its result gives itself away.
                pixel(p, x, y)[0] = static_cast<std::uint8_t>(x * 37 + y * 11 + 3);
            }
        }
    }
    return p;
}

SkyloomPicture* FakeHost::flat(int width, int height, int depth, Rgb colour) {
    return picture(width, height, depth, [colour](int, int) { return colour; });
}

SkyloomObject* FakeHost::progressHandler(bool hasOnProgress) {
    objects.push_back(std::make_unique<SkyloomObject>());
    objects.back()->hasOnProgress = hasOnProgress;
    return objects.back().get();
}

SkyloomPicture* FakeHost::newPicture(int width, int height, int depth) {
    // Logged before the refusal, so events count attempts, not pictures. Width or height 0 is
    // accepted.
    events.emplace_back("new");
    if (refuseNewPictures || width < 0 || height < 0 || (depth != 24 && depth != 32)) {
        return nullptr;
    }
    SkyloomPicture* p = make(width, height, depth); // opaque white, as the interface promises
    p->created = true;
    // Lets a test have the creation succeed and the lock of the same picture fail.
    p->refuseLock = refuseResultLocks;
    return p;
}

void FakeHost::release(SkyloomPicture* p) {
    events.emplace_back("release");
    if (p) {
        // Only marks the picture; its bytes stay readable for the test.
        p->released = true;
    }
}

int FakeHost::lock(SkyloomPicture* p, SkyloomPixels* out) {
    events.emplace_back("lock");
    if (!p || p->refuseLock) {
        return 0;
    }
    // The lock counts even when shortRows makes the description below unusable, so the plug-in
    // still owes an unlock.
    ++p->locks;
    *out = SkyloomPixels{p->bytes.empty() ? nullptr : p->bytes.data(), p->width, p->height,
                         p->depth, p->shortRows ? p->width * (p->depth / 8) - 1 : p->rowBytes};
    return 1;
}

void FakeHost::unlock(SkyloomPicture* p) {
    events.emplace_back("unlock");
    if (p) {
        --p->locks;
    }
}

int FakeHost::livePluginPictures() const {
    int n = 0;
    for (const auto& p : pictures) {
        // Pictures that the test made itself have created false and don't count.
        n += p->created && !p->released;
    }
    return n;
}

int FakeHost::heldLocks() const {
    int n = 0;
    for (const auto& p : pictures) {
        n += p->locks;
    }
    return n;
}

SkyloomFunction FakeHost::method(const std::string& name) const {
    for (const Registration& r : registrations) {
        // rfind with position 0 tests only the start of the declaration. The added parenthesis
        // demands the whole name, so "Oil" doesn't find "OilPaint(".
        if (r.declaration.rfind(name + "(", 0) == 0) {
            return r.function;
        }
    }
    return nullptr;
}

std::uint8_t* pixel(SkyloomPicture* p, int x, int y) {
    // For a 32-bit picture 5 wide, pixel (2, 1) starts at 25 + 8 = 33, and its red is at 34.
    // Coordinates aren't checked.
    return p->bytes.data() + std::size_t(y) * p->rowBytes + std::size_t(x) * (p->depth / 8);
}

Rgb get(SkyloomPicture* p, int x, int y) {
    const std::uint8_t* c = pixel(p, x, y) + (p->depth == 32 ? 1 : 0);
    return Rgb{c[0], c[1], c[2]};
}

void set(SkyloomPicture* p, int x, int y, Rgb colour) {
    std::uint8_t* c = pixel(p, x, y) + (p->depth == 32 ? 1 : 0);
    c[0] = colour.r;
    c[1] = colour.g;
    c[2] = colour.b;
}

bool guardsIntact(const SkyloomPicture* p) {
    const int used = p->width * (p->depth / 8);
    for (int y = 0; y < p->height; ++y) {
        // For 5 pixels at 24 bits these are bytes 15 to 19 of each row.
        for (int i = used; i < p->rowBytes; ++i) {
            if (p->bytes[std::size_t(y) * p->rowBytes + i] != kGuard) {
                return false;
            }
        }
    }
    return true;
}

bool sameColours(SkyloomPicture* a, SkyloomPicture* b) {
    // Depths may differ: get reads each picture by its own layout.
    if (a->width != b->width || a->height != b->height) {
        return false;
    }
    for (int y = 0; y < a->height; ++y) {
        for (int x = 0; x < a->width; ++x) {
            if (!(get(a, x, y) == get(b, x, y))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace testhost
