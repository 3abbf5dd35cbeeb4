#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace playlist2html {

// A list of trivially copyable records that grows with realloc, which can
// move a large block's pages rather than copy them: a long list costs its
// own size once, not the sum of every size it passed.
template <typename Item>
class GrowingList {
    static_assert(std::is_trivially_copyable_v<Item>);

public:
    GrowingList() = default;
    GrowingList(const GrowingList&) = delete;
    GrowingList& operator=(const GrowingList&) = delete;
    ~GrowingList() { std::free(items_); }

    Item* begin() { return items_; }
    Item* end() { return items_ + size_; }
    const Item* begin() const { return items_; }
    const Item* end() const { return items_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Item& operator[](std::size_t at) { return items_[at]; }
    const Item& operator[](std::size_t at) const { return items_[at]; }
    Item& back() { return items_[size_ - 1]; }
    void clear() { size_ = 0; }

    Item& push()
    {
        if (size_ == capacity_) {
            const std::size_t capacity = std::max<std::size_t>(2 * capacity_, 16);
            auto* const larger = static_cast<Item*>(std::realloc(static_cast<void*>(items_), capacity * sizeof(Item)));
            if (larger == nullptr) {
                throw std::bad_alloc();
            }
            items_ = larger;
            capacity_ = capacity;
        }
        return items_[size_++];
    }

private:
    Item* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace playlist2html
