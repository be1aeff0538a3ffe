#pragma once
// Hands the recent lists to a document's services, so the script's recents
// row reads the same stored records the start screen lists.
namespace morvo {

struct DocumentServices;
class UserDefaults;

// `defaults` must outlive every document made with the services.
void installRecents(DocumentServices& services, UserDefaults& defaults);

}  // namespace morvo
