#include "reports/exchange_order.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

// How the result is found without running the sort.
//
// Pass i leaves the lowest key of positions i.. at i: scanning from the end,
// every entry lower than all seen so far (and than entry i) takes the place
// of the one seen before it, and entry i moves to the first of them. Keys
// in a pass are strictly falling, so one pass moves at most one entry of
// each key. Seen from one key M, every other entry is either lower (L) or
// higher (H), and where the entries of M end up depends only on that, not
// on the lower or higher keys themselves. With K the number of L entries:
//
// - The first K passes put the L entries at positions 1..K. They take the
//   non-L entries of positions 1..K in order, one per "step" t, each step
//   filling the rightmost remaining L position r_t beyond K (r_1 > r_2 > ..):
//   an M entry from the front goes to r_t; an H entry from the front moves
//   the rightmost M entry beyond r_t (if any) to r_t, leaving an H where it
//   was. So the M entries beyond the current r_t behave as a queue whose
//   tail is the leftmost: a front M is enqueued, an M entry of the back is
//   enqueued once r_t has passed it, and an H step moves the head to the
//   tail. The places they hold are the last k positions pushed, since each
//   push lies left of all before it and a move gives up the rightmost.
// - The next k passes fill positions K+1..K+k: an M already there stays,
//   and each H there takes the rightmost M entry still beyond.
//
// The queue's final order comes from running its operations backwards over
// the final slots (a Fenwick tree finds the r-th remaining one); r_t and the
// counts of L entries come from a Fenwick tree over the positions, filled
// key by key from the lowest.

namespace scorvale {
namespace {

class Fenwick {
public:
    explicit Fenwick(int n) : n_(n), tree_(static_cast<std::size_t>(n) + 1, 0) {
        for (log_ = 1; (1 << log_) <= n_; ++log_) {}
    }
    void add(int pos, int delta) {  // pos 1..n
        for (; pos <= n_; pos += pos & -pos) tree_[static_cast<std::size_t>(pos)] += delta;
    }
    int prefix(int pos) const {  // count in 1..pos
        int s = 0;
        for (; pos > 0; pos -= pos & -pos) s += tree_[static_cast<std::size_t>(pos)];
        return s;
    }
    // Smallest position whose prefix count reaches j (1 <= j <= total).
    int select(int j) const {
        int pos = 0;
        for (int step = 1 << log_; step > 0; step >>= 1) {
            const int next = pos + step;
            if (next <= n_ && tree_[static_cast<std::size_t>(next)] < j) {
                pos = next;
                j -= tree_[static_cast<std::size_t>(next)];
            }
        }
        return pos + 1;
    }

private:
    int n_;
    int log_ = 1;
    std::vector<int> tree_;
};

struct Op {
    bool push = false;
    int label = 0;     // push: the entry
    int position = 0;  // push: where it stands
    int first = 0;     // moves: steps first..last
    int last = 0;
};

}  // namespace

std::vector<int> exchangeSortOrder(const std::vector<int>& keys) {
    const int n = static_cast<int>(keys.size());
    std::vector<int> result(static_cast<std::size_t>(n));
    if (n == 0) return result;
    // Entries by key, then by position: the groups of equal keys in order.
    std::vector<int> sorted(static_cast<std::size_t>(n));
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });

    Fenwick lower(n);  // positions (1-based) of the keys below the group's
    std::vector<int> frontT, frontLabel, back;
    std::vector<Op> ops;
    std::vector<int> positions;
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && keys[static_cast<std::size_t>(sorted[static_cast<std::size_t>(end)])] ==
                              keys[static_cast<std::size_t>(sorted[static_cast<std::size_t>(start)])])
            ++end;
        const int K = start;
        const int k = end - start;
        auto member = [&](int i) { return sorted[static_cast<std::size_t>(start + i)]; };  // 0-based entry

        if (k == 1) {
            result[static_cast<std::size_t>(K)] = member(0);
        } else {
            const int T = K - lower.prefix(K);  // steps: non-L entries among 1..K
            auto r = [&](int t) { return lower.select(K - t + 1); };
            frontT.clear();
            frontLabel.clear();
            back.clear();
            for (int i = 0; i < k; ++i) {
                const int pos = member(i) + 1;
                if (pos <= K) {
                    frontT.push_back(pos - lower.prefix(pos));
                    frontLabel.push_back(member(i));
                } else {
                    back.push_back(member(i));
                }
            }
            std::reverse(back.begin(), back.end());  // rightmost first: L entries beyond, ascending

            // Forward: the queue's operations in time order.
            ops.clear();
            int size = 0;
            int nextStep = 1;
            auto hSteps = [&](int upTo) {
                if (upTo < nextStep) return;
                if (size > 0) ops.push_back({false, 0, 0, nextStep, upTo});
                nextStep = upTo + 1;
            };
            std::size_t f = 0;
            std::size_t b = 0;
            while (f < frontT.size() || b < back.size()) {
                const int backAfter = b < back.size() ? K - lower.prefix(back[b] + 1) : n + 1;  // L entries right of it
                const int frontStep = f < frontT.size() ? frontT[f] : n + 1;
                if (backAfter < frontStep) {
                    hSteps(backAfter);
                    ops.push_back({true, back[b], back[b] + 1, 0, 0});
                    ++b;
                } else {
                    hSteps(frontStep - 1);
                    ops.push_back({true, frontLabel[f], r(frontStep), 0, 0});
                    nextStep = frontStep + 1;
                    ++f;
                }
                ++size;
            }
            hSteps(T);

            // Backward: which final queue slot (0 = head) each entry takes.
            Fenwick slots(k);
            for (int s = 1; s <= k; ++s) slots.add(s, 1);
            std::vector<int> queue(static_cast<std::size_t>(k));
            int head = 0;
            size = k;
            for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
                if (!it->push) {
                    const long long h = static_cast<long long>(it->last) - it->first + 1;
                    head = static_cast<int>(((head - h) % size + size) % size);
                    continue;
                }
                const int rank = head > 0 ? head - 1 : size - 1;
                const int slot = slots.select(rank + 1);
                queue[static_cast<std::size_t>(slot - 1)] = it->label;
                slots.add(slot, -1);
                if (head > 0) --head;
                --size;
            }

            // The places held: the last k pushed, newest (leftmost) first.
            positions.clear();
            for (auto it = ops.rbegin(); it != ops.rend() && static_cast<int>(positions.size()) < k; ++it) {
                if (it->push) {
                    positions.push_back(it->position);
                } else {
                    for (int t = it->last; t >= it->first && static_cast<int>(positions.size()) < k; --t)
                        positions.push_back(r(t));
                }
            }
            // positions[i] (ascending) holds queue slot k - 1 - i.
            const int midEnd = K + k;
            int inMid = 0;
            while (inMid < k && positions[static_cast<std::size_t>(inMid)] <= midEnd) ++inMid;
            int i = 0;
            int beyond = k - 1;
            for (int s = K + 1; s <= midEnd; ++s) {
                int at = 0;
                if (i < inMid && positions[static_cast<std::size_t>(i)] == s) {
                    at = i++;
                } else {
                    at = beyond--;
                }
                result[static_cast<std::size_t>(s - 1)] = queue[static_cast<std::size_t>(k - 1 - at)];
            }
        }
        for (int i = 0; i < k; ++i) lower.add(member(i) + 1, 1);
        start = end;
    }
    return result;
}

}  // namespace scorvale
