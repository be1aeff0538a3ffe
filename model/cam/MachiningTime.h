#pragma once
// The one text form of machining times.
#include <string>

namespace morvo {

// Minutes as "%d:%02d" whole minutes and seconds, the seconds rounded with
// halves away from zero; minutes are not split into hours. A negative or
// non-finite time reads "0:00".
std::string formatMinutesSeconds(double minutes);

}  // namespace morvo
