// Runs the built SLProc over data files with hostile contents. Every run must end normally
// (exit code 0, no signal, no hang) and leave the previous desktop files and the settings as
// they were. There is no display, so every message goes to standard error.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(SKYLOOM_BIN_DIR "/SLProc");
// Generous: a pass over these small files takes well under a second; a hang fails here.
constexpr int kRunLimitMs = 120000;
// The address space a run may take: a runaway allocation fails inside SLProc (which must
// handle it) instead of taking the test machine's memory.
constexpr rlim_t kAddressSpace = rlim_t(4) << 30;
#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer reserves terabytes of shadow memory, so a sanitized SLProc gets the same
// bound from its allocator instead (a larger block fails as a null result).
constexpr bool kLimitThroughAllocator = true;
#else
constexpr bool kLimitThroughAllocator = false;
#endif

const QByteArray kPrevious = "skyloom1_2000-01-01 00-00-00.jpg";
const QByteArray kPreviousBytes = "previous desktop picture";

using Lines = std::map<int, QByteArray>;

QByteArray numberedLines(int count, const Lines& values, const QByteArray& otherwise,
                         const QByteArray& suffix = {}) {
    QByteArray text;
    for (int n = 1; n <= count; ++n) {
        const auto it = values.find(n);
        text += (it != values.end() ? it->second : otherwise) + suffix + "\n";
    }
    return text;
}

QByteArray smallJpeg(int width = 64, int height = 48) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// pngClaiming patches this output at fixed offsets. That works because a PNG starts with an 8-byte
// signature, followed by the IHDR chunk: length at 8, type at 12, 13 data bytes at 16 and the
// checksum at 29.
QByteArray smallPng() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(20, 200, 40, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A JPEG whose frame header claims width x height (the scan data is the small picture's).
QByteArray jpegClaiming(int width, int height) {
    QByteArray bytes = smallJpeg();
    // The scan starts after the two-byte start marker and looks for a baseline (C0) or progressive
    // (C2) frame header. The bound i + 8 < size keeps the furthest write inside the array; if no
    // header is found, the picture is returned unchanged.
    for (qsizetype i = 2; i + 8 < bytes.size(); ++i) {
        if (uchar(bytes[i]) == 0xFF &&
            (uchar(bytes[i + 1]) == 0xC0 || uchar(bytes[i + 1]) == 0xC2)) {
            // After the marker come two length bytes and one precision byte, then height before
            // width, each in two bytes with the high one first. A claim of 60000 is 0xEA60, stored
            // as EA 60; the largest value that fits is 65535.
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xFF);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xFF);
            break;
        }
    }
    return bytes;
}

// A PNG whose header claims width x height, with its header checksum mended so a reader
// takes it.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray bytes = smallPng();
    // PNG stores its numbers with the high byte first, whatever the byte order of the machine.
    const auto put32 = [&](qsizetype at, quint32 v) {
        bytes[at] = char(v >> 24);
        bytes[at + 1] = char(v >> 16);
        bytes[at + 2] = char(v >> 8);
        bytes[at + 3] = char(v);
    };
    put32(16, width); // IHDR data begins at 16
    put32(20, height);
    // CRC-32 over the chunk type and data.
    quint32 crc = 0xFFFFFFFFu;
    // Covers 17 bytes, 12 to 28: the four of the chunk type and the 13 of its data. The length
    // field before them is not part of a PNG checksum, and the new size must already be in place.
    for (qsizetype i = 12; i < 29; ++i) {
        crc ^= uchar(bytes[i]);
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    // The final inversion belongs to the PNG checksum. With a wrong value here a reader could
    // reject the header as damaged and never act on the claimed size.
    put32(29, crc ^ 0xFFFFFFFFu);
    return bytes;
}

QByteArray binaryBytes() {
    QByteArray bytes = "\xFF\xFE\xC0\x80\xED\xA0\x80\xF8\x88\x80\x80\x80";
    for (int round = 0; round < 16; ++round) {
        for (int b = 0; b < 256; ++b) {
            // 37 is odd, so b * 37 modulo 256 takes each byte value once per round, zero and
            // newline included. Each round shifts the sequence by one, giving 4096 bytes in all.
            bytes += char((b * 37 + round) & 0xFF);
        }
    }
    // The length is given because the literal contains zero bytes; without it the text would end
    // after the first three.
    return bytes + QByteArray("\r\r\n\0\0\n", 6);
}

