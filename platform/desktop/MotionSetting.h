#pragma once
// Whether the user has asked the desktop for less motion.
#include <string>

namespace morvo {

class UserDefaults;

// The desktop's "enable-animations" of org.gnome.desktop.interface (off means
// less motion) when that schema and key are installed; else the settings key
// "reduceMotion"; else off. `settings` may be null.
bool desktopReduceMotion(const UserDefaults* settings);

// The same rule against the compiled schemas of `schemaDirectory` alone, read
// through a settings store in memory that holds the schemas' defaults.
bool desktopReduceMotionFrom(const std::string& schemaDirectory, const UserDefaults* settings);

}  // namespace morvo
