#include "platform/desktop/MotionSetting.h"

#include <gio/gio.h>

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

#include "platform/defaults/UserDefaults.h"

namespace morvo {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "enable-animations";

// The schema is looked up before any settings object is made: GLib ends the
// process when one is opened on a schema that is not installed.
std::optional<bool> animationsEnabled(GSettingsSchemaSource* source, GSettingsBackend* backend) {
    if (!source) return std::nullopt;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (!schema) return std::nullopt;
    std::optional<bool> out;
    if (g_settings_schema_has_key(schema, kKey)) {
        GSettings* settings = g_settings_new_full(schema, backend, nullptr);
        out = g_settings_get_boolean(settings, kKey) != FALSE;
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return out;
}

bool fromSettings(const UserDefaults* settings) { return settings ? settings->get<bool>("reduceMotion", false) : false; }

}  // namespace

bool desktopReduceMotion(const UserDefaults* settings) {
    if (auto enabled = animationsEnabled(g_settings_schema_source_get_default(), nullptr)) return !*enabled;
    return fromSettings(settings);
}

bool desktopReduceMotionFrom(const std::string& schemaDirectory, const UserDefaults* settings) {
    GSettingsSchemaSource* source =
        g_settings_schema_source_new_from_directory(schemaDirectory.c_str(), nullptr, FALSE, nullptr);
    GSettingsBackend* memory = g_memory_settings_backend_new();
    auto enabled = animationsEnabled(source, memory);
    g_object_unref(memory);
    if (source) g_settings_schema_source_unref(source);
    if (enabled) return !*enabled;
    return fromSettings(settings);
}

}  // namespace morvo
