/*
 * Resolves the user's well-known folders from environment variables, the password database and the
 * XDG user-dirs file, as raw bytes. The free functions only compute paths: userFolderPath starts
 * from homePath, and dataFolderPath builds on userFolderPath. The SpecialFolder methods wrap such
 * paths into folder items through itemOf. Documents also creates its folder first. No result is
 * kept here, so a later call sees a changed environment or an edited file.
 */
#include "platform/core/specialfolder.h"

#include "platform/core/bytetext.h"
#include "platform/core/filenames.h"

#include <QList>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace fw {

namespace {

FolderItemPtr itemOf(const Path& path) {
    return FolderItem::fromPath(path);
}

// A small configuration file's bytes; empty when it cannot be read. Opened without blocking, so
// a FIFO in its place holds nobody.
QByteArray smallFile(const Path& path) {
    const int fd = ::open(path.native(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    QByteArray bytes;
    char chunk[4096];
    ssize_t n = 0;
    // The 1 MiB limit is tested before each read, so the result can pass it by less than one
    // chunk. A read error ends the loop as the end of the file does, and what was read so far is
    // returned.
    while (bytes.size() < (1 << 20) && (n = ::read(fd, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, n);
    }
    ::close(fd);
    return bytes;
}

// A value of user-dirs.dirs as the shell reads it: the quotes taken off, a backslash keeping the
// byte after it.
QByteArray unquoted(QByteArray value) {
    value = value.trimmed();
    // A lone quote is both the start and the end of its value; the length check keeps it from
    // being taken for a pair.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
        value = value.mid(1, value.size() - 2);
    }
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that is the last byte has nothing to keep and stays as it is; elsewhere it
        // is dropped, so a\"b gives a"b.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
        }
        out.append(value[i]);
    }
    return out;
}

} // namespace

Path homePath() {
    const QByteArray home = qgetenv("HOME");
    // An empty $HOME counts as unset, since an empty path would make every folder built on it
    // relative.
    if (!home.isEmpty()) {
        return Path::fromBytes(home);
    }
    const passwd* user = ::getpwuid(::getuid());
    // Both the entry and its folder field can be null; the root folder then stands in, so the
    // result is never empty.
    return user && user->pw_dir ? Path::fromBytes(user->pw_dir) : Path::fromBytes("/");
}

Path userFolderPath(const char* key, QByteArrayView fallback) {
    const Path home = homePath();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // A relative or unset $XDG_CONFIG_HOME is passed over, so the lookup doesn't depend on the
    // working directory.
    const Path config =
        configHome.startsWith('/') ? Path::fromBytes(configHome) : home.joined(".config");
    // For "DOCUMENTS" this is XDG_DOCUMENTS_DIR=, and the "=" makes the whole name match, not just
    // its beginning. A line commented out with "#" fails the same test.
    const QByteArray wanted = QByteArrayLiteral("XDG_") + key + QByteArrayLiteral("_DIR=");
    const QList<QByteArray> lines = smallFile(config.joined("user-dirs.dirs")).split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith(wanted)) {
            continue;
        }
        QByteArray value = unquoted(line.mid(wanted.size()));
        if (value.startsWith("$HOME")) {
            // "$HOME" is five bytes long: with the home /home/u, "$HOME/Docs" keeps "/Docs" and
            // becomes /home/u/Docs.
            value = home.bytes() + value.mid(5);
        }
        // The first absolute value wins. A relative one is skipped and the search goes on to later
        // lines, ending at the fallback.
        if (value.startsWith('/')) {
            return Path::fromBytes(value);
        }
    }
    return home.joined(fallback);
}

Path dataFolderPath() {
    return userFolderPath("DOCUMENTS", "Documents").joined("Skyloom");
}

FolderItemPtr SpecialFolder::Documents() {
    const Path path = userFolderPath("DOCUMENTS", "Documents");
    createFolders(path);
    return itemOf(path);
}

FolderItemPtr SpecialFolder::Desktop() {
    return itemOf(userFolderPath("DESKTOP", "Desktop"));
}

FolderItemPtr SpecialFolder::Pictures() {
    return itemOf(userFolderPath("PICTURES", "Pictures"));
}

FolderItemPtr SpecialFolder::Temporary() {
    const QByteArray tmp = qgetenv("TMPDIR");
    return itemOf(Path::fromBytes(tmp.startsWith('/') ? tmp : QByteArrayLiteral("/tmp")));
}

FolderItemPtr SpecialFolder::ApplicationFolder() {
    // The executable's own bytes (QCoreApplication::applicationDirPath decodes them).
    char resolved[PATH_MAX];
    // realpath follows the /proc link to the program's file, whose parent is the folder wanted.
    // When it fails, resolved is not used and the result is nullptr.
    const FolderItemPtr program =
        ::realpath("/proc/self/exe", resolved) ? itemOf(Path::fromBytes(resolved)) : nullptr;
    return program ? program->Parent() : nullptr;
}

FolderItemPtr SpecialFolder::Home() {
    return itemOf(homePath());
}

FolderItemPtr SpecialFolder::DataFolder(const FolderItemPtr& documents) {
    return documents ? documents->Child(QStringLiteral("Skyloom")) : nullptr;
}

} // namespace fw
