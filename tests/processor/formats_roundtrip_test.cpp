// The formats both programs read: a profile written by the main program's editor, read through
// SLProc's reader, lands line for line where the shared table names it.
#include "main/effects/profilefiles.h"
#include "main/state/settingsstore/settings.h"
#include "main/ui/dialogs/screenswindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "platform/core/bytetext.h"
#include "platform/core/filewriter.h"
#include "platform/ui/messagebox.h"
#include "processor/module1.h"
#include "processor/profilereader.h"
#include "processor/settingsreader.h"
#include "shared/formats/profilelines.h"
#include "tests/main/ui/effectseditor/editorfixture.h"

#include <set>
#include <string>
#include <type_traits>
#include <variant>

using namespace skyloom;

namespace {

// A value for each line that no other line of its kind has: texts are 1000 + the line, colours
// start at the line, check boxes alternate.
QStringList distinctProfile() {
    QStringList lines(formats::kProfileLines, QString());
    for (const formats::ProfileLine& entry : formats::profileLineTable()) {
        const int n = entry.line;
        switch (entry.kind) {
        case formats::LineKind::Radio:
        case formats::LineKind::Check:
            lines[n - 1] = n % 2 ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case formats::LineKind::Field:
        case formats::LineKind::Combo:
        case formats::LineKind::Label:
            lines[n - 1] = QString::number(1000 + n);
            break;
        case formats::LineKind::Colour:
            for (int c = 0; c < 3; ++c) {
                lines[n - 1 + c] = QString::number(n + c);
            }
            break;
        }
    }
    return lines;
}

bool kindFits(formats::LineKind kind, const slproc::ProfileBinding& binding) {
    using K = formats::LineKind;
    if (std::holds_alternative<bool*>(binding.global)) {
        return kind == K::Radio || kind == K::Check;
    }
    if (std::holds_alternative<QColor*>(binding.global)) {
        return kind == K::Colour;
    }
    return kind == K::Field || kind == K::Combo || kind == K::Label;
}

class FormatsRoundTrip : public skyloom::testing::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        slproc::Module1::preferenceLocation =
            fw::FolderItem::fromPath(fw::Path::fromCarried(home_.path()));
    }
    void TearDown() override {
        slproc::Module1::preferenceLocation.reset();
        EditorTest::TearDown();
    }
};

TEST_F(FormatsRoundTrip, EveryBindingNamesATableLineOfItsKindOnce) {
    std::set<std::string> seen;
    for (const slproc::ProfileBinding& binding : slproc::profileBindings()) {
        const formats::ProfileLine* entry = formats::findProfileLine(binding.control);
        ASSERT_NE(entry, nullptr) << binding.control;
        EXPECT_TRUE(kindFits(entry->kind, binding)) << binding.control;
        EXPECT_TRUE(seen.insert(binding.control).second) << binding.control << " twice";
    }
    // What a pass does not use of a profile.
    std::set<std::string> unread;
    for (const formats::ProfileLine& entry : formats::profileLineTable()) {
        if (!seen.count(entry.control)) {
            unread.insert(entry.control);
        }
    }
    EXPECT_EQ(unread, (std::set<std::string>{"chkTileAlternate", "cboTileAlternateCat",
                                             "chkUsePrimaryImage"}));
}

