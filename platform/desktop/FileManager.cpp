#include "platform/desktop/FileManager.h"

#include <gio/gio.h>

#include <string>

namespace morvo {
namespace {

namespace fs = std::filesystem;

// A file manager started by the bus for this call may take a moment; a bus
// that does not answer at all must not hold the window for long.
constexpr int kShowItemsTimeoutMs = 5000;

bool showItems(const fs::path& item) {
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(item.c_str(), nullptr, &error);
    if (!uri) {
        g_clear_error(&error);
        return false;
    }
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!address) {
        g_clear_error(&error);
        g_free(uri);
        return false;
    }
    // A connection of our own, closed afterwards: the shared session
    // connection would stay open and keep a GLib worker thread running.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
    bool shown = false;
    if (connection) {
        const gchar* uris[] = {uri, nullptr};
        GVariant* reply =
            g_dbus_connection_call_sync(connection, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""),
                                        nullptr, G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr, &error);
        if (reply) {
            shown = true;
            g_variant_unref(reply);
        }
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    g_clear_error(&error);
    g_free(uri);
    return shown;
}

void openFolder(const fs::path& folder) {
    std::string text = folder.string();
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), text.data(), nullptr};
    // Without DO_NOT_REAP_CHILD GLib starts the opener from an intermediate
    // child, so it is never left behind as a zombie of ours.
    GError* error = nullptr;
    g_spawn_async(
        nullptr, argv, nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
}

}  // namespace

void revealInFileManager(const fs::path& item) {
    if (item.empty()) return;
    // Absolute, so neither the URI nor the opener's argument can be read as
    // anything but a path (an argument starting with "-" would be an option).
    std::error_code failed;
    fs::path absolute = fs::absolute(item, failed).lexically_normal();
    if (failed) return;
    if (!absolute.has_filename()) absolute = absolute.parent_path();  // "folder/" is the folder
    if (showItems(absolute)) return;
    openFolder(absolute.parent_path());
}

}  // namespace morvo
