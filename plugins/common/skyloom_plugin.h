/*
 * skyloom_plugin.h: the C interface between Skyloom's programs (the host) and its filter
 * plug-ins. Plain C, no C++ type and no exception crosses it; host and plug-ins include the
 * same file.
 *
 * Files. A plug-in is a shared library named <Name>.so (no "lib" prefix), for example
 * PaintFilters.so. The host loads plug-ins only from the folder that holds its own program
 * and never searches the library path.
 *
 * Entry point. A plug-in exports exactly one symbol, SkyloomPluginMain (SKYLOOM_PLUGIN_ENTRY).
 * The host calls it once after loading, on its main thread, with its look-up routine. The
 * plug-in keeps the routine, announces SKYLOOM_PLUGIN_ABI_VERSION through "SetPluginVersion",
 * asks "HostVersion", and, when the host is at least SKYLOOM_PLUGIN_MIN_HOST_VERSION,
 * registers its methods through "RegisterMethod", one record each, in a fixed order. An older
 * host gets no registration at all. Calling the entry again (a new host in the same process)
 * drops every service looked up before.
 *
 * Host services. lookup(name) returns the service as a SkyloomFunction, to be cast to the type
 * given below, or NULL when the host has no such service. A missing service makes the
 * operations that need it fail (a filter then returns NULL); it never crashes the plug-in.
 *
 *   "SetPluginVersion"     void (*)(int32_t abiVersion)
 *   "HostVersion"          int32_t (*)(void)
 *   "RegisterMethod"       void (*)(const SkyloomMethodRecord* record)
 *   "NewPicture"           SkyloomPicture* (*)(int32_t width, int32_t height, int32_t depth)
 *   "ReleasePicture"       void (*)(SkyloomPicture* picture)
 *   "LockPixels"           int32_t (*)(SkyloomPicture* picture, SkyloomPixels* out)
 *   "UnlockPixels"         void (*)(SkyloomPicture* picture)
 *   "FindInterfaceMethod"  SkyloomFunction (*)(SkyloomObject* object, const char* interfaceName,
 *                                              const char* methodName)
 *
 * Pictures. A SkyloomPicture is an opaque host handle; NULL means nil wherever a picture is
 * accepted. "NewPicture" makes a picture of width x height (0 or more) and depth 24 or 32, or
 * returns NULL. A new picture is never uninitialised memory: it is opaque white (every byte
 * 255). The plug-in owns a picture it created until it either returns it from a method (the
 * caller then owns it) or gives it back with "ReleasePicture". Pictures passed in as arguments
 * belong to the caller, are valid for the duration of the call, and are never changed.
 *
 * Pixels. "LockPixels" fills a SkyloomPixels and returns non-zero, or returns 0 when the
 * pixels can't be reached. Locks nest; each successful lock is matched by one "UnlockPixels".
 * Pixel memory is valid from the lock to its unlock. Row y starts at base + y * rowBytes;
 * rowBytes is at least width * depth / 8, and the bytes past the last pixel of a row belong to
 * the host. The host writes a picture that the plug-in created back from its pixel memory when
 * its last lock is released; argument pictures are not written back.
 *
 *   depth 32, 4 bytes per pixel: byte 0 the host's own (the host sets 255 in new pictures; a
 *            filter never reads or writes it), byte 1 red, byte 2 green, byte 3 blue.
 *   depth 24, 3 bytes per pixel: byte 0 red, byte 1 green, byte 2 blue.
 *
 * Colours (Color arguments) are uint32_t values 0x??RRGGBB: red in bits 16-23, green in bits
 * 8-15, blue in bits 0-7; bits 24-31 are ignored.
 *
 * Methods. Each record holds the method's entry function, no setter, its declaration string
 * and flags 0. The host binds a call by the exact declaration string. The C type of a method
 * follows from its declaration: Picture -> SkyloomPicture* (may be NULL), Integer -> int32_t,
 * Double -> double, Boolean -> uint8_t (non-zero is true), Color -> uint32_t, an interface
 * type (IProgressHandler) -> SkyloomObject* (may be NULL); "as Picture" returns a new picture
 * owned by the caller, or NULL when the method refused or failed. The typedefs below give the
 * five filter methods.
 *
 * Progress. For a non-NULL progress object a filter asks
 * FindInterfaceMethod(object, "IProgressHandler", "OnProgress"); a non-NULL answer is a
 * SkyloomOnProgressFn. A NULL object, or one without that method, gets no progress calls.
 *
 * Threading. The entry runs alone. Methods run synchronously on the caller's thread and call
 * host services and the progress routine only from that thread, before they return. After the
 * entry a plug-in keeps no mutable state, so calls on different threads don't interfere as
 * long as the host's services allow it. Host callbacks never throw.
 */
