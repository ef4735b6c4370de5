// libFuzzer target over the metadata writer: any bytes read as a picture, then written as a new
// JPEG file and over a file that holds the same bytes, read back, and carried onto such a file
// by PreserveData and RestoreData. The writer must neither fault nor write what its reader then
// cannot walk.

#include "main/metadata/imagemetadata.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace skyloom;

namespace {

constexpr const char* kPrefix = "skyloom-writer-fuzz-";

// In TMPDIR (run_fuzz.sh's own folder) or else in memory where the system offers it, so the
// writer's syncs cost little.
std::filesystem::path base() {
    const char* given = std::getenv("TMPDIR");
    return given && *given ? given : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

// A worker that libFuzzer ended mid-input (a crash, a time-out, the end of a -fork job, which
// runs no exit handlers) leaves its folder: the next process sweeps those of processes gone.
void sweepDeadWorkers() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(base(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + std::strlen(kPrefix), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

// The folder of one input, named after this process and gone when the input is done.
class InputFolder {
public:
    InputFolder() {
        static const bool swept = (sweepDeadWorkers(), true);
        (void)swept;
        path_ = base() / (kPrefix + std::to_string(::getpid()));
        std::error_code failed;
        std::filesystem::create_directories(path_, failed);
        if (failed) {
            std::abort();
        }
    }
    ~InputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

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
    const InputFolder folder;
    const std::filesystem::path fresh = folder.path() / "fresh.jpg";
    const std::filesystem::path over = folder.path() / "over.jpg";
    const std::filesystem::path source = folder.path() / "source.jpg";
    const std::filesystem::path restored = folder.path() / "restored.jpg";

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
