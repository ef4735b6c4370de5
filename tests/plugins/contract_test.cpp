// The built plug-ins as a host sees them: file names, the one entry point, and the methods
// each registers, by exact declaration, in order.

#include "tests/plugins/fakehost.h"
#include "tests/plugins/pluginlibrary.h"

#include <QProcess>
#include <dlfcn.h>
#include <gtest/gtest.h>

using testhost::FakeHost;

namespace {

// Compared as a whole with what the plug-in registers, so order, spelling and spacing all count.
// The adjacent literals join into one string, which is why the first piece of each ends in a space
// where the text needs one.
const std::vector<std::string> kPaintDeclarations = {
    "RankOrderFilter(p as Picture,method as Integer,mask as Picture,progress as "
    "IProgressHandler) as Picture",
    "RedEyeReduction(p as Picture,threshold as Integer,mask as Picture,progress as "
    "IProgressHandler) as Picture",
    "OilPaintFilter(p as Picture,brushSize as Integer,smoothness as Integer,mask as "
    "Picture,progress as IProgressHandler) as Picture",
};
const std::vector<std::string> kDistortDeclarations = {
    "Wave(src as Picture,waves as Double,backColor as Color,mask as Picture,progress as "
    "IProgressHandler) as Picture",
    "Pixelate(src as Picture,pixelSize as Integer,renderGrid as Boolean,gridColor as "
    "Color,mask as Picture,progress as IProgressHandler) as Picture",
};

// Keeps only the declaration texts, in the order of registration, so that one comparison covers
// missing, extra and reordered methods.
std::vector<std::string> declarations(const FakeHost& host) {
    std::vector<std::string> out;
    for (const auto& r : host.registrations) {
        out.push_back(r.declaration);
    }
    return out;
}

// The name serves both to find the built plug-in and to label the test. The list is held by
// pointer and must outlive the tests, which the constants above do.
struct Case {
    const char* name;
    const std::vector<std::string>* declarations;
};

class ContractTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ContractTest, RegistersItsMethodsExactlyAndInOrder) {
    const testhost::PluginLibrary& lib = testhost::builtPlugin(GetParam().name);
    // Checked before the entry point, so that a failed load is reported with the loader's own
    // message.
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    ASSERT_NE(lib.entry, nullptr);

    FakeHost host;
    host.enter(lib.entry);
    EXPECT_EQ(host.announcedVersion, SKYLOOM_PLUGIN_ABI_VERSION);
    EXPECT_EQ(declarations(host), *GetParam().declarations);
    for (const auto& r : host.registrations) {
        EXPECT_NE(r.function, nullptr) << r.declaration;
        EXPECT_EQ(r.setter, nullptr) << r.declaration;
        EXPECT_EQ(r.flags, 0u) << r.declaration;
    }
}

TEST_P(ContractTest, ExportsOnlyItsEntryPoint) {
    // The whole dynamic symbol table: the methods and the pixel access are reached through
    // registration only, and nothing else leaks out.
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"),
              QString::fromStdString(testhost::builtPluginPath(GetParam().name))});
    // This is also false when nm can't be started, not only when it runs past 30 seconds.
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    std::vector<std::string> defined;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The output ends in a newline, so the last split piece is empty and yields a single empty
        // field, which is skipped here. A symbol line holds address, type and name, and the name
        // is the last field.
        if (fields.size() >= 2) {
            defined.push_back(fields.last().toStdString());
        }
    }
    EXPECT_EQ(defined, std::vector<std::string>{SKYLOOM_PLUGIN_ENTRY});
}

TEST_P(ContractTest, AnOlderOrSilentHostGetsNoMethods) {
    const testhost::PluginLibrary& lib = testhost::builtPlugin(GetParam().name);
    ASSERT_NE(lib.entry, nullptr);
    {
        FakeHost host;
        // One below the minimum is the nearest version that must be refused. The plug-in still
        // announces its own version to such a host, but registers nothing.
        host.version = SKYLOOM_PLUGIN_MIN_HOST_VERSION - 1;
        host.enter(lib.entry);
        EXPECT_EQ(host.announcedVersion, SKYLOOM_PLUGIN_ABI_VERSION);
        EXPECT_TRUE(host.registrations.empty());
    }
    {
        FakeHost host;
        // With no way to ask for the version, the plug-in must treat the host like one that is too
        // old.
        host.missingServices = {"HostVersion"};
        host.enter(lib.entry);
        EXPECT_TRUE(host.registrations.empty());
    }
    {
        // A host without a registration service is survived.
        FakeHost host;
        host.missingServices = {"RegisterMethod", "SetPluginVersion"};
        host.enter(lib.entry);
        EXPECT_TRUE(host.registrations.empty());
    }
}

TEST_P(ContractTest, ANewHostInTheSameProcessIsServedAfresh) {
    const testhost::PluginLibrary& lib = testhost::builtPlugin(GetParam().name);
    ASSERT_NE(lib.entry, nullptr);
    FakeHost first;
    first.enter(lib.entry);
    FakeHost second;
    second.enter(lib.entry);
    EXPECT_EQ(declarations(second), *GetParam().declarations);
    // The second host must be asked for its services itself. A plug-in that kept the services
    // found through the first host would leave this list empty.
    EXPECT_FALSE(second.lookedUp.empty());
}

INSTANTIATE_TEST_SUITE_P(Plugins, ContractTest,
                         ::testing::Values(Case{"PaintFilters", &kPaintDeclarations},
                                           Case{"DistortFilters", &kDistortDeclarations}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ContractFiles, PluginsSitBesideTheProgramsWithoutLibPrefix) {
    for (const char* name : {"PaintFilters", "DistortFilters"}) {
        EXPECT_NE(testhost::openPlugin(testhost::builtPluginPath(name)).handle, nullptr) << name;
        // The same name with the prefix must fail to open, so a build that falls back to the usual
        // library naming is noticed.
        EXPECT_EQ(testhost::openPlugin(std::string(SKYLOOM_BIN_DIR) + "/lib" + name + ".so").handle,
                  nullptr)
            << name;
    }
}