TEST_F(FormatsRoundTrip, EditorsProfileReadByTheProcessorLandsWhereItsNameSays) {
    effects::applyProfile(*editor(), distinctProfile());
    // The editor's own save, of the multi-monitor profile (slot 11), so that the overscale line
    // counts too.
    Module1::saveEffects(11);
    const QStringList written =
        effects::readProfile(effects::profileFile(QStringLiteral("Monitor Multi")));
    ASSERT_EQ(written.size(), formats::kProfileLines);

    slproc::Module1::loadEffects(QStringLiteral("Monitor Multi"));

    for (const slproc::ProfileBinding& binding : slproc::profileBindings()) {
        const formats::ProfileLine* entry = formats::findProfileLine(binding.control);
        ASSERT_NE(entry, nullptr) << binding.control;
        const auto line = [&](int offset) {
            return written.at(entry->line - 1 + offset);
        };
        std::visit(
            [&](auto* global) {
                using T = std::remove_pointer_t<decltype(global)>;
                if constexpr (std::is_same_v<T, bool>) {
                    EXPECT_EQ(*global, line(0) == QStringLiteral("True")) << binding.control;
                } else if constexpr (std::is_same_v<T, QString>) {
                    EXPECT_EQ(*global, line(0)) << binding.control;
                } else if constexpr (std::is_same_v<T, QColor>) {
                    EXPECT_EQ(*global, QColor(line(0).toInt(), line(1).toInt(), line(2).toInt()))
                        << binding.control;
                } else {
                    EXPECT_EQ(*global, static_cast<T>(line(0).toInt())) << binding.control;
                }
            },
            binding.global);
    }
    // The texts are distinct, so a line read into the wrong global would show above; check the
    // editor kept them (a control that dropped its text would make the check vacuous).
    EXPECT_EQ(written.at(125), QStringLiteral("1126"));
    EXPECT_EQ(slproc::Module1::txtAbsY, 1126);
    EXPECT_EQ(slproc::Module1::colCalTintCol, QColor(119, 120, 121));
}

// settings.cfg as SLProc reads it after the main program's save, with line 48 (the "Open
// with..." folder) holding a line break or a NUL: every setting SLProc takes is where it was.
TEST_F(FormatsRoundTrip, SettingsReachTheProcessorWhateverTheBrowseFolderHolds) {
    namespace P = slproc::Module1;
    frmPreferences()->chkHighQuality()->setValue(true);
    frmSkyloom()->cboZivFont()->setText(QStringLiteral("DejaVu Sans"));
    frmSkyloom()->spnZivFontSize()->setText(QStringLiteral("17"));
    frmSkyloom()->colZivTextCol()->setFillColor(QColor(1, 2, 3));
    frmPreferences()->cboMultiCheck()->setText(QStringLiteral("Larger than 50% of desktop size"));
    frmPreferences()->chkHideWarnings()->setValue(true);
    frmScreens()->widthField(1)->setText(QStringLiteral("1366"));
    frmScreens()->heightField(10)->setText(QStringLiteral("777"));
    frmScreens()->chkForceScreens()->setValue(true);
    const fw::MessageRecorder told;
    const QString settings = home_.path() + QStringLiteral("/Skyloom/settings.cfg");
    for (const QString& folder :
         {QStringLiteral("/opt/a\nb/"), QStringLiteral("/opt/a\rb/"),
          QStringLiteral("/opt/a\r\nb/"), QString::fromUtf8("/opt/a\0b/", 8)}) {
        SCOPED_TRACE(fw::bytesFromText(folder).toHex().constData());
        Module1::imageBrowsePath.clear();
        ASSERT_TRUE(Module1::saveSettings());
        Module1::imageBrowsePath = folder;
        Module1::saveSettings(); // refused for a line break: the file stays as saved before
        EXPECT_EQ(fw::readWholeFile(fw::Path::fromCarried(settings)).count('\n'), 97);

        P::chkHighQuality = P::SLProcWarnings = P::chkForceScreens = false;
        P::cboZivFont = P::spnZivFontSize = P::cboMultiCheck = QString();
        P::colZivTextCol = QColor(0, 0, 0);
        P::monitorWidth = {};
        P::monitorHeight = {};
        P::loadSettingsFile();
        EXPECT_TRUE(P::chkHighQuality);
        EXPECT_EQ(P::cboZivFont, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(P::spnZivFontSize, QStringLiteral("17"));
        EXPECT_EQ(P::colZivTextCol, QColor(1, 2, 3));
        EXPECT_EQ(P::cboMultiCheck, QStringLiteral("Larger than 50% of desktop size"));
        EXPECT_TRUE(P::SLProcWarnings);
        EXPECT_EQ(P::monitorWidth[1], 1366);
        EXPECT_EQ(P::monitorHeight[10], 777);
        EXPECT_TRUE(P::chkForceScreens);
    }
    EXPECT_EQ(told.messages().size(), 3u); // one refused save for each line break
}

} // namespace
