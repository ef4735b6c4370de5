// A path is its bytes: it keeps them from text carried in a stored line and back, it is shown
// through one function and made into a URL through one, and the compiler refuses to take it for
// text or text for it, so no Qt call that would encode it lossily can be given one.
#include "platform/core/bytetext.h"
#include "platform/core/path.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include <type_traits>

namespace {

// What no longer compiles with a path: each of the ways a path reached Qt as text.
static_assert(!std::is_convertible_v<fw::Path, QString>);
static_assert(!std::is_convertible_v<QString, fw::Path>);
static_assert(!std::is_convertible_v<QByteArray, fw::Path>);
static_assert(!std::is_convertible_v<const char*, fw::Path>);
static_assert(!std::is_constructible_v<QImage, fw::Path>);
static_assert(!std::is_constructible_v<QPixmap, fw::Path>);
static_assert(!std::is_constructible_v<QFile, fw::Path>);
static_assert(!std::is_constructible_v<QFileInfo, fw::Path>);
static_assert(!std::is_constructible_v<QString, fw::Path>);
template <typename T>
concept SavesTo = requires(T image, fw::Path path) {
    image.save(path);
};
static_assert(!SavesTo<QImage>);
template <typename T>
concept MakesUrlOf = requires(fw::Path path) {
    T::fromLocalFile(path);
};
static_assert(!MakesUrlOf<QUrl>);
template <typename T>
concept StartsProgram = requires(fw::Path path) {
    T::startDetached(path);
};
static_assert(!StartsProgram<QProcess>);

TEST(Path, KeepsItsBytesThroughTheCarriageAndShowsThemReadably) {
    const QByteArray bytes("/home/M\xE9l/\xEF\xBB\xBF"
                           "a b/100%#?.jpg");
    const fw::Path path = fw::Path::fromBytes(bytes);
    EXPECT_EQ(path.bytes(), bytes);
    EXPECT_EQ(fw::Path::fromCarried(path.carried()), path);
    EXPECT_EQ(fw::bytesFromText(path.carried()), bytes);
    EXPECT_EQ(fw::displayPath(path), QString::fromUtf8("/home/Mél/\xEF\xBB\xBF"
                                                       "a b/100%#?.jpg"));
    EXPECT_TRUE(path.isAbsolute());
    EXPECT_EQ(path.joined("x").bytes(), bytes + "/x");
    EXPECT_EQ(fw::Path::fromBytes("/").joined("x").bytes(), QByteArray("/x"));
}

TEST(Path, ItsUrlPercentEncodesItsBytes) {
    const struct {
        QByteArray path;
        QString url;
    } cases[] = {
        {"/caf\xE9/a.jpg", "file:///caf%E9/a.jpg"},
        {"/\xEF\xBB\xBF"
         "a.jpg",
         "file:///%EF%BB%BFa.jpg"},
        {"/a b/100%/#1?.jpg", "file:///a%20b/100%25/%231%3F.jpg"},
        {"/x\"'(;)\\.jpg", "file:///x%22'(;)%5C.jpg"},
        {"/Zürich.jpg", "file:///Z%C3%BCrich.jpg"},
    };
    for (const auto& c : cases) {
        const fw::Path path = fw::Path::fromBytes(c.path);
        EXPECT_EQ(fw::fileUrlText(path), c.url);
        const QUrl url = fw::fileUrl(path);
        EXPECT_TRUE(url.isLocalFile()) << c.url.toStdString();
        EXPECT_EQ(QString::fromLatin1(url.toEncoded()), c.url);
        EXPECT_EQ(fw::localFilePath(url), path.carried());
    }
}

} // namespace
