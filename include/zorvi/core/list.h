#pragma once

#include <zorvi/core/object.h>

#include <cstddef>
#include <iterator>
#include <utility>

namespace zorvi::detail {

// A singly linked list with a tail, whose nodes come from the memory hooks.
template <class Item> class Linked_List {
public:
    struct Node final : ZK_Object {
        explicit Node(Item first) : item(std::move(first)) {}

        Node* next = nullptr;
        Item item;
    };

    struct Iterator {
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = Item;
        using pointer = Item const*;
        using reference = Item const&;

        Item const& operator*() const { return node->item; }
        Item const* operator->() const { return &node->item; }
        Iterator& operator++() { return *this = {node->next}; }
        Iterator operator++(int) { return std::exchange(*this, {node->next}); }
        bool operator==(Iterator const&) const = default;

        Node const* node = nullptr;
    };

    Linked_List() = default;
    Linked_List(Linked_List const& other) : Linked_List() {
        for (Item const& item : other)
            append(item);
    }
    Linked_List& operator=(Linked_List other) noexcept {
        std::swap(head, other.head);
        std::swap(tail, other.tail);
        return *this;
    }
    ~Linked_List() { clear(); }

    Iterator begin() const { return {head}; }
    Iterator end() const { return {}; }
    bool empty() const { return head == nullptr; }
    int count() const { return static_cast<int>(std::distance(begin(), end())); }

    void append(Item item) {
        Node* node = new Node(std::move(item));
        (tail ? tail->next : head) = node;
        tail = node;
    }

    // Removes the first node that holds `item`; false when there is none.
    bool remove(Item const& item) noexcept {
        for (Node *before = nullptr, *node = head; node; before = node, node = node->next) {
            if (node->item == item) {
                unlink(before, node);
                return true;
            }
        }
        return false;
    }

    void clear() noexcept {
        while (head)
            unlink(nullptr, head);
    }

private:
    void unlink(Node* before, Node* node) noexcept {
        (before ? before->next : head) = node->next;
        if (node == tail)
            tail = before;
        delete node;
    }

    Node* head = nullptr;
    Node* tail = nullptr;
};

} // namespace zorvi::detail

// A list of plain pointers. With `owns_items` it deletes an item when it removes it.
template <class T> class ZK_PtrList : zorvi::detail::Linked_List<T*> {
    using List = zorvi::detail::Linked_List<T*>;

public:
    using List::begin, List::end, List::empty, List::count;
    using typename List::Iterator, typename List::Node;

    explicit ZK_PtrList(bool owning = false) : owns_items(owning) {}
    ZK_PtrList(ZK_PtrList const&) = delete;
    ZK_PtrList& operator=(ZK_PtrList const&) = delete;
    ~ZK_PtrList() { clear(); }

    // An owning list takes the item even when it throws for want of a node.
    void append(T* item) {
        try {
            List::append(item);
        } catch (...) {
            discard(item);
            throw;
        }
    }

    void remove(T* item) noexcept {
        if (List::remove(item))
            discard(item);
    }

    void clear() noexcept {
        while (!empty())
            remove(*begin());
    }

    bool const owns_items;

private:
    void discard(T* item) const noexcept {
        if (owns_items)
            delete item;
    }
};

// A list of handles, each holding one reference.
template <class T> class ZK_HandleList : public zorvi::detail::Linked_List<T> {
public:
    // The handle at `position`, or an empty one at the end.
    T const& at(typename ZK_HandleList::Iterator position) const { return position == this->end() ? none : *position; }

private:
    T none;
};
