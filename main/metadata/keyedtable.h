#pragma once
// Entries by text key, ordered ignoring ASCII case, as the tag objects hold their tags: a sorted
// index over entries kept in blocks, so an insert costs no allocation of its own, the n-th entry
// is found at once, and an entry stays where it is while others come and go.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skyloom::metadata {

// Orders keys ignoring ASCII case; four-digit hexadecimal keys thus sort by tag number.
struct KeyLess {
    using is_transparent = void;
    // Inline, as every lookup of the store compares keys several times.
    bool operator()(std::string_view a, std::string_view b) const {
        // Most keys are four hexadecimal digits: compared as one word each.
        if (a.size() == 4 && b.size() == 4) {
            return folded(a.data()) < folded(b.data());
        }
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x != y) {
                const unsigned char p = x >= 'a' && x <= 'z' ? x - 32 : x;
                const unsigned char q = y >= 'a' && y <= 'z' ? y - 32 : y;
                if (p != q) {
                    return p < q;
                }
            }
        }
        return a.size() < b.size();
    }

    // Four bytes as a big-endian word with 'a' to 'z' made upper case.
    static std::uint32_t folded(const char* p) {
        const std::uint32_t v = std::uint32_t(static_cast<unsigned char>(p[0])) << 24 |
                                std::uint32_t(static_cast<unsigned char>(p[1])) << 16 |
                                std::uint32_t(static_cast<unsigned char>(p[2])) << 8 |
                                std::uint32_t(static_cast<unsigned char>(p[3]));
        // Per byte, without carries between them: bit 7 tells byte >= 'a', byte > 'z', byte >=
        // 0x80.
        const std::uint32_t low = v & 0x7F7F7F7Fu;
        const std::uint32_t lower = (low + 0x1F1F1F1Fu) & ~(low + 0x05050505u) & ~v & 0x80808080u;
        return v - (lower >> 2);
    }
};

template <typename T> class KeyedTable {
public:
    using value_type = std::pair<std::string, T>;

    template <bool Constant> class Iterator {
    public:
        using Entry = std::conditional_t<Constant, const value_type, value_type>;
        using Position = typename std::vector<value_type*>::const_iterator;

        Iterator() = default;
        explicit Iterator(Position at) : at_(at) {}
        // A position may be read through either kind.
        operator Iterator<true>() const { return Iterator<true>(at_); }

        Entry& operator*() const { return **at_; }
        Entry* operator->() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        Position position() const { return at_; }

    private:
        Position at_{};
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    KeyedTable() = default;
    KeyedTable(const KeyedTable& other) { *this = other; }
    KeyedTable& operator=(const KeyedTable& other) {
        if (this != &other) {
            clear();
            for (const value_type* entry : other.order_) {
                order_.push_back(place(entry->first, entry->second));
            }
        }
        return *this;
    }
    KeyedTable(KeyedTable&& other) noexcept { *this = std::move(other); }
    KeyedTable& operator=(KeyedTable&& other) noexcept {
        if (this != &other) {
            order_ = std::move(other.order_);
            free_ = std::move(other.free_);
            blocks_ = std::move(other.blocks_);
            blockSize_ = std::exchange(other.blockSize_, 0);
            used_ = std::exchange(other.used_, 0);
            other.order_.clear();
            other.free_.clear();
            other.blocks_.clear();
        }
        return *this;
    }

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    iterator begin() { return iterator(order_.cbegin()); }
    iterator end() { return iterator(order_.cend()); }
    const_iterator begin() const { return const_iterator(order_.cbegin()); }
    const_iterator end() const { return const_iterator(order_.cend()); }
    // The entry at position index of the order; index must be below size().
    const value_type& nth(std::size_t index) const { return *order_[index]; }

    iterator find(std::string_view key) { return iterator(locate(key)); }
    const_iterator find(std::string_view key) const { return const_iterator(locate(key)); }

    T& operator[](std::string_view key) {
        // Directories list their tags in ascending order: appending is the common case.
        if (order_.empty() || KeyLess()(order_.back()->first, key)) {
            value_type* entry = place(key, T());
            order_.push_back(entry);
            return entry->second;
        }
        const auto at = lowerBound(key);
        if (!KeyLess()(key, (*at)->first)) {
            return (*at)->second;
        }
        // Placing may grow the index, so the position is kept as a number.
        const auto index = at - order_.cbegin();
        value_type* entry = place(key, T());
        order_.insert(order_.cbegin() + index, entry);
        return entry->second;
    }

    iterator erase(const_iterator at) {
        value_type* entry = *at.position();
        entry->first.clear();
        entry->second = T();
        free_.push_back(entry);
        return iterator(order_.erase(at.position()));
    }

    void clear() {
        for (value_type* entry : order_) {
            entry->first.clear();
            entry->second = T();
            free_.push_back(entry);
        }
        order_.clear();
    }

private:
    static constexpr std::size_t kFirstBlock = 16;

    typename std::vector<value_type*>::const_iterator lowerBound(std::string_view key) const {
        return std::lower_bound(
            order_.cbegin(), order_.cend(), key,
            [](const value_type* entry, std::string_view k) { return KeyLess()(entry->first, k); });
    }

    typename std::vector<value_type*>::const_iterator locate(std::string_view key) const {
        const auto at = lowerBound(key);
        return at != order_.cend() && !KeyLess()(key, (*at)->first) ? at : order_.cend();
    }

    // An unused entry holding key and value: one freed before, else the next of the last block.
    value_type* place(std::string_view key, const T& value) {
        value_type* entry = nullptr;
        if (!free_.empty()) {
            entry = free_.back();
            free_.pop_back();
        } else {
            if (used_ == blockSize_) {
                blockSize_ = blocks_.empty() ? kFirstBlock : 2 * blockSize_;
                blocks_.push_back(std::make_unique<value_type[]>(blockSize_));
                used_ = 0;
                order_.reserve(order_.size() + blockSize_);
            }
            entry = &blocks_.back()[used_++];
        }
        entry->first.assign(key.data(), key.size());
        entry->second = value;
        return entry;
    }

    std::vector<value_type*> order_;
    std::vector<value_type*> free_;
    std::vector<std::unique_ptr<value_type[]>> blocks_;
    std::size_t blockSize_ = 0;
    std::size_t used_ = 0;
};

} // namespace skyloom::metadata
