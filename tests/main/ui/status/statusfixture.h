#pragma once
// What the status tests share: a data folder of their own, the windows built afresh for each
// test, recorded message boxes, and a dialog sink that keeps the menu it was shown.

#include "main/categories/storewindows.h"
#include "main/state/module1.h"
#include "main/ui/dialogs/appexclusionswindow.h"
#include "main/ui/dialogs/previewwindow.h"
#include "main/ui/mainwindow/mainwindow.h"
#include "main/ui/preferences/preferenceswindow.h"
#include "main/ui/status/categoriespanel.h"
#include "main/ui/status/currentwallpapers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "tests/main/cycle/cyclefixture.h"
#include "tests/support/printers.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace statustest {

namespace M = skyloom::Module1;

// A menu as it was popped up: each item's text, its children's texts and tags, depth first.
struct SeenItem {
    QString text;
    bool hasIcon = false;
    QString tag;
    std::vector<SeenItem> children;
};

inline SeenItem seen(const fw::MenuItem& item) {
    SeenItem s{item.Text, item.Icon != nullptr, item.Tag.toString(), {}};
    for (int i = 0; i < item.Count(); ++i) {
        s.children.push_back(seen(*item.Item(i)));
    }
    return s;
}

// Keeps the menu of every pop-up and answers from the recording sink's queue.
class MenuSink : public fw::RecordingDialogSink {
public:
    std::vector<SeenItem> menus;
    fw::MenuItem* popup(fw::MenuItem& menu) override {
        menus.push_back(seen(menu));
        return RecordingDialogSink::popup(menu);
    }
};

inline QStringList texts(const std::vector<SeenItem>& items) {
    QStringList out;
    for (const SeenItem& item : items) {
        out << item.text;
    }
    return out;
}

class StatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyWindows();
        M::preferenceLocation = fw::FolderItem::fromPath(fw::Path::fromCarried(data.documents()));
        M::MonitorCount = 1;
        for (int m = 0; m <= 10; ++m) {
            M::Papers[size_t(m)].clear();
            M::lastPaperFile[size_t(m)].clear();
            M::forcedWallpapers[size_t(m)].clear();
            M::forcedfiles[size_t(m)].clear();
            M::lastCategories[size_t(m)].clear();
        }
        M::forcedMode.clear();
        fw::setDialogSink(sink);
    }
    void TearDown() override {
        fw::setDialogSink(nullptr);
        destroyWindows();
        M::preferenceLocation = nullptr;
        M::MonitorCount = 0;
    }
    static void destroyWindows() {
        fw::SingleInstance<skyloom::MainWindow>::destroy();
        fw::SingleInstance<skyloom::PreferencesWindow>::destroy();
        fw::SingleInstance<skyloom::CurrentWallpapersPanel>::destroy();
        fw::SingleInstance<skyloom::CategoriesPanel>::destroy();
        fw::SingleInstance<skyloom::PreviewWindow>::destroy();
        fw::SingleInstance<skyloom::AppExclusionsWindow>::destroy();
    }
    // Log rows as loadLog leaves them: full path, name, monitor, date-time.
    static void logRows(int count) {
        fw::ListBox* log = skyloom::frmPreferences()->lstLog();
        log->DeleteAllRows();
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            log->AddRow(
                QStringList{QStringLiteral("/pics/") + name, name, QStringLiteral("1"),
                            QStringLiteral("2026-01-01 00:00:%1").arg(i, 2, 10, QChar(u'0'))});
        }
    }
    QString status() const { return skyloom::frmSkyloom()->lblAction()->Text(); }

    cycletest::DataFolder data;
    std::shared_ptr<MenuSink> sink = std::make_shared<MenuSink>();
    fw::MessageRecorder messages;
    QStringList debugRows;

    // The store's debug lines go to debugRows.
    class Windows : public skyloom::categories::StoreWindows {
    public:
        explicit Windows(StatusTest& test) : test_(test) {}
        void debugLine(const QString& text) override { test_.debugRows << text; }

    private:
        StatusTest& test_;
    };
    skyloom::categories::ScopedStoreWindows windows_{std::make_shared<Windows>(*this)};
};

} // namespace statustest
