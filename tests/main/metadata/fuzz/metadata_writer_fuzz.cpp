// libFuzzer target over the metadata writer: any bytes read as a picture, then written as a new
// JPEG file and over a file that holds the same bytes, read back, and carried onto such a file
// by PreserveData and RestoreData. The writer must neither fault nor write what its reader then
// cannot walk.

#include "main/metadata/imagemetadata.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace skyloom;

namespace {

// One folder for the whole run, in TMPDIR (run_fuzz.sh's own folder, which goes with the run)
// or else in memory where the system offers it, so the writer's syncs cost little. Removed at a
// normal exit; libFuzzer's own ends may skip that, hence the script's folder.
const std::filesystem::path& folder() {
    static const std::filesystem::path made = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = base && *base                     ? base
                              : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                : "/tmp";
        pattern += "/skyloom-writer-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return std::filesystem::path(pattern);
    }();
    return made;
}

void put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads what the writer left, as the program would.
void readBack(const std::filesystem::path& path) {
    ImageMetaData back;
    back.DisableStringReport = true;
    back.ReadFile(path, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path fresh = folder() / "fresh.jpg";
    const std::filesystem::path over = folder() / "over.jpg";
    const std::filesystem::path source = folder() / "source.jpg";
    const std::filesystem::path restored = folder() / "restored.jpg";

    ImageMetaData m;
    m.DisableStringReport = true;
    m.ReadFileBytes(bytes, false, size % 2 ? "f.tif" : "f.jpg");

    // A new file gets the caller's image data, the bytes themselves here.
    std::filesystem::remove(fresh);
    m.WriteTo(fresh, 1, bytes);
    readBack(fresh);

    // An existing file gives its own image data, whatever it holds.
    put(over, bytes);
    m.WriteTo(over, size % 3 == 0 ? 0 : 1, std::string());
    readBack(over);

    // The metadata of one file carried onto another.
    put(source, bytes);
    put(restored, bytes.substr(bytes.size() / 2));
    ImageMetaData carried;
    carried.DisableStringReport = true;
    carried.PreserveData(source);
    carried.RestoreData(restored);
    readBack(restored);
    return 0;
}
