// A rewrite keeps what the file is. WriteTo and RestoreData rewrite a picture that a replacement
// would change (a group the writer cannot give, an access-list entry, a second link) where it
// is, so it keeps its inode, owner, group, mode, access list and links; a write that fails there
// leaves its bytes; and a full disk's error names the write.

#include "main/metadata/imagemetadata.h"
#include "platform/core/atomicreplace.h"
#include "tests/main/metadata/targets.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace skyloom;
using fixtures::commentedJpeg;

namespace {

const std::string kTarget = commentedJpeg("own", "q2");

std::string readAll(const std::string& path) {
    std::string bytes;
    metadata::readWholeFile(path, bytes);
    return bytes;
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

QString accessList(const std::string& file) {
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("-cp"), QString::fromStdString(file)});
    getfacl.waitForFinished();
    return QString::fromUtf8(getfacl.readAllStandardOutput());
}

bool addAccessEntry(const std::string& file, const char* entry) {
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"),
                  {QStringLiteral("-m"), QLatin1String(entry), QString::fromStdString(file)});
    return setfacl.waitForFinished() && setfacl.exitStatus() == QProcess::NormalExit &&
           setfacl.exitCode() == 0;
}

QStringList entries(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

// The two rewrites and the bytes each gives kTarget: WriteTo with a comment that makes the file
// longer, RestoreData with the segments of another file.
struct Rewrite {
    const char* name;
    std::function<void(ImageMetaData&, const std::string&)> write;
    std::string written;
};
std::vector<Rewrite> rewrites(const std::string& source) {
    writeAll(source, commentedJpeg("kept from another file", "q1"));
    return {
        {"WriteTo",
         [](ImageMetaData& m, const std::string& file) {
             m.JPEGComment = "a longer comment";
             m.WriteTo(file, 1, std::string());
         },
         commentedJpeg("a longer comment", "q2")},
        {"RestoreData",
         [source](ImageMetaData& m, const std::string& file) {
             m.PreserveData(source);
             m.RestoreData(file);
         },
         commentedJpeg("kept from another file", "q2")},
    };
}

// Runs work in a child process that has a file system of 64 KB of its own at folder (a tmpfs in
// a mount namespace of its own); -2 when none can be made here.
int onSmallDisk(const std::string& folder, const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            ::_exit(254);
        }
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status) == 254 ? -2 : WEXITSTATUS(status);
}

TEST(FileIdentity, ARewriteKeepsTheInodeOwnerGroupModeAccessListAndLinks) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a file to a group its writer is not in";
    }
    constexpr uid_t kUser = 65534;
    constexpr gid_t kOtherGroup = 12346;
    const fixtures::OpenFolder folder(0777);
    ASSERT_FALSE(folder.path.empty());
    const std::string file = folder.path + "/t.jpg";
    const std::string other = folder.path + "/other.jpg";
    struct Case {
        const char* name;
        uid_t writer; // the owner too
        gid_t group;
        mode_t mode;
        const char* entry; // an access-list entry; none when empty
        bool link;
        bool inPlace; // a replacement could not keep it all
    };
    const Case cases[] = {
        {"a group the writer is not in", kUser, kOtherGroup, 0664, "", false, true},
        {"an access-list entry", kUser, kUser, 0664, "u:4242:rw-", false, true},
        {"a second link", kUser, kUser, 0644, "", true, true},
        // The superuser may give any group: its replacement keeps it.
        {"the superuser's file of another group", 0, kOtherGroup, 0640, "", false, false},
    };
    for (const Case& c : cases) {
        for (const Rewrite& r : rewrites("/tmp/skyloom-identity-source.jpg")) {
            SCOPED_TRACE(std::string(c.name) + ", " + r.name);
            ::unlink(other.c_str());
            ::unlink(file.c_str());
            writeAll(file, kTarget);
            ASSERT_EQ(::chown(file.c_str(), c.writer, c.group), 0);
            ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
            if (*c.entry != '\0' && !addAccessEntry(file, c.entry)) {
                GTEST_SKIP() << "setfacl is missing, or the file system keeps no access lists";
            }
            if (c.link) {
                ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
            }
            struct stat before {};
            ASSERT_EQ(::stat(file.c_str(), &before), 0);
            const QString acl = accessList(file);

            ImageMetaData m;
            const int error = fixtures::runAs(c.writer, [&] {
                r.write(m, file);
                return m.ErrorID;
            });
            ASSERT_NE(error, -1) << "cannot run as user " << c.writer;
            EXPECT_EQ(error, 0);
            EXPECT_EQ(readAll(file), r.written);
            struct stat after {};
            ASSERT_EQ(::stat(file.c_str(), &after), 0);
            if (c.inPlace) {
                EXPECT_EQ(after.st_ino, before.st_ino);
            }
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            EXPECT_EQ(accessList(file), acl);
            if (c.link) {
                EXPECT_EQ(readAll(other), r.written);
            }
            EXPECT_EQ(entries(folder.path),
                      c.link ? QStringList({"other.jpg", "t.jpg"}) : QStringList({"t.jpg"}));
        }
    }
    ::unlink("/tmp/skyloom-identity-source.jpg");
}

