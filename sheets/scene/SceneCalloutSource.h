#pragma once
// What the scene builder asks of the document for hole callouts, hole tables
// and floor-plan drawings. The document implements it, so the scene library
// need not link the document's; the builder holds it weakly and never keeps
// the document alive.

namespace morvo {

class SceneCalloutSource {
public:
    virtual ~SceneCalloutSource() = default;
};

}  // namespace morvo
