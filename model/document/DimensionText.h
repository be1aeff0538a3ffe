#pragma once
// A value typed into a dimension label of the sketch being edited.
#include <cstdint>
#include <string>

namespace morvo {

class Document;

// The text is a length in the document's unit (unit marks allowed), degrees
// for an angle, else an expression over the variables; a diameter takes the
// typed radius twice. True when the sketch changed, with one undo step, a
// solve and a rebuild. Text that is no usable length sets "“<text>” is not a
// length" in the error line; that, the same value again, an unknown id, or a
// value the sketch cannot take changes nothing.
bool setDimensionText(Document& document, std::int64_t constraintId, const std::string& text);

}  // namespace morvo
