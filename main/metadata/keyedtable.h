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
#include <type_traits>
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

private:
    // An entry and a number its owner may mark it with.
    struct Node {
        value_type item;
        std::int32_t mark = 0;
        bool marked = false;
        // A four-byte key folded once, so a search compares one number per step.
        bool four = false;
        std::uint32_t folded = 0;
    };

public:
    template <bool Constant> class Iterator {
    public:
        using Entry = std::conditional_t<Constant, const value_type, value_type>;
        using Position = typename std::vector<Node*>::const_iterator;

        Iterator() = default;
        explicit Iterator(Position at) : at_(at) {}
        // A position may be read through either kind.
        operator Iterator<true>() const { return Iterator<true>(at_); }

        Entry& operator*() const { return (*at_)->item; }
        Entry* operator->() const { return &(*at_)->item; }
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
            for (const Node* node : other.order_) {
                Node* copy = place(node->item.first, node->item.second);
                copy->mark = node->mark;
                copy->marked = node->marked;
                order_.push_back(copy);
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
    const value_type& nth(std::size_t index) const { return order_[index]->item; }
    // The entry's mark; nullptr while it has none.
    const std::int32_t* markOf(const_iterator at) const {
        const Node* node = *at.position();
        return node->marked ? &node->mark : nullptr;
    }
    void mark(const_iterator at, std::int32_t value) {
        Node* node = *at.position();
        node->mark = value;
        node->marked = true;
    }

    iterator find(std::string_view key) { return iterator(locate(key)); }
    const_iterator find(std::string_view key) const { return const_iterator(locate(key)); }

    T& operator[](std::string_view key) {
        // Directories list their tags in ascending order: appending is the common case.
        return insert(key)->second;
    }

    // The entry of key, made with an empty value when there is none.
    iterator insert(std::string_view key) {
        if (order_.empty() || KeyLess()(order_.back()->item.first, key)) {
            Node* node = place(key, T());
            order_.push_back(node);
            return iterator(order_.cend() - 1);
        }
        const auto at = lowerBound(key);
        if (!KeyLess()(key, (*at)->item.first)) {
            return iterator(at);
        }
        // Placing may grow the index, so the position is kept as a number.
        const auto index = at - order_.cbegin();
        Node* node = place(key, T());
        return iterator(order_.insert(order_.cbegin() + index, node));
    }

    iterator erase(const_iterator at) {
        release(*at.position());
        return iterator(order_.erase(at.position()));
    }

    void clear() {
        for (Node* node : order_) {
            release(node);
        }
        order_.clear();
    }

private:
    static constexpr std::size_t kFirstBlock = 16;

    typename std::vector<Node*>::const_iterator lowerBound(std::string_view key) const {
        if (key.size() == 4) {
            const std::uint32_t folded = KeyLess::folded(key.data());
            return std::lower_bound(order_.cbegin(), order_.cend(), key,
                                    [folded](const Node* node, std::string_view k) {
                                        return node->four ? node->folded < folded
                                                          : KeyLess()(node->item.first, k);
                                    });
        }
        return std::lower_bound(
            order_.cbegin(), order_.cend(), key,
            [](const Node* node, std::string_view k) { return KeyLess()(node->item.first, k); });
    }

    typename std::vector<Node*>::const_iterator locate(std::string_view key) const {
        const auto at = lowerBound(key);
        return at != order_.cend() && !KeyLess()(key, (*at)->item.first) ? at : order_.cend();
    }

    void release(Node* node) {
        node->item.first.clear();
        node->item.second = T();
        node->marked = false;
        free_.push_back(node);
    }

    // An unused entry holding key and value: one freed before, else the next of the last block.
    Node* place(std::string_view key, const T& value) {
        Node* entry = nullptr;
        if (!free_.empty()) {
            entry = free_.back();
            free_.pop_back();
        } else {
            if (used_ == blockSize_) {
                blockSize_ = blocks_.empty() ? kFirstBlock : 2 * blockSize_;
                blocks_.push_back(std::make_unique<Node[]>(blockSize_));
                used_ = 0;
                order_.reserve(order_.size() + blockSize_);
            }
            entry = &blocks_.back()[used_++];
        }
        entry->item.first.assign(key.data(), key.size());
        entry->item.second = value;
        entry->four = key.size() == 4;
        entry->folded = entry->four ? KeyLess::folded(key.data()) : 0;
        return entry;
    }

    std::vector<Node*> order_;
    std::vector<Node*> free_;
    std::vector<std::unique_ptr<Node[]>> blocks_;
    std::size_t blockSize_ = 0;
    std::size_t used_ = 0;
};

} // namespace skyloom::metadata
