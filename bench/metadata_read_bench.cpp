// Reading picture metadata in one process, per kind of file, against libexiv2 reading the same
// files (when the bench was built with it). Each read forms the name and value text of every tag,
// as exiv2's printed values do. Per kind the bench prints the reader's time per file, libexiv2's
// and their ratio (below 1: faster than libexiv2).

#include "main/metadata/imagemetadata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifdef SKYLOOM_HAVE_EXIV2
#include <exiv2/exiv2.hpp>
#endif

namespace {

// Makes six sets of equal picture copies in a temporary folder and times how long their metadata
// takes to read and turn into text. An ICC profile is built byte by byte first, because exiftool
// has to find it on disk when it embeds it in one of the sets. The paths of a set then go to one
// or two reader functions of the same signature, which return the length of the text they formed.
// Those lengths are printed beside the times, so a reader that is fast because it forms little
// text can be told apart.
constexpr int kFiles = 200;
constexpr int kRounds = 15;

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait is in milliseconds, so a program gets ten minutes. A program that could not start
    // fails here too. The exit status is asked as well because the exit code means nothing after a
    // crash.
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void put32(std::string& out, std::uint32_t v) {
    // ICC numbers are stored highest byte first: 300 goes out as 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

// A "mluc" element with one record per language, as display profiles carry them.
std::string localised(const std::string& text, int records) {
    std::string head = "mluc";
    put32(head, 0);
    put32(head, static_cast<std::uint32_t>(records));
    put32(head, 12);
    std::string strings;
    // The strings begin after the 16 bytes of fixed fields and the 12-byte records, so with 40
    // records the first one lies at 16 + 480 = 496.
    const std::uint32_t start = 16 + 12 * static_cast<std::uint32_t>(records);
    for (int i = 0; i < records; ++i) {
        std::string utf16;
        for (const char c : text + " " + std::to_string(i)) {
            // A zero byte before the character gives big-endian UTF-16, which holds only while the
            // text is plain ASCII.
            utf16.push_back('\0');
            utf16.push_back(c);
        }
        // The two letters count in base 26 with the low digit first, so the records get different
        // language codes: 0 is "aa", 25 is "za", 26 is "ab". Past 676 records the second letter
        // would run beyond "z".
        head.push_back(static_cast<char>('a' + i % 26));
        head.push_back(static_cast<char>('a' + i / 26));
        head += "XX";
        put32(head, static_cast<std::uint32_t>(utf16.size()));
        // The offset counts from the start of the element, and is taken before the string is
        // appended. For "desc" the first text has 20 characters, 40 bytes, so the records point to
        // 496, 536 and so on.
        put32(head, start + static_cast<std::uint32_t>(strings.size()));
        strings += utf16;
    }
    return head + strings;
}

// A display profile of many tags with localised texts of 40 records each and three curves
// sharing one element.
std::string manyRecordProfile() {
    std::vector<std::pair<std::string, std::string>> tags;
    for (const char* sig : {"desc", "cprt", "dmnd", "dmdd", "vued"}) {
        tags.emplace_back(sig, localised(std::string("Skyloom bench ") + sig, 40));
    }
    std::string xyz = "XYZ ";
    put32(xyz, 0);
    for (int i = 0; i < 3; ++i) {
        put32(xyz, 0x0000F6D6 + static_cast<std::uint32_t>(i));
    }
    for (const char* sig : {"wtpt", "bkpt", "rXYZ", "gXYZ", "bXYZ", "lumi"}) {
        tags.emplace_back(sig, xyz);
    }
    std::string curve = "curv";
    put32(curve, 0);
    put32(curve, 256);
    for (int i = 0; i < 256; ++i) {
        // The same byte twice makes the 16-bit value i * 257, a straight ramp from 0 to 65535.
        curve.push_back(static_cast<char>(i));
        curve.push_back(static_cast<char>(i));
    }
    for (const char* sig : {"rTRC", "gTRC", "bTRC"}) {
        tags.emplace_back(sig, curve);
    }
    std::string table;
    std::string data;
    put32(table, static_cast<std::uint32_t>(tags.size()));
    // Offsets in the tag table count from the start of the profile: 128 bytes of header, 4 of tag
    // count and 12 per tag. The 14 tags here put the first element at 300.
    const std::uint32_t base = 128 + 4 + 12 * static_cast<std::uint32_t>(tags.size());
    std::uint32_t curveAt = 0;
    for (const auto& [sig, element] : tags) {
        // Zero in curveAt means that no curve has been stored yet; it cannot be a real offset,
        // since elements start behind the header. The second and third curve tags reuse the offset
        // of the first and add no data. The six equal XYZ elements are stored one by one.
        const bool sharedCurve = element == curve && curveAt != 0;
        const std::uint32_t at =
            sharedCurve ? curveAt : base + static_cast<std::uint32_t>(data.size());
        table += sig;
        put32(table, at);
        // The table gets the length without the padding that follows the element.
        put32(table, static_cast<std::uint32_t>(element.size()));
        if (!sharedCurve) {
            curveAt = element == curve ? at : curveAt;
            data += element;
            // Elements must start on a multiple of four. As base is itself a multiple of four,
            // padding data alone is enough.
            while (data.size() % 4) {
                data.push_back('\0');
            }
        }
    }
    std::string header(128, '\0');
    // The size field covers the whole profile, so it can be filled in only once table and data are
    // complete.
    const std::uint32_t size = static_cast<std::uint32_t>(128 + table.size() + data.size());
    for (int i = 0; i < 4; ++i) {
        header[static_cast<std::size_t>(i)] = static_cast<char>((size >> (24 - 8 * i)) & 0xFF);
    }
    // These replacements put in as many bytes as they take out, so the header stays 128 bytes long
    // and the offsets computed above remain right. Readers recognise a profile by "acsp" at byte
    // 36.
    header.replace(4, 4, "lcms");
    header[8] = 4;
    header[9] = 0x30;
    header.replace(12, 12, "mntrRGB XYZ ");
    header.replace(36, 8, "acspAPPL");
    return header + table + data;
}

struct Kind {
    const char* name;
    QStringList files;
};

// kFiles copies of one file made by ImageMagick and exiftool with the given tags.
QStringList makeKind(const QString& folder, const QString& name, const QString& extension,
                     const QStringList& tags) {
    const QString base = folder + "/" + name + "." + extension;
    run("convert", {"-size", "640x480", "plasma:fractal", "-seed", "7", "-quality", "85", base});
    if (!tags.isEmpty()) {
        // The option stops exiftool from leaving a backup copy beside the base file. The tags are
        // written once, before copying, so exiftool is not started again for the 200 copies.
        run("exiftool", QStringList{"-q", "-overwrite_original"} + tags + QStringList{base});
    }
    QStringList files;
    // The four-digit number gives names such as exif0007.jpg, which cannot collide with the base
    // file exif.jpg. QFile::copy would refuse to overwrite an existing file.
    for (int i = 0; i < kFiles; ++i) {
        const QString file =
            folder +
            QStringLiteral("/%1%2.%3").arg(name).arg(i, 4, 10, QLatin1Char('0')).arg(extension);
        QFile::copy(base, file);
        files << file;
    }
    return files;
}

// Sums the lengths of tag names and value texts in one block, fetching the key by index and both
// texts by key. A block the picture lacks is null and counts as 0, so readOurs can pass every
// block without asking first.
std::size_t describe(skyloom::TiffDataCoreClass* block) {
    std::size_t size = 0;
    if (!block) {
        return size;
    }
    for (std::int32_t i = 0; i < block->Count(); ++i) {
        const std::string key = block->Key(i);
        size += block->TagName(key).size() + block->StringValue(key).size();
    }
    return size;
}

std::size_t readOurs(const std::string& file) {
    // A new object per call means that nothing read from one file is carried into the next.
    skyloom::ImageMetaData m;
    m.DisableStringReport = true;
    m.ReadFile(file, false);
    // XMP is counted as the length of its whole text, whereas the blocks are counted tag by tag.
    return describe(m.TIFFData.get()) + describe(m.ExifData.get()) + describe(m.GPSData.get()) +
           describe(m.Interoperability.get()) + describe(m.IPTCData.get()) +
           describe(m.Photoshop.get()) + describe(m.ColorProfile.get()) + describe(m.SubIFD.get()) +
           (m.Thumbnail ? describe(m.Thumbnail->TIFFData.get()) : 0) +
           (m.XMP ? m.XMP->text().size() : 0);
}

#ifdef SKYLOOM_HAVE_EXIV2
std::size_t readExiv2(const std::string& file) {
    std::size_t size = 0;
    try {
        auto image = Exiv2::ImageFactory::open(file);
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        for (const Exiv2::Exifdatum& d : exif) {
            // The full set is passed to print because the wording of some tags depends on the
            // values of others.
            size += d.tagName().size() + d.print(&exif).size();
        }
        for (const Exiv2::Iptcdatum& d : image->iptcData()) {
            size += d.tagName().size() + d.print().size();
        }
        for (const Exiv2::Xmpdatum& d : image->xmpData()) {
            size += d.tagName().size() + d.print().size();
        }
        // The profile adds its size in bytes and no tag texts are formed from it, unlike on the
        // reader's side. Keep this in mind when comparing times and text lengths of the ICC kind.
        size += image->iccProfile()->size_;
    } catch (const Exiv2::AnyError&) {
    }
    // After an exception this is the length gathered up to that point.
    return size;
}
#endif

using Reader = std::function<std::size_t(const std::string&)>;

// The best of kRounds passes over the files per reader, in microseconds per file. The readers
// take turns pass by pass, so a change in the machine's load falls on both alike.
std::vector<double> timePerFile(const QStringList& files, const std::vector<Reader>& readers,
                                std::vector<std::size_t>& formed) {
    // The paths are converted before any timer starts, so the conversion is not measured.
    std::vector<std::string> paths;
    for (const QString& f : files) {
        paths.push_back(f.toStdString());
    }
    // The start value is larger than any real time, so the first pass replaces it.
    std::vector<double> best(readers.size(), 1e300);
    formed.assign(readers.size(), 0);
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t r = 0; r < readers.size(); ++r) {
            QElapsedTimer timer;
            timer.start();
            std::size_t total = 0;
            for (const std::string& path : paths) {
                total += readers[r](path);
            }
            // Nanoseconds become microseconds and are shared among the files: a pass of 30 ms over
            // 200 files gives 150. The list must not be empty, as its size is the divisor.
            best[r] = std::min(best[r], double(timer.nsecsElapsed()) / 1e3 / double(paths.size()));
            // Each pass overwrites the length, so the caller sees that of the last pass, not a sum
            // over the rounds.
            formed[r] = total;
        }
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path();
    {
        // The inner block closes the file at its end, which writes out buffered bytes before
        // exiftool reads the profile.
        QFile profile(folder + "/many.icc");
        profile.open(QIODevice::WriteOnly);
        const std::string bytes = manyRecordProfile();
        profile.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const QStringList exif = {
        "-Make=Skyloom",      "-Model=Bench", "-DateTimeOriginal=2009:05:12 14:30:05",
        "-ExposureTime=1/60", "-FNumber=2.8", "-ISO=100",
        "-FocalLength=50",    "-Flash=16",    "-Artist=Ann",
        "-XResolution=300"};
    const std::vector<Kind> kinds = {
        {"plain EXIF", makeKind(folder, "exif", "jpg", exif)},
        {"GPS", makeKind(folder, "gps", "jpg",
                         exif + QStringList{"-GPSLatitude=48.5", "-GPSLatitudeRef=N",
                                            "-GPSLongitude=2.25", "-GPSLongitudeRef=E",
                                            "-GPSAltitude=35", "-GPSTimeStamp=12:30:05",
                                            "-GPSDateStamp=2009:05:12", "-GPSMapDatum=WGS-84"})},
        {"ICC, many records",
         makeKind(folder, "icc", "jpg", QStringList{"-ICC_Profile<=" + folder + "/many.icc"})},
        {"IPTC", makeKind(folder, "iptc", "jpg",
                          {"-IPTC:Keywords=one", "-IPTC:Keywords=two", "-IPTC:Keywords=three",
                           "-IPTC:Caption-Abstract=A caption", "-IPTC:By-line=Ann",
                           "-IPTC:City=Paris", "-IPTC:Country-PrimaryLocationName=France",
                           "-IPTC:ObjectName=Bench", "-IPTC:Headline=Head"})},
        {"XMP", makeKind(folder, "xmp", "jpg",
                         {"-XMP-dc:Title=Bench", "-XMP-dc:Creator=Ann", "-XMP-dc:Subject=one",
                          "-XMP-dc:Subject=two", "-XMP-dc:Description=A description",
                          "-XMP-dc:Rights=Free", "-XMP-xmp:Rating=3"})},
        {"TIFF", makeKind(folder, "tiff", "tif", exif)},
    };

#ifdef SKYLOOM_HAVE_EXIV2
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // The XMP parser is set up once, outside the timed passes, and is paired with the terminate
    // call after the last kind.
    Exiv2::XmpParser::initialize();
    std::printf("%-20s %12s %12s %8s\n", "kind", "reader us", "libexiv2 us", "ratio");
#else
    std::printf("built without libexiv2: the reader's times alone\n");
    std::printf("%-20s %12s\n", "kind", "reader us");
#endif
    double worst = 0;
    for (const Kind& kind : kinds) {
        std::vector<std::size_t> formed;
#ifdef SKYLOOM_HAVE_EXIV2
        // The order of the readers fixes the order of the results: index 0 is this program's
        // reader, index 1 libexiv2.
        const std::vector<double> times = timePerFile(kind.files, {readOurs, readExiv2}, formed);
        const double ratio = times[0] / times[1];
        worst = std::max(worst, ratio);
        std::printf("%-20s %12.1f %12.1f %8.3f   (text formed: %zu / %zu bytes)\n", kind.name,
                    times[0], times[1], ratio, formed[0], formed[1]);
#else
        const std::vector<double> times = timePerFile(kind.files, {readOurs}, formed);
        std::printf("%-20s %12.1f   (text formed: %zu bytes)\n", kind.name, times[0], formed[0]);
#endif
    }
#ifdef SKYLOOM_HAVE_EXIV2
    // The worst ratio is the largest one: 120 us against 300 us is 0.4 and meets the goal. Missing
    // it changes the printed line only, as the exit code stays 0.
    std::printf("worst ratio: %.3f (goal 0.5 or less)\n", worst);
    Exiv2::XmpParser::terminate();
#endif
    return 0;
}
