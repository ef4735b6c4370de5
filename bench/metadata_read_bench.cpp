// Reading the metadata of 1,000 JPEGs in one process, against one `exiv2 -pa` run over the same
// files. Each read also forms the name and value text of every tag, as exiv2 prints them. One run
// prints both times per file and their ratio (below 1: faster than exiv2's command).

#include "main/metadata/imagemetadata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kFiles = 1000;

bool run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000)) {
        return false;
    }
    const QByteArray text = process.readAllStandardOutput();
    if (out) {
        *out = text;
    }
    return process.exitStatus() == QProcess::NormalExit;
}

// 1,000 JPEGs of 640 x 480 with EXIF, GPS, IPTC, XMP, a comment and a thumbnail, each with its
// own title.
QStringList makeFiles(const QString& folder) {
    const QString base = folder + QStringLiteral("/base.jpg");
    const QString thumb = folder + QStringLiteral("/thumb.jpg");
    run("convert", {"-size", "640x480", "plasma:fractal", "-seed", "7", "-quality", "85", base});
    run("convert", {"-size", "160x120", "xc:gray", thumb});
    run("exiftool", {"-q",
                     "-overwrite_original",
                     "-Make=Skyloom",
                     "-Model=Bench",
                     "-DateTimeOriginal=2009:05:12 14:30:05",
                     "-ExposureTime=1/60",
                     "-FNumber=2.8",
                     "-ISO=100",
                     "-FocalLength=50",
                     "-Flash=16",
                     "-GPSLatitude=48.5",
                     "-GPSLatitudeRef=N",
                     "-GPSLongitude=2.25",
                     "-GPSLongitudeRef=E",
                     "-IPTC:Keywords=one",
                     "-IPTC:Keywords=two",
                     "-IPTC:Caption-Abstract=Cap",
                     "-XMP-dc:Title=Bench",
                     "-Comment=bench",
                     "-XPKeywords=k1;k2",
                     "-ThumbnailImage<=" + thumb,
                     base});
    QStringList files;
    for (int i = 0; i < kFiles; ++i) {
        const QString file = folder + QStringLiteral("/p%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(base, file);
        files << file;
    }
    // Each file its own title, in one exiftool run over the folder.
    run("exiftool", {"-q", "-overwrite_original", "-XPTitle<${FileName}", "-ext", "jpg", folder});
    return files;
}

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QStringList files = makeFiles(dir.path());

    QElapsedTimer timer;
    timer.start();
    std::size_t printed = 0;
    for (const QString& file : files) {
        skyloom::ImageMetaData m;
        m.DisableStringReport = true;
        m.ReadFile(file.toStdString(), false);
        printed += describe(m.TIFFData.get()) + describe(m.ExifData.get()) +
                   describe(m.GPSData.get()) + describe(m.Interoperability.get()) +
                   describe(m.IPTCData.get()) + describe(m.Photoshop.get()) +
                   describe(m.ColorProfile.get()) + describe(m.SubIFD.get()) +
                   (m.Thumbnail ? describe(m.Thumbnail->TIFFData.get()) : 0) +
                   (m.Thumbnail ? m.Thumbnail->PictureData().size() : 0);
    }
    const double ours = double(timer.nsecsElapsed()) / 1e3 / files.size();

    timer.restart();
    QByteArray exiv2Out;
    run("exiv2", QStringList{"-pa"} + files, &exiv2Out);
    const double theirs = double(timer.nsecsElapsed()) / 1e3 / files.size();

    std::printf("files: %lld (tag text formed: %zu bytes; exiv2 printed %lld bytes)\n",
                static_cast<long long>(files.size()), printed,
                static_cast<long long>(exiv2Out.size()));
    std::printf("ImageMetaData.ReadFile: %.1f us per file\n", ours);
    std::printf("exiv2 -pa:              %.1f us per file\n", theirs);
    std::printf("ratio (ours / exiv2):   %.3f\n", ours / theirs);
    return 0;
}