// A rewrite that fails, midway through the file rewritten in place or for want of room on a
// full disk, leaves the old bytes and the file what it was, with an error that names the write.
TEST(FileIdentity, AFailedRewriteLeavesTheOldBytesAndNamesTheWrite) {
    const fixtures::OpenFolder folder(0700);
    ASSERT_FALSE(folder.path.empty());
    const std::string file = folder.path + "/t.jpg";
    const std::string other = folder.path + "/other.jpg";
    const std::string source = folder.path + "/../skyloom-failure-source.jpg";
    struct Case {
        const char* name;
        bool link;
        bool fullDisk; // a real one; otherwise the write fails after the old file's length
    };
    const Case cases[] = {
        {"a second link, the write failing midway", true, false},
        {"a second link, a full disk", true, true},
        {"a plain file, a full disk", false, true},
    };
    for (const Case& c : cases) {
        for (const Rewrite& r : rewrites(source)) {
            SCOPED_TRACE(std::string(c.name) + ", " + r.name);
            // In the child on a full disk, the checks' failures are exit codes.
            auto run = [&]() -> int {
                ::unlink(other.c_str());
                writeAll(file, kTarget);
                if (c.link && ::link(file.c_str(), other.c_str()) != 0) {
                    return 200;
                }
                struct stat before {};
                ::stat(file.c_str(), &before);
                if (c.fullDisk) {
                    std::ofstream filler(folder.path + "/filler", std::ios::binary);
                    const std::string block(4096, 'f');
                    for (int i = 0; i < 64 && filler.write(block.data(), 4096); ++i) {
                        filler.flush();
                    }
                }
                ImageMetaData m;
                {
                    std::optional<fw::testseams::ScopedWriteFault> fault;
                    if (!c.fullDisk) {
                        fault.emplace(static_cast<std::int64_t>(kTarget.size()));
                    }
                    r.write(m, file);
                }
                struct stat after {};
                ::stat(file.c_str(), &after);
                QStringList expected{"t.jpg"};
                if (c.link) {
                    expected.prepend("other.jpg");
                }
                if (c.fullDisk) {
                    expected.prepend("filler");
                }
                if (readAll(file) != kTarget || (c.link && readAll(other) != kTarget)) {
                    return 201;
                }
                if (after.st_ino != before.st_ino || after.st_nlink != before.st_nlink) {
                    return 202;
                }
                if (entries(folder.path) != expected) {
                    return 203;
                }
                if (m.ErrorMessage != "Unable to write file stream: No space left on device") {
                    return 204;
                }
                return m.ErrorID;
            };
            const int result = c.fullDisk ? onSmallDisk(folder.path, run) : run();
            if (result == -2) {
                GTEST_SKIP() << "no file system of its own can be mounted here";
            }
            EXPECT_EQ(result, ImageMetaData::kCannotWrite);
            ::unlink((folder.path + "/filler").c_str());
        }
    }
    ::unlink(source.c_str());
}

// A writer killed during a rewrite in place (here by the file-size limit, as it claims
// room for the longer content) leaves beside the picture a hidden copy of its old bytes, which
// no clean-up removes.
TEST(FileIdentity, AWriterKilledInPlaceLeavesTheOldBytesBesideThePicture) {
    const fixtures::OpenFolder folder(0700);
    ASSERT_FALSE(folder.path.empty());
    const std::string file = folder.path + "/t.jpg";
    writeAll(file, kTarget);
    ASSERT_EQ(::link(file.c_str(), (folder.path + "/other.jpg").c_str()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{kTarget.size() + 1, kTarget.size() + 1};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ImageMetaData m;
        m.JPEGComment = "a longer comment";
        m.WriteTo(file, 1, std::string());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const QStringList left = entries(folder.path);
    ASSERT_EQ(left.size(), 3) << left.join(' ').toStdString();
    const QString copy = left.front();
    EXPECT_TRUE(copy.startsWith(".t.jpg.~") && copy.endsWith(".old")) << copy.toStdString();
    EXPECT_EQ(readAll(folder.path + "/" + copy.toStdString()), kTarget);
    EXPECT_EQ(readAll(file), kTarget);

    // The next rewrite of the picture leaves that copy where it is.
    ImageMetaData m;
    m.JPEGComment = "a longer comment";
    m.WriteTo(file, 1, std::string());
    EXPECT_EQ(m.ErrorID, 0);
    EXPECT_EQ(readAll(file), commentedJpeg("a longer comment", "q2"));
    EXPECT_EQ(entries(folder.path), left);
}

} // namespace
