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

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <random>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
// room for the longer content) leaves beside the picture a hidden copy of its old bytes; the
// next write of the picture finds it whole and removes it.
TEST(FileIdentity, AWriterKilledInPlaceLeavesTheOldBytesBesideThePictureTillTheNextWrite) {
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

    ImageMetaData m;
    m.JPEGComment = "a longer comment";
    m.WriteTo(file, 1, std::string());
    EXPECT_EQ(m.ErrorID, 0);
    EXPECT_EQ(readAll(file), commentedJpeg("a longer comment", "q2"));
    EXPECT_EQ(entries(folder.path), QStringList({"other.jpg", "t.jpg"}));
}

// The copies of a rewrite in place in a folder: complete ones (".old") and partial ones.
struct Copies {
    QStringList complete;
    QStringList partial;
};
Copies copiesIn(const std::string& folder) {
    Copies found;
    for (const QString& name : entries(folder)) {
        if (name.startsWith('.') && name.endsWith(".old")) {
            found.complete << QString::fromStdString(folder) + '/' + name;
        } else if (name.startsWith('.') && name.endsWith(".part")) {
            found.partial << QString::fromStdString(folder) + '/' + name;
        }
    }
    return found;
}

// Rewrites in place run as a user who owns the picture, each killed at a random point of its
// steps (copy, claim, write, undoing of the one before): the picture is always whole, old or
// new, or cut with one complete copy of its old bytes, which the next write puts back; a write
// that ends leaves no copy. Where no copy can be made the write is refused and the picture
// stays as it was.
TEST(FileIdentity, AWriterKilledAnywhereLeavesThePictureWholeOrACopyThatTheNextWritePutsBack) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give the picture and its folders to a user";
    }
    constexpr uid_t kUser = 65534;
    const std::string versions[] = {commentedJpeg("short", "q2"),
                                    commentedJpeg(std::string(300, 'L'), "q2"),
                                    commentedJpeg("kept from another file", "q2")};
    auto isVersion = [&](const std::string& bytes) {
        return std::find(std::begin(versions), std::end(versions), bytes) != std::end(versions);
    };
    // Runs write number op (WriteTo to version 0 or 1, RestoreData to version 2) as the user
    // with its state home at state, killed at the kill-th point (none for 0); the child's exit
    // code is the error number, or with counting the points the write passed.
    auto write = [&](const std::string& file, const std::string& state, const std::string& source,
                     int op, std::int64_t kill, bool counting) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) {
                ::_exit(255);
            }
            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
            std::optional<fw::testseams::ScopedKillAt> seam;
            if (kill > 0) {
                seam.emplace(kill);
            }
            ImageMetaData m;
            if (op == 2) {
                m.PreserveData(source);
                m.RestoreData(file);
            } else {
                m.JPEGComment = op == 0 ? "short" : std::string(300, 'L');
                m.WriteTo(file, 1, std::string());
            }
            ::_exit(counting ? static_cast<int>(
                                   std::min<std::int64_t>(fw::testseams::killPointsPassed(), 250))
                             : m.ErrorID);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    };

    struct Case {
        const char* name;
        bool ownFolder; // the user's own folder, with a second link; else root's, of mode 555
    };
    const Case cases[] = {{"a folder the user may not write", false},
                          {"the user's own folder, a second link", true}};
    std::mt19937 random(80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fixtures::OpenFolder folder(0755);
        const fixtures::OpenFolder state(0700);
        ASSERT_FALSE(folder.path.empty() || state.path.empty());
        ASSERT_EQ(::chown(state.path.c_str(), kUser, kUser), 0);
        const std::string file = folder.path + "/t.jpg";
        const std::string other = folder.path + "/other.jpg";
        const std::string source = state.path + "/source.jpg";
        writeAll(source, commentedJpeg("kept from another file", "q1"));
        writeAll(file, versions[0]);
        ASSERT_EQ(::chown(file.c_str(), kUser, kUser), 0);
        if (c.ownFolder) {
            ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
            ASSERT_EQ(::chown(folder.path.c_str(), kUser, kUser), 0);
        } else {
            ASSERT_EQ(::chmod(folder.path.c_str(), 0555), 0);
        }
        const std::string copies = c.ownFolder ? folder.path : state.path + "/skyloom/rewrites";
        const std::string noCopies = c.ownFolder ? state.path + "/skyloom/rewrites" : folder.path;

        const int counted = write(file, state.path, source, 1, 1LL << 40, true);
        ASSERT_TRUE(WIFEXITED(counted)) << counted;
        const int points = WEXITSTATUS(counted);
        ASSERT_GT(points, 10);
        ASSERT_LT(points, 250);
        ASSERT_EQ(readAll(file), versions[1]);

        int kills = 0;
        int cuts = 0;
        int putBack = 0;
        bool wasCut = false;
        for (int i = 0; i < 300; ++i) {
            const int op = static_cast<int>(random() % 3);
            // A little past the points of one write: a write that first puts back the bytes
            // of the one before passes more.
            const auto kill = static_cast<std::int64_t>(1 + random() % (points + points / 4));
            const int status = write(file, state.path, source, op, kill, false);
            const std::string now = readAll(file);
            const Copies made = copiesIn(copies);
            SCOPED_TRACE("write " + std::to_string(i) + ", killed at " + std::to_string(kill));
            EXPECT_EQ(copiesIn(noCopies).complete.size() + copiesIn(noCopies).partial.size(), 0u);
            if (c.ownFolder) {
                EXPECT_EQ(readAll(other), now);
            }
            if (WIFSIGNALED(status)) {
                ASSERT_EQ(WTERMSIG(status), SIGKILL);
                ++kills;
                EXPECT_LE(made.complete.size(), 1u);
                EXPECT_LE(made.partial.size(), 1u);
                if (!isVersion(now)) {
                    ++cuts;
                    ASSERT_EQ(made.complete.size(), 1u) << "a cut picture with no copy";
                    EXPECT_TRUE(isVersion(readAll(made.complete.front().toStdString())));
                }
                wasCut = !isVersion(now);
            } else {
                ASSERT_TRUE(WIFEXITED(status)) << status;
                EXPECT_EQ(WEXITSTATUS(status), 0);
                EXPECT_EQ(now, versions[op]);
                EXPECT_EQ(made.complete.size() + made.partial.size(), 0u);
                putBack += wasCut ? 1 : 0;
                wasCut = false;
            }
        }
        // The last write of all ends cleanly and leaves nothing but the picture.
        const int last = write(file, state.path, source, 1, 0, false);
        ASSERT_TRUE(WIFEXITED(last));
        EXPECT_EQ(WEXITSTATUS(last), 0);
        EXPECT_EQ(readAll(file), versions[1]);
        EXPECT_EQ(entries(folder.path),
                  c.ownFolder ? QStringList({"other.jpg", "t.jpg"}) : QStringList({"t.jpg"}));
        for (const std::string& place : {copies, noCopies}) {
            EXPECT_EQ(copiesIn(place).complete.size() + copiesIn(place).partial.size(), 0u);
        }
        EXPECT_GT(kills, 150);
        EXPECT_GT(cuts, 10);
        EXPECT_GT(putBack, 3);
        std::printf("%s: %d points, %d kills, %d cut pictures, %d put back by a write that "
                    "ended\n",
                    c.name, points, kills, cuts, putBack);
        ::chmod(folder.path.c_str(), 0755);
    }

    // No copy can be made: the folder is root's and the state home too.
    const fixtures::OpenFolder folder(0755);
    const fixtures::OpenFolder state(0555);
    ASSERT_FALSE(folder.path.empty() || state.path.empty());
    const std::string file = folder.path + "/t.jpg";
    writeAll(file, versions[0]);
    ASSERT_EQ(::chown(file.c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chmod(folder.path.c_str(), 0555), 0);
    std::string message;
    int pipes[2];
    ASSERT_EQ(::pipe(pipes), 0);
    const int error = fixtures::runAs(kUser, [&] {
        ::setenv("XDG_STATE_HOME", state.path.c_str(), 1);
        ImageMetaData m;
        m.JPEGComment = "a longer comment";
        m.WriteTo(file, 1, std::string());
        const ssize_t n = ::write(pipes[1], m.ErrorMessage.data(), m.ErrorMessage.size());
        return n < 0 ? 254 : m.ErrorID;
    });
    ::close(pipes[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(pipes[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipes[0]);
    EXPECT_EQ(error, ImageMetaData::kCannotWrite);
    EXPECT_EQ(message, "Unable to write file stream: no copy of the old bytes can be made beside "
                       "the file or in the user's folder for copies (Permission denied); the "
                       "file was left as it was");
    EXPECT_EQ(readAll(file), versions[0]);
    EXPECT_EQ(entries(folder.path), QStringList({"t.jpg"}));
    EXPECT_EQ(entries(state.path), QStringList());
    ::chmod(folder.path.c_str(), 0755);
}

// A copy is put back only into the file it was made of, and only once its writer is gone: a
// live writer's copy (locked) makes the write refuse, and a copy of a file since replaced under
// the same name (another inode) is neither put back nor removed.
TEST(FileIdentity, ACopyIsPutBackOnlyIntoItsOwnFileAndOnlyOnceItsWriterIsGone) {
    const fixtures::OpenFolder folder(0700);
    ASSERT_FALSE(folder.path.empty());
    const std::string file = folder.path + "/t.jpg";
    const std::string longer = commentedJpeg(std::string(200, 'L'), "q2");
    // A writer killed while it rewrites the linked picture in place leaves it cut, with a copy.
    auto cut = [&] {
        ::unlink(file.c_str());
        ::unlink((folder.path + "/other.jpg").c_str());
        writeAll(file, kTarget);
        ::link(file.c_str(), (folder.path + "/other.jpg").c_str());
        const pid_t child = ::fork();
        if (child == 0) {
            const fw::testseams::ScopedKillAt kill(12);
            ImageMetaData m;
            m.JPEGComment = std::string(200, 'L');
            m.WriteTo(file, 1, std::string());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const QStringList copies = entries(folder.path).filter(QStringLiteral(".old"));
        const std::string now = readAll(file);
        return WIFSIGNALED(status) && copies.size() == 1 && now != kTarget && now != longer
                   ? folder.path + '/' + copies.front().toStdString()
                   : std::string();
    };

    // A live writer's copy.
    std::string copy = cut();
    ASSERT_FALSE(copy.empty()) << entries(folder.path).join(' ').toStdString();
    const std::string cutBytes = readAll(file);
    {
        const int held = ::open(copy.c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        ImageMetaData m;
        m.JPEGComment = "new";
        m.WriteTo(file, 1, std::string());
        EXPECT_EQ(m.ErrorID, ImageMetaData::kCannotWrite);
        EXPECT_EQ(m.ErrorMessage,
                  "Unable to write file stream: another writer is rewriting the file in place");
        EXPECT_EQ(readAll(file), cutBytes);
        EXPECT_EQ(readAll(copy), kTarget);
        ::close(held);
    }
    // Its writer gone, the next write puts the old bytes back and goes on.
    {
        ImageMetaData m;
        m.JPEGComment = "new";
        m.WriteTo(file, 1, std::string());
        EXPECT_EQ(m.ErrorID, 0) << m.ErrorMessage;
        EXPECT_EQ(readAll(file), commentedJpeg("new", "q2"));
        EXPECT_EQ(entries(folder.path), QStringList({"other.jpg", "t.jpg"}));
    }

    // Another file under the picture's name.
    copy = cut();
    ASSERT_FALSE(copy.empty());
    ::unlink(file.c_str());
    const std::string another = commentedJpeg("another", "q3");
    writeAll(file, another);
    ImageMetaData m;
    m.JPEGComment = "new";
    m.WriteTo(file, 1, std::string());
    EXPECT_EQ(m.ErrorID, 0) << m.ErrorMessage;
    EXPECT_EQ(readAll(file), commentedJpeg("new", "q3"));
    EXPECT_EQ(readAll(copy), kTarget);
}

} // namespace
