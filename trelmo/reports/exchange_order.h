// The order in which the player list's exchange sort leaves its entries,
// found in O(n log n) instead of by the sort's n^2 / 2 comparisons.
#pragma once

#include <vector>

namespace scorvale {

// keys[e] is the key of entry e (equal keys tie). The result lists the
// entries in the order that this exchange sort leaves them:
//   for i from first to last but one, for j from last down to i + 1:
//     exchange entries i and j when key j < key i.
// Entries with different keys end in key order; among equal keys the sort
// has an order of its own, which the result follows exactly.
std::vector<int> exchangeSortOrder(const std::vector<int>& keys);

}  // namespace scorvale
