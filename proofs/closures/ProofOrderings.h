#pragma once
// The orders proofs sort a list into before comparing it with what they
// expect. Every comparison is exact, and the sort is stable: elements of
// which neither comes before the other keep their input order.
#include <algorithm>
#include <utility>
#include <vector>

namespace morvo {

// (low, high); by low alone, high is not compared.
using Span = std::pair<double, double>;

inline bool spanComesBefore(const Span& a, const Span& b) { return a.first < b.first; }

inline void sortSpans(std::vector<Span>& spans) { std::stable_sort(spans.begin(), spans.end(), spanComesBefore); }

}  // namespace morvo
