#pragma once
// A list of integers.

#include <cstddef>
#include <cstdint>
#include <vector>

class TIntList {
public:
    int Add(int32_t value)
    {
        FItems.push_back(value);
        return int(FItems.size()) - 1;
    }
    // Before the index; an index at Count appends.
    void Insert(int index, int32_t value) { FItems.insert(FItems.begin() + index, value); }
    int IndexOf(int32_t value) const
    {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == value)
                return int(i);
        return -1;
    }
    int Count() const { return int(FItems.size()); }
    int32_t Items(int index) const { return FItems.at(std::size_t(index)); }
    int32_t operator[](int index) const { return Items(index); }
    void Clear() { FItems.clear(); }

private:
    std::vector<int32_t> FItems;
};