// A fresh HOME with ~/Documents/Skyloom whose every file is reached by a pass: one forced
// 320 x 200 monitor, a profile that turns on the mosaic, the alternative background, the
// caption with a description and the calendar, one picture-in-picture inset, and the update
// mode so that the change log is written. A previous desktop file is listed in macfiles.lst.
class Home {
public:
    Home() {
        QDir().mkpath(data() + "/process");
        QDir().mkpath(data() + "/effects");
        QDir().mkpath(home_.path() + "/.config");
        const QDir defaults(QStringLiteral(SKYLOOM_BIN_DIR "/effects"));
        for (const QString& name : defaults.entryList(QDir::Files)) {
            QFile::copy(defaults.filePath(name), data() + "/effects/" + name);
        }
        // The picture and its description lie beside Documents, not in the data folder, so they
        // are written by absolute path.
        write(picture(), smallJpeg(), true);
        write(pictureDescription(), "A description\n", true);
        writeSettings({});
        writeProfile({});
        write("process/method.cfg", "UPDATE\n");
        write("process/wallpaper.cfg", "10\n" + picture().toUtf8() + "\n");
        write("process/background1.cfg", picture().toUtf8() + "\n");
        write("process/Mozaic 1.cfg", QString(picture() + "\n").repeated(4).toUtf8());
        write("inset.ziv", "1\n10\n10\n60\n40\nCategory\nTrue\n2\n255\n0\n0\n0\n0\n255\n");
        // The separator is a character outside ASCII; in UTF-8 it takes two bytes, C2 AC.
        write("process/zivList.cfg", picture().toUtf8() + QString(QChar(0x00AC)).toUtf8() + "\n");
        write(QString::fromUtf8(kPrevious), kPreviousBytes);
        // The list holds the full path of the previous file, while kPrevious is only its name.
        write("macfiles.lst", (file(QString::fromUtf8(kPrevious)) + "\n").toUtf8());
    }

    QString root() const { return home_.path(); }
    QString data() const { return home_.path() + "/Documents/Skyloom"; }
    // A name starting with a slash passes through unchanged, so the helpers built on this one
    // accept both data folder names and full paths such as that of the hostile picture.
    QString file(const QString& name) const {
        return name.startsWith('/') ? name : data() + "/" + name;
    }
    QString picture() const { return home_.path() + "/picture.jpg"; }
    QString pictureDescription() const { return home_.path() + "/picture.txt"; }

