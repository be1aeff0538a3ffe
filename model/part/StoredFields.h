#pragma once
// Counting the members of a plain record at compile time, so that a record
// whose fields are listed by hand (for its file form, its field walk) stops
// building when a member is added without an entry in its list.
#include <cstddef>
#include <utility>

namespace morvo::fields {

// Converts to any member type, so a record can be brace-initialised from as
// many of these as it has members, and not from one more.
struct AnyMember {
    template <class T>
    operator T() const;  // never defined: only ever named in unevaluated checks
};

template <class R, std::size_t... I>
constexpr bool bracesFrom(std::index_sequence<I...>) {
    return requires { R{(static_cast<void>(I), AnyMember{})...}; };
}

// The number of members of an aggregate record (bases count as one each).
template <class R, std::size_t N = 0>
constexpr std::size_t memberCount() {
    if constexpr (bracesFrom<R>(std::make_index_sequence<N + 1>{}))
        return memberCount<R, N + 1>();
    else
        return N;
}

}  // namespace morvo::fields
