#pragma once

#include <vector>

// The order a selection sort leaves n entries in: each pass takes the first smallest entry of
// the rest and swaps it with the pass's first entry, so equal entries can change places. The
// same order comes here in n log n comparisons from a tournament tree over the positions, in
// which a tie goes to the lower position. `less(a, b)` compares entries by their indices.
// Gives the entries' indices in their sorted order.
template <class Less> std::vector<int> selectionSortOrder(int n, Less less)
{
    std::vector<int> at(n); // the entry at each position
    for (int i = 0; i < n; ++i)
        at[i] = i;
    int leaves = 1;
    while (leaves < n)
        leaves *= 2;
    // Each node holds the winning position of its subtree, -1 for none.
    std::vector<int> tree(2 * leaves, -1);
    const auto winner = [&](int a, int b) {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return less(at[b], at[a]) ? b : a; // a is the lower position
    };
    for (int i = 0; i < n; ++i)
        tree[leaves + i] = i;
    for (int node = leaves - 1; node >= 1; --node)
        tree[node] = winner(tree[2 * node], tree[2 * node + 1]);
    const auto replay = [&](int position, int value) {
        int node = leaves + position;
        tree[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            tree[node] = winner(tree[2 * node], tree[2 * node + 1]);
    };

    std::vector<int> order;
    order.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int k = tree[1];
        order.push_back(at[k]);
        if (k != i) {
            at[k] = at[i];
            replay(k, k);
        }
        replay(i, -1);
    }
    return order;
}