    void write(const QString& name, const QByteArray& bytes, bool absolute = false) const {
        const QString path = absolute ? name : file(name);
        // Whatever is at the path is removed, not opened: writing through a link would change its
        // target, and opening a FIFO would wait for a reader. A folder is not removed by this
        // call, so the assertion below would then fail.
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
    // Starts from the same defaults on each call, so two calls do not add up: the second replaces
    // what the first wrote. With {{73, "1"}, {74, "1"}} the forced size becomes 1 x 1 and the
    // other defaults stay.
    void writeSettings(const Lines& values) const {
        Lines v = {
            {21, "True"},  {31, "True"}, {45, "True"}, {68, "Larger than 75% of desktop size"},
            {70, "False"}, {73, "320"},  {74, "200"},  {93, "True"}};
        for (const auto& [line, value] : values) {
            v[line] = value;
        }
        write("settings.cfg", numberedLines(97, v, "False", "=Key"));
    }
    // The default profile of monitor 1 with the features turned on and the given lines.
    void writeProfile(const Lines& values) const {
        // Read from the build folder, not from this home, so a second call starts again from the
        // shipped profile instead of from earlier changes.
        QFile defaults(QStringLiteral(SKYLOOM_BIN_DIR "/effects/Monitor 1.cfg"));
        ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = defaults.readAll().split('\n');
        // Pads a shorter profile with empty lines and cuts a longer one, so that each line number
        // from 1 to 126 has an entry to write to. A larger number would index past the end.
        lines.resize(126);
        Lines v = {{3, "True"},
                   {11, "Centred"},
                   {18, "True"},
                   {45, "True"},
                   {55, "DejaVu Sans"},
                   {56, "12"},
                   {82, "True"},
                   {98, "True"},
                   {99, "2"},
                   {100, "2"},
                   {101, "Stretch to Fill"},
                   {114, "True"}};
        for (const auto& [line, value] : values) {
            v[line] = value;
        }
        for (const auto& [line, value] : v) {
            lines[line - 1] = value;
        }
        write("effects/Monitor 1.cfg", lines.join('\n') + "\n");
    }

    // A path made into something that is not a plain file.
    void makeFifo(const QString& name) const {
        // mkfifo fails if the name exists, so the old file must go first. Nothing ever writes to
        // this FIFO, so a plain blocking open for reading would wait without end.
        QFile::remove(file(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(file(name)).constData(), 0600), 0);
    }
    void makeLink(const QString& name, const QString& target) const {
        // QFile::link does not replace an existing file, so the name is freed first.
        QFile::remove(file(name));
        ASSERT_TRUE(QFile::link(target, file(name)));
    }
    void makeFolder(const QString& name) const {
        // A folder cannot be created over a plain file of the same name.
        QFile::remove(file(name));
        ASSERT_TRUE(QDir().mkpath(file(name)));
    }

    // A file that cannot be opened reads as empty, just like an empty one. Check with isPlainFile
    // first where the name may be a FIFO or a link to a device, since reading those might not
    // return.
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool isPlainFile(const QString& name) const {
        const QFileInfo info(file(name));
        // isFile follows links, so a link to an ordinary file would pass without the second test.
        return info.isFile() && !info.isSymLink();
    }

    // The defaults describe a program that never started: not finished, not a normal exit and no
    // valid exit code.
    struct Run {
        bool finished = false;
        QProcess::ExitStatus status = QProcess::CrashExit;
        int exitCode = -1;
        QString standardError;
    };
    Run run() const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                                 "DESKTOP_SESSION", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            env.remove(QLatin1String(name));
        }
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        env.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (kLimitThroughAllocator) {
            // The bound is added after any options already set, with a colon between them.
            // kAddressSpace >> 20 turns 4 GiB into 4096, the unit here being megabytes.
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") +
                                           ":allocator_may_return_null=1:max_allocation_size_mb=" +
                                           QString::number(kAddressSpace >> 20));
        }
        p.setProcessEnvironment(env);
        // This runs in the child after the fork and before SLProc is loaded. The limit carries
        // over into the new program but leaves the test process alone; set in the parent, it would
        // bind the tests as well. Only calls allowed between fork and exec belong here.
        p.setChildProcessModifier([] {
            if (!kLimitThroughAllocator) {
                const rlimit limit{kAddressSpace, kAddressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            }
        });
        p.start(kProgram, {});
        Run result;
        // The untouched result has finished set to false, so the test stops at its first
        // assertion.
        if (!p.waitForStarted()) {
            return result;
        }
        result.finished = p.waitForFinished(kRunLimitMs);
        // finished keeps its false value although the killed process has ended by the time the
        // status is read. The second wait collects the child before QProcess is destroyed.
        if (!result.finished) {
            p.kill();
            p.waitForFinished();
        }
        result.status = p.exitStatus();
        result.exitCode = p.exitCode();
        result.standardError = QString::fromUtf8(p.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir home_;
};

// One row of the parameterised test: setup receives a complete, working Home and spoils one aspect
// of it before the run.
struct HostileCase {
    std::string name;
    std::function<void(Home&)> setup;
    // Text standard error must hold, when the case has a message of its own.
    const char* message = nullptr;
};

// GoogleTest finds this function through the type's namespace and uses it in failure output;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileData : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileData, PassEndsNormallyAndKeepsThePreviousFiles) {
    Home home;
    GetParam().setup(home);
    // The snapshot is taken after setup, which may have replaced these very files. Hostile text in
    // settings.cfg or macfiles.lst must therefore also survive the run byte for byte, while a
    // FIFO, link or folder there is not read at all.
    const bool settingsPlain = home.isPlainFile("settings.cfg");
    const QByteArray settings = settingsPlain ? home.read("settings.cfg") : QByteArray();
    const bool listPlain = home.isPlainFile("macfiles.lst");
    const QByteArray list = listPlain ? home.read("macfiles.lst") : QByteArray();

    const Home::Run run = home.run();
    const std::string err = run.standardError.left(2000).toStdString();
    // Fatal checks come first, since an exit code means nothing after a timeout or crash.
    ASSERT_TRUE(run.finished) << "SLProc did not finish in time\n" << err;
    ASSERT_EQ(run.status, QProcess::NormalExit) << "SLProc crashed\n" << err;
    EXPECT_EQ(run.exitCode, 0) << err;
    // Cases without a message of their own leave standard error unchecked.
    if (GetParam().message) {
        EXPECT_TRUE(run.standardError.contains(QLatin1String(GetParam().message))) << err;
    }
    EXPECT_EQ(home.read(QString::fromUtf8(kPrevious)), kPreviousBytes);
    if (settingsPlain) {
        EXPECT_EQ(home.read("settings.cfg"), settings);
    }
    if (listPlain) {
        EXPECT_EQ(home.read("macfiles.lst"), list);
    }
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique within a
// suite.
std::string caseName(const ::testing::TestParamInfo<HostileCase>& info) {
    return info.param.name;
}

// The contents every line reader gets: each hostile text and each kind of thing that is not
// a plain file.
struct Content {
    const char* name;
    // The file argument is a name in the data folder or a full path; Home::file resolves both.
    std::function<void(const Home&, const QString& file)> make;
};

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<Content>& contents() {
    static const std::vector<Content> list = {
        {"Empty",
         [](const Home& h, const QString& f) {
             h.write(f, "");
         }},
        {"HugeLine",
         [](const Home& h, const QString& f) {
             // One mebibyte without a newline, so a line reader gets it all as a single line.
             h.write(f, QByteArray(1 << 20, '7'));
         }},
        {"Binary",
         [](const Home& h, const QString& f) {
             h.write(f, binaryBytes());
         }},
        {"Overflow",
         [](const Home& h, const QString& f) {
             // 1e400 is beyond the largest double, about 1.8e308. The 130 repeats cover each line
             // of the longest numbered file, the 126-line profile.
             h.write(f, QByteArray("1e400\n").repeated(130));
         }},
        {"BelowIntRange",
         [](const Home& h, const QString& f) {
             // One below the smallest 32-bit integer.
             h.write(f, QByteArray("-2147483649\n").repeated(130));
         }},
        {"NotANumber",
         [](const Home& h, const QString& f) {
             // C's number parsing accepts this word, and the value it gives compares false with
             // every number, so a check such as v < 0 does not catch it.
             h.write(f, QByteArray("nan\n").repeated(130));
         }},
        {"AboveIntRange",
         [](const Home& h, const QString& f) {
             // Too large for 32 bits but not for 64, so it shows up where a wide value is
             // narrowed.
             h.write(f, QByteArray("99999999999\n").repeated(130));
         }},
        {"AllTrue",
         [](const Home& h, const QString& f) {
             h.write(f, QByteArray("True\n").repeated(130));
         }},
        {"ManyLines",
         [](const Home& h, const QString& f) {
             // 200000 lines of three bytes, 600000 bytes in all: many short lines, against the one
             // long line of HugeLine.
             h.write(f, QByteArray("-1\n").repeated(200000));
         }},
        {"Fifo",
         [](const Home& h, const QString& f) {
             h.makeFifo(f);
         }},
        {"EndlessDevice",
         [](const Home& h, const QString& f) {
             // The device never reports an end and never delivers a newline, so reading it whole
             // or up to a line end would not stop.
             h.makeLink(f, "/dev/zero");
         }},
        {"Folder",
         [](const Home& h, const QString& f) {
             h.makeFolder(f);
         }},
    };
    return list;
}

// Every file a pass reads by lines, by its name in the data folder.
const char* const kLineFiles[] = {
    "settings.cfg",          "process/wallpaper.cfg",
    "process/method.cfg",    "process/background1.cfg",
    "process/Mozaic 1.cfg",  "process/zivList.cfg",
    "effects/Monitor 1.cfg", "inset.ziv",
    "macfiles.lst",          "wallpaper.log",
    "description",
};

// Pairs each of the 11 names with each of the 12 contents, which makes 132 cases. A new entry in
// either list is picked up without further changes.
std::vector<HostileCase> lineFileCases() {
    std::vector<HostileCase> cases;
    for (const char* target : kLineFiles) {
        for (const Content& content : contents()) {
            std::string name = target;
            for (char& c : name) {
                // Slashes, dots and spaces become underscores, so "process/Mozaic 1.cfg" with Fifo
                // is named process_Mozaic_1_cfg_Fifo. The cast matters because isalnum is
                // undefined for negative char values.
                if (!std::isalnum(static_cast<unsigned char>(c))) {
                    c = '_';
                }
            }
            // The case outlives this loop, so the function is copied into it; target is a pointer
            // to a string literal and stays valid.
            cases.push_back({name + "_" + content.name, [target, make = content.make](Home& h) {
                                 // "description" is a marker, not a file name: it stands for the
                                 // text file beside the picture, outside the data folder.
                                 const QString file =
                                     QLatin1String(target) == QLatin1String("description")
                                         ? h.pictureDescription()
                                         : QString::fromLatin1(target);
                                 make(h, file);
                             }});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LineFiles, HostileData, ::testing::ValuesIn(lineFileCases()), caseName);

// The picture files: what wallpaper.cfg, the tile list, the background and the inset name.
struct PictureContent {
    const char* name;
    std::function<void(const Home&, const QString& path)> make;
};

const std::vector<PictureContent>& pictureContents() {
    static const std::vector<PictureContent> list = {
        {"ZeroBytes",
         [](const Home& h, const QString& p) {
             h.write(p, "");
         }},
        {"Fifo",
         [](const Home& h, const QString& p) {
             h.makeFifo(p);
         }},
        {"EndlessDevice",
         [](const Home& h, const QString& p) {
             h.makeLink(p, "/dev/zero");
         }},
        {"Folder",
         [](const Home& h, const QString& p) {
             h.makeFolder(p);
         }},
        {"TruncatedJpeg",
         [](const Home& h, const QString& p) {
             const QByteArray jpeg = smallJpeg(640, 480);
             // The second half is dropped, and the end marker with it.
             h.write(p, jpeg.left(jpeg.size() / 2));
         }},
        {"JpegClaims60000",
         [](const Home& h, const QString& p) {
             // 60000 x 60000 is 3.6 billion pixels, or 14.4 billion bytes at four per pixel: more
             // than the 4 GiB bound, and the pixel count alone overflows a 32-bit integer.
             h.write(p, jpegClaiming(60000, 60000));
         }},
        {"JpegClaims20000",
         [](const Home& h, const QString& p) {
             // 400 million pixels take 1.6 billion bytes, which is below the bound, so the address
             // space limit alone need not stop this claim.
             h.write(p, jpegClaiming(20000, 20000));
         }},
        {"PngClaims60000",
         [](const Home& h, const QString& p) {
             h.write(p, pngClaiming(60000, 60000));
         }},
        {"PngClaims20000",
         [](const Home& h, const QString& p) {
             h.write(p, pngClaiming(20000, 20000));
         }},
        {"PngClaims0",
         [](const Home& h, const QString& p) {
             // The checksum is correct for the zero size, so a reader meets the size itself and
             // not a damaged header.
             h.write(p, pngClaiming(0, 0));
         }},
        {"Binary",
         [](const Home& h, const QString& p) {
             h.write(p, binaryBytes());
         }},
    };
    return list;
}

// Crosses four places that name a picture with the 11 contents, giving 44 cases. Only one list is
// changed per case.
std::vector<HostileCase> pictureCases() {
    // Which list names the hostile picture (the others keep naming the good one).
    struct Namer {
        const char* name;
        // A plain function pointer is enough, as none of the lambdas below captures anything.
        void (*name_it)(const Home&, const QString& path);
    };
    static const Namer namers[] = {
        {"Main",
         [](const Home& h, const QString& p) {
             h.write("process/wallpaper.cfg", "10\n" + p.toUtf8() + "\n");
         }},
        {"Tile",
         [](const Home& h, const QString& p) {
             // Good and hostile pictures alternate, two of each, so the 2 x 2 mosaic also has
             // tiles that can be drawn.
             h.write("process/Mozaic 1.cfg",
                     QString(h.picture() + "\n" + p + "\n").repeated(2).toUtf8());
         }},
        {"Background",
         [](const Home& h, const QString& p) {
             h.write("process/background1.cfg", p.toUtf8());
         }},
        {"Inset",
         [](const Home& h, const QString& p) {
             h.write("process/zivList.cfg", p.toUtf8() + QString(QChar(0x00AC)).toUtf8());
         }},
    };
    std::vector<HostileCase> cases;
    for (const Namer& namer : namers) {
        for (const PictureContent& content : pictureContents()) {
            cases.push_back({std::string(namer.name) + "_" + content.name,
                             [n = namer.name_it, make = content.make](Home& h) {
                                 // The name ends in .jpg even when the bytes are PNG or binary, so
                                 // the extension does not tell the format.
                                 const QString path = h.root() + "/hostile.jpg";
                                 make(h, path);
                                 n(h, path);
                             }});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostileData, ::testing::ValuesIn(pictureCases()), caseName);

// Compared letter for letter with the program's output, so the spelling must stay as it is.
constexpr const char* kPassError = "An error occured while trying to change wallpapers";

// Values that ask for absurd sizes and counts.
std::vector<HostileCase> sizeCases() {
    // Rows ending in kPassError expect the pass to report an error and still exit with 0. The
    // others demand only a normal end and untouched files.
    return {
        {"ForcedScreen1x1",
         [](Home& h) {
             h.writeSettings({{73, "1"}, {74, "1"}});
         }},
        {"ForcedScreen40000",
         [](Home& h) {
             // 1.6 billion pixels, or 6.4 billion bytes at four per pixel, above the 4 GiB bound.
             h.writeSettings({{73, "40000"}, {74, "40000"}});
         },
         kPassError},
        {"ForcedScreen30000",
         [](Home& h) {
             // 3.6 billion bytes at four per pixel: under the 4 GiB bound, yet beyond a signed
             // 32-bit byte count.
             h.writeSettings({{73, "30000"}, {74, "30000"}});
         },
         kPassError},
        {"ForcedScreenNegative",
         [](Home& h) {
             h.writeSettings({{73, "-320"}, {74, "-200"}});
         },
         kPassError},
        {"ForcedScreenFree",
         [](Home& h) {
             h.writeSettings({{93, "False"}});
         }},
        {"Mosaic400TilesOn1x1",
         [](Home& h) {
             h.writeSettings({{73, "1"}, {74, "1"}});
             h.writeProfile({{99, "20"}, {100, "20"}, {102, "True"}, {106, "True"}});
             // 400 paths match the 20 x 20 tiles, so there are far more tiles than the single
             // pixel of the screen.
             h.write("process/Mozaic 1.cfg", QString(h.picture() + "\n").repeated(400).toUtf8());
         }},
        {"MosaicHugeCounts",
         [](Home& h) {
             h.writeProfile({{99, "99999999999"}, {100, "-99999999999"}, {101, "Fill w/ Aspect"}});
             h.write("process/Mozaic 1.cfg", QString(h.picture() + "\n").repeated(400).toUtf8());
         }},
        {"ResizeMax100000",
         [](Home& h) {
             h.writeProfile({{7, "True"}, {8, "100000"}, {9, "100000"}});
         },
         kPassError},
        {"ResizeMax0",
         [](Home& h) {
             h.writeProfile({{7, "True"}, {8, "0"}, {9, "0"}});
         },
         kPassError},
        {"StretchMax30000",
         [](Home& h) {
             h.writeProfile({{2, "True"}, {7, "True"}, {8, "30000"}, {9, "30000"}});
         },
         kPassError},
        {"FillMax30000",
         [](Home& h) {
             h.writeProfile({{68, "True"}, {7, "True"}, {8, "30000"}, {9, "30000"}});
         },
         kPassError},
        {"TileMax30000",
         [](Home& h) {
             h.writeProfile({{58, "True"}, {7, "True"}, {8, "30000"}, {9, "30000"}});
         },
         kPassError},
        {"CropMax30000",
         [](Home& h) {
             h.writeProfile({{1, "True"}, {3, "False"}, {7, "True"}, {8, "30000"}, {9, "30000"}});
         }},
        {"ResizeSmallHugeFactor",
         [](Home& h) {
             // 2147483647 is the largest 32-bit integer, so multiplying it by any whole number
             // above 1 overflows that type.
             h.writeProfile(
                 {{2, "True"}, {110, "True"}, {111, "400"}, {112, "300"}, {113, "2147483647"}});
         },
         kPassError},
        {"TaskBarHuge",
         [](Home& h) {
             h.writeProfile({{10, "True"}, {78, "99999999999"}});
         },
         kPassError},
        {"TaskBarNegative",
         [](Home& h) {
             h.writeProfile({{10, "True"}, {78, "-2147483649"}});
         },
         kPassError},
        {"InsetBox100000",
         [](Home& h) {
             h.write("inset.ziv", "1\n0\n0\n100000\n100000\nC\nTrue\n99999999\n");
         }},
        {"InsetBox30000",
         [](Home& h) {
             // The box starts at -15000 and is 30000 wide, so its far edge lies at 15000 and it
             // covers the 320 x 200 screen on all sides.
             h.write("inset.ziv", "1\n-15000\n-15000\n30000\n30000\nC\nTrue\n5\n");
         }},
        {"InsetBox0",
         [](Home& h) {
             // Stops after five lines where the base file has 14, so besides the empty box the
             // remaining values are missing.
             h.write("inset.ziv", "1\n5\n5\n0\n0\n");
         }},
        {"InsetCaptionFontHuge",
         [](Home& h) {
             h.writeSettings({{22, "DejaVu Sans"}, {23, "99999999999"}});
         }},
        {"BordersHuge",
         [](Home& h) {
             h.writeProfile({{28, "True"},
                             {29, "Pixelate"},
                             {33, "99999999"},
                             {34, "-99999999"},
                             {35, "2147483647"},
                             {36, "1e400"},
                             {38, "True"},
                             {39, "99999999"},
                             {43, "True"},
                             {44, "True"}});
         }},
        {"EffectValuesHuge",
         [](Home& h) {
             const QByteArray list = "Pixelate:99999999,Oil Paint:99999999,Gaussian Blur:99999999,"
                                     "Zoom Blur:99999999,Radial Blur:-99999999,Smooth:99999999,"
                                     "Sepia:-99999999,Grayscale:1e400,Random HFlip,Edge Detect";
             h.writeProfile({{19, list},
                             {23, "True"},
                             {24, list},
                             {25, "99999999"},
                             {26, "-99999999"},
                             {27, "nan"}});
         }},
        {"CaptionAndCalendarHuge",
         [](Home& h) {
             h.writeProfile({{46, "True"},
                             {47, "Bottom of display"},
                             {56, "1e400"},
                             {57, "-2147483649"},
                             {84, "99999999999"},
                             {95, "99999999"},
                             {96, "-99999999"},
                             {97, "-99999999"},
                             {118, "True"},
                             {122, "99999999"},
                             {123, "nan"}});
             // A description of one mebibyte without a space or newline offers no place to break
             // the line.
             h.write(h.pictureDescription(), QByteArray(1 << 20, 'W'), true);
         }},
        {"AbsolutePositionExtreme",
         [](Home& h) {
             // The two ends of the 32-bit range: adding to the first or subtracting from the
             // second overflows.
             h.writeProfile({{11, "Absolute"}, {125, "2147483647"}, {126, "-2147483648"}});
         }},
        {"LogAboveRollOver",
         [](Home& h) {
             // 2.1 million bytes that are also 2.1 million empty lines, so the file is large in
             // both size and line count.
             h.write("wallpaper.log", QByteArray(2'100'000, '\n'));
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(Sizes, HostileData, ::testing::ValuesIn(sizeCases()), caseName);

// The base of every case completes its pass: the update mode's completion file is written.
TEST(HostileDataBase, BaseHomeCompletesThePass) {
    // Guards the other cases: if the unspoiled home stopped early, a hostile file might never be
    // reached and its case would pass without testing anything.
    Home home;
    const Home::Run run = home.run();
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(home.read("updateComplete.cfg"), QByteArray("Finished\n"))
        << run.standardError.toStdString();
    EXPECT_FALSE(run.standardError.contains("Error")) << run.standardError.toStdString();
    // The mosaic took the place of the picture, so the log names none.
    EXPECT_TRUE(home.read("wallpaper.log").startsWith(":\n:\nM\n"));
    // Shows that the mosaic step really ran, which the exit code alone does not.
    EXPECT_TRUE(home.read("debug.log").contains("Creating a tile image"));
}

} // namespace
