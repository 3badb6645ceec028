#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "league/text_compare.h"
#include "league_fixture.h"
#include "reports/exchange_order.h"
#include "reports/report_run.h"

namespace scorvale {
namespace {

// The player list's exchange sort as the rule states it, step by step.
template <class Less>
std::vector<int> exchangeSortLiterally(int n, Less less) {
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int e = 0; e < n; ++e) order[static_cast<std::size_t>(e)] = e;
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = n - 1; j > i; --j) {
            if (less(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(i)]))
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
        }
    }
    return order;
}

std::vector<int> literalOrder(const std::vector<int>& keys) {
    return exchangeSortLiterally(static_cast<int>(keys.size()), [&](int a, int b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
}

TEST(ExchangeOrder, SameAsTheExchangeSortOnRandomKeysWithTies) {
    std::mt19937 rng(20261213);
    for (int round = 0; round < 20000; ++round) {
        const int n = std::uniform_int_distribution<int>(0, round < 15000 ? 12 : 120)(rng);
        // Few distinct keys: many ties of every shape.
        const int distinct = std::uniform_int_distribution<int>(1, std::max(1, n))(rng);
        std::vector<int> keys(static_cast<std::size_t>(n));
        for (int& k : keys) k = std::uniform_int_distribution<int>(0, distinct - 1)(rng);
        ASSERT_EQ(exchangeSortOrder(keys), literalOrder(keys)) << "round " << round << ", " << n << " keys";
    }
}

TEST(ExchangeOrder, SortedReversedAndAllEqual) {
    for (int n : {1, 2, 3, 10, 57}) {
        std::vector<int> up(static_cast<std::size_t>(n)), down(up), same(static_cast<std::size_t>(n), 4), pairs(up);
        for (int e = 0; e < n; ++e) {
            up[static_cast<std::size_t>(e)] = e;
            down[static_cast<std::size_t>(e)] = n - e;
            pairs[static_cast<std::size_t>(e)] = (n - e) / 2;
        }
        for (const auto& keys : {up, down, same, pairs}) EXPECT_EQ(exchangeSortOrder(keys), literalOrder(keys)) << n;
    }
}

TEST(ExchangeOrder, PlayerNamesIgnoringCaseAsTheListSortsThem) {
    std::mt19937 rng(7);
    const std::vector<std::string> names = {"",     "Ann",  "ann", "ANN",   "bob",   "Bob",
                                            "Carl", "carl", "Dee", "Émile", "émile", "Zed"};
    for (int round = 0; round < 300; ++round) {
        const int n = std::uniform_int_distribution<int>(1, 60)(rng);
        LeagueData league = test::makeLeague(static_cast<Int16>(n), 6);
        for (int p = 1; p <= n; ++p)
            league.player(p).name = names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(rng)];
        league.highestPlayer = static_cast<Int16>(n);
        const std::vector<int> want = exchangeSortLiterally(
            n, [&](int a, int b) { return compareIgnoreCase(league.playerName(a + 1), league.playerName(b + 1)) < 0; });
        const std::vector<Int16> got = reportOrder(league, 0, true);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], want[k] + 1) << "round " << round << " at " << k;
    }
}

}  // namespace
}  // namespace scorvale