#ifndef SKYLOOM_PLUGIN_H
#define SKYLOOM_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SKYLOOM_PLUGIN_ENTRY "SkyloomPluginMain"
#define SKYLOOM_PLUGIN_ABI_VERSION 1
#define SKYLOOM_PLUGIN_MIN_HOST_VERSION 1

#if defined(__GNUC__)
#define SKYLOOM_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define SKYLOOM_PLUGIN_EXPORT
#endif

typedef struct SkyloomPicture SkyloomPicture;
typedef struct SkyloomObject SkyloomObject;

/* Generic function type for services and method entries; cast to the documented type. */
typedef void (*SkyloomFunction)(void);
typedef SkyloomFunction (*SkyloomLookupFn)(const char* serviceName);
typedef void (*SkyloomPluginMainFn)(SkyloomLookupFn lookup);

typedef struct SkyloomPixels {
    uint8_t* base;    /* first byte of row 0; may be NULL only when width or height is 0 */
    int32_t width;    /* pixels */
    int32_t height;   /* pixels */
    int32_t depth;    /* bits per pixel: 24 or 32 */
    int32_t rowBytes; /* bytes from one row to the next, at least width * depth / 8 */
} SkyloomPixels;

typedef struct SkyloomMethodRecord {
    SkyloomFunction function; /* the entry, of the type its declaration gives */
    SkyloomFunction setter;   /* always NULL */
    const char* declaration;  /* static text, valid while the plug-in is loaded */
    uint32_t flags;           /* always 0 */
} SkyloomMethodRecord;

typedef void (*SkyloomSetPluginVersionFn)(int32_t abiVersion);
typedef int32_t (*SkyloomHostVersionFn)(void);
typedef void (*SkyloomRegisterMethodFn)(const SkyloomMethodRecord* record);
typedef SkyloomPicture* (*SkyloomNewPictureFn)(int32_t width, int32_t height, int32_t depth);
typedef void (*SkyloomReleasePictureFn)(SkyloomPicture* picture);
typedef int32_t (*SkyloomLockPixelsFn)(SkyloomPicture* picture, SkyloomPixels* out);
typedef void (*SkyloomUnlockPixelsFn)(SkyloomPicture* picture);
typedef SkyloomFunction (*SkyloomFindInterfaceMethodFn)(SkyloomObject* object,
                                                        const char* interfaceName,
                                                        const char* methodName);

/* IProgressHandler.OnProgress: the row just finished (from 0) and the source height. */
typedef void (*SkyloomOnProgressFn)(SkyloomObject* handler, int32_t row, int32_t height);

/* PaintFilters, in registration order. */
/* "RankOrderFilter(p as Picture,method as Integer,mask as Picture,progress as IProgressHandler)
 *  as Picture" */
typedef SkyloomPicture* (*SkyloomRankOrderFilterFn)(SkyloomPicture* p, int32_t method,
                                                    SkyloomPicture* mask, SkyloomObject* progress);
/* "RedEyeReduction(p as Picture,threshold as Integer,mask as Picture,progress as
 *  IProgressHandler) as Picture" */
typedef SkyloomPicture* (*SkyloomRedEyeReductionFn)(SkyloomPicture* p, int32_t threshold,
                                                    SkyloomPicture* mask, SkyloomObject* progress);
/* "OilPaintFilter(p as Picture,brushSize as Integer,smoothness as Integer,mask as Picture,
 *  progress as IProgressHandler) as Picture" */
typedef SkyloomPicture* (*SkyloomOilPaintFilterFn)(SkyloomPicture* p, int32_t brushSize,
                                                   int32_t smoothness, SkyloomPicture* mask,
                                                   SkyloomObject* progress);

/* DistortFilters, in registration order. */
/* "Wave(src as Picture,waves as Double,backColor as Color,mask as Picture,progress as
 *  IProgressHandler) as Picture" */
typedef SkyloomPicture* (*SkyloomWaveFn)(SkyloomPicture* src, double waves, uint32_t backColor,
                                         SkyloomPicture* mask, SkyloomObject* progress);
/* "Pixelate(src as Picture,pixelSize as Integer,renderGrid as Boolean,gridColor as Color,
 *  mask as Picture,progress as IProgressHandler) as Picture" */
typedef SkyloomPicture* (*SkyloomPixelateFn)(SkyloomPicture* src, int32_t pixelSize,
                                             uint8_t renderGrid, uint32_t gridColor,
                                             SkyloomPicture* mask, SkyloomObject* progress);

/* The one symbol a plug-in exports. */
SKYLOOM_PLUGIN_EXPORT void SkyloomPluginMain(SkyloomLookupFn lookup);

#ifdef __cplusplus
}
#endif

#endif /* SKYLOOM_PLUGIN_H */
