#pragma once
// A kernel shape with the persistent names of its faces. The rest of the
// program holds shapes through MKShapeRef and talks about faces and edges by
// name; ids (1-based, 0 = none) are only valid for one shape object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

class MKShape {
 public:
  // The kernel-side state (geometry, face names, lazily built edge map);
  // defined in kernel/MKInternal.h and seen only inside the kernel.
  struct Impl;

  explicit MKShape(std::unique_ptr<Impl> impl);
  ~MKShape();
  MKShape(const MKShape&) = delete;
  MKShape& operator=(const MKShape&) = delete;

  // Face occurrences met exploring the shape (a face used twice counts twice).
  std::int64_t faceCount() const;
  // Distinct edges.
  std::int64_t edgeCount() const;

  // Absent for an id out of range or a face without a name.
  std::optional<std::string> nameForFaceId(std::int64_t faceId) const;
  // Element id − 1 holds that face's name, "" for unnamed faces.
  std::vector<std::string> faceNamesById() const;
  // Exact name, then name~0, then the name with trailing ~digits stripped;
  // 0 when nothing matches or the match is ambiguous.
  std::int64_t faceIdForName(std::string_view name) const;

  // Edge names join the two adjacent face names ("A^B", "A^B~k" when several
  // edges share them).
  std::optional<std::string> nameForEdgeId(std::int64_t edgeId) const;
  std::vector<std::string> edgeNamesById() const;
  // Exact match of one edge only; 0 when none or several.
  std::int64_t edgeIdForName(std::string_view name) const;

  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace morvo
