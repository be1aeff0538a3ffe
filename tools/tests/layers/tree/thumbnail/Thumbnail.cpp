#include "platform/files/Files.h"
