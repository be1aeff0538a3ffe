#include "proofs/Headless.h"
#include "ui/look/Ink.h"
#include "start/recents/RecentDocuments.h"
