// The reveal call against a file manager of our own on a private session bus,
// and the opener it falls back to when no bus answers.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/FileManager.h"
#include "platform/tests/Scratch.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startupId' direction='in'/></method>"
    "</interface></node>";

// Owns "org.freedesktop.FileManager1" on a private bus and records the URIs
// each ShowItems call names. It answers on a thread of its own, since the
// reveal waits for the reply on the test's thread.
class FakeFileManager {
public:
    FakeFileManager() {
        bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(bus_);  // also points DBUS_SESSION_BUS_ADDRESS at it
        std::promise<bool> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, &ready] { serve(ready); });
        registered_ = started.get();
    }
    ~FakeFileManager() {
        if (loop_)
            g_main_context_invoke(
                context_,
                [](gpointer loop) -> gboolean {
                    g_main_loop_quit(static_cast<GMainLoop*>(loop));
                    return G_SOURCE_REMOVE;
                },
                loop_);
        thread_.join();
        g_test_dbus_down(bus_);
        g_object_unref(bus_);
    }

    bool registered() const { return registered_; }
    std::vector<std::vector<std::string>> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    void serve(std::promise<bool>& ready) {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(bus_),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakeFileManager::handle, nullptr, nullptr, {}};
        bool ok =
            connection && g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1",
                                                            node->interfaces[0], &vtable, this, nullptr, nullptr) > 0;
        if (ok) {
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.FileManager1", 0u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
            ok = reply != nullptr;
            if (reply) g_variant_unref(reply);
        }
        g_clear_error(&error);
        if (ok) loop_ = g_main_loop_new(context_, FALSE);
        ready.set_value(ok);
        if (loop_) g_main_loop_run(loop_);
        if (loop_) g_main_loop_unref(loop_);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_dbus_node_info_unref(node);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    static void handle(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        std::vector<std::string> uris;
        GVariantIter* iter = nullptr;
        const gchar* startup = nullptr;
        g_variant_get(parameters, "(as&s)", &iter, &startup);
        const gchar* uri = nullptr;
        while (g_variant_iter_next(iter, "&s", &uri)) uris.emplace_back(uri);
        g_variant_iter_free(iter);
        auto* manager = static_cast<FakeFileManager*>(self);
        {
            std::lock_guard lock(manager->mutex_);
            manager->calls_.push_back(uris);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    GTestDBus* bus_ = nullptr;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    bool registered_ = false;
    std::mutex mutex_;
    std::vector<std::vector<std::string>> calls_;
};

TEST(FileManager, RevealAsksTheFileManagerOnTheSessionBusForTheItem) {
    test::ScratchFolder scratch;
    fs::path item = scratch / "Morvo Report 2025-01-31 09.15";
    fs::create_directories(item);
    FakeFileManager manager;
    ASSERT_TRUE(manager.registered());

    revealInFileManager(item);
    revealInFileManager(item.string() + "/");  // a folder written with its slash is the same folder

    gchar* expected = g_filename_to_uri(item.c_str(), nullptr, nullptr);
    ASSERT_NE(expected, nullptr);
    const std::vector<std::vector<std::string>> want{{expected}, {expected}};
    EXPECT_EQ(manager.calls(), want);
    EXPECT_NE(std::string(expected).find("Morvo%20Report"), std::string::npos);
    g_free(expected);
}

// Without a bus the parent folder goes to xdg-open as one argument: a name
// full of shell syntax is never run.
TEST(FileManager, WithoutABusTheParentFolderGoesToTheOpenerAsOneArgument) {
    test::ScratchFolder scratch;
    fs::path bin = scratch / "bin";
    fs::create_directories(bin);
    fs::path record = scratch / "opened.txt";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\n/bin/mv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    fs::path parent = scratch / "a $(touch pwned); b `touch pwned2`";
    fs::create_directories(parent);

    {
        ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (scratch / "no-bus").string());
        ScopedEnvironment path("PATH", bin.string());
        revealInFileManager(parent / "report");
    }

    // The opener runs on its own; give it a moment.
    for (int i = 0; i < 100 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + parent.string() + "\n");
    EXPECT_FALSE(fs::exists(scratch / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
}

TEST(FileManager, NoFileManagerAndNoOpenerIsNoError) {
    test::ScratchFolder scratch;
    ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (scratch / "no-bus").string());
    ScopedEnvironment path("PATH", (scratch / "empty").string());
    revealInFileManager(scratch / "report");
    revealInFileManager("");
    SUCCEED();
}

}  // namespace
}  // namespace morvo
