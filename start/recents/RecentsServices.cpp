#include "start/recents/RecentsServices.h"

#include "model/document/DocumentServices.h"
#include "start/recents/RecentDocuments.h"

namespace morvo {

void installRecents(DocumentServices& services, UserDefaults& defaults) {
    services.recents.report = [&defaults] { return recentDocumentsReport(defaults); };
}

}  // namespace morvo
