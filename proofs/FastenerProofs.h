#pragma once
// The fastener proof cases of the sketch proof: the shipped inch and metric
// tables, how a name resolves, adopting a library size into a document,
// the refusals, the library file and redrilling after a size is edited.

namespace morvo {

class Document;
struct DocumentServices;

void fastenerInchSuite(Document* given, const DocumentServices& services);
void fastenerTableSuite(Document* given, const DocumentServices& services);
void fastenerLookupSuite(Document* given, const DocumentServices& services);
void fastenerAdoptSuite(Document* given, const DocumentServices& services);
void fastenerRefuseSuite(Document* given, const DocumentServices& services);
void fastenerLibrarySuite(Document* given, const DocumentServices& services);
void fastenerRedrillSuite(Document* given, const DocumentServices& services);

}  // namespace morvo
