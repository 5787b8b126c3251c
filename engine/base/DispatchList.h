#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Assert.h"

namespace engine {

// The entries of a registry that calls out to them (timers, running actions, touch and key
// handlers, observers): a list that stays safe to change while it is being walked, from inside
// the very calls the walk makes.
//
// - add() appends an entry; sort() reorders the list. An entry never moves in memory, and it
//   is freed only when no walk is running, so a call made by a walk may remove the entry it
//   was made for, or any other, and the walk goes on unharmed.
// - remove() and removeIf() mark entries removed. From then on no walk visits them and find(),
//   count() and forEach() pass them by. They are freed at once when no walk is running, else
//   when the outermost walk ends.
// - A walk visits the entries that were in the list when it began, in the order the list had
//   then, passing by those removed before their turn. Entries added during a walk wait for a
//   later walk (a nested walk that starts after the add sees them). Walks nest.
//
// Engine thread only. The list must outlive its walks; destroying it during one is misuse.
template <typename T>
class DispatchList {
public:
    class Entry {
    public:
        T& operator*() { return m_value; }
        const T& operator*() const { return m_value; }
        T* operator->() { return &m_value; }
        const T* operator->() const { return &m_value; }
        bool isRemoved() const { return m_removed; }

    private:
        friend class DispatchList;
        explicit Entry(T value) : m_value(std::move(value)) {}

        T m_value;
        bool m_removed = false;
    };

    // The entries present when it was made, held for visits that may change the list. Make it
    // on the stack (startWalk()); while it lives, no entry of the list is freed.
    class Walk {
    public:
        ~Walk() { m_list.endWalk(m_depth); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        // Calls fn(Entry&) for each held entry that is not removed, in order. fn returns void,
        // or bool: false ends this visit. A walk may be visited more than once (once per touch
        // of an event, say), always over the same entries.
        template <typename Fn>
        void visit(Fn&& fn) {
            for (Entry* entry : m_list.m_walkBuffers[m_depth]) {
                if (entry->m_removed) {
                    continue;
                }
                if constexpr (std::is_same_v<std::invoke_result_t<Fn&, Entry&>, bool>) {
                    if (!fn(*entry)) {
                        return;
                    }
                } else {
                    fn(*entry);
                }
            }
        }

    private:
        friend class DispatchList;
        explicit Walk(DispatchList& list) : m_list(list), m_depth(list.beginWalk()) {}

        DispatchList& m_list;
        size_t m_depth;
    };

    DispatchList() = default;
    ~DispatchList() { ENGINE_ASSERT(m_walks == 0, "a dispatch list was destroyed while walked"); }
    DispatchList(const DispatchList&) = delete;
    DispatchList& operator=(const DispatchList&) = delete;

    Entry& add(T value) {
        checkNotReading();
        m_entries.push_back(std::unique_ptr<Entry>(new Entry(std::move(value))));
        return *m_entries.back();
    }

    // Stable: entries that compare equal keep their order. Walks under way keep theirs.
    template <typename Less>
    void sort(Less less) {
        checkNotReading();
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [&](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
                             return less(a->m_value, b->m_value);
                         });
    }

    // Removing a removed entry again changes nothing.
    void remove(Entry& entry) {
        checkNotReading();
        entry.m_removed = true;
        compactUnlessWalked();
    }

    // Marks every entry whose pred(T&) is true; returns how many it marked. pred sees only
    // entries not yet removed, and may tidy the value of one it is about to remove.
    template <typename Pred>
    size_t removeIf(Pred pred) {
        checkNotReading();
        size_t marked = 0;
        for (const std::unique_ptr<Entry>& entry : m_entries) {
            if (!entry->m_removed && pred(entry->m_value)) {
                entry->m_removed = true;
                ++marked;
            }
        }
        compactUnlessWalked();
        return marked;
    }

    // The first entry not removed whose pred(const T&) is true, or null.
    template <typename Pred>
    Entry* find(Pred pred) {
        for (const std::unique_ptr<Entry>& entry : m_entries) {
            if (!entry->m_removed && pred(std::as_const(entry->m_value))) {
                return entry.get();
            }
        }
        return nullptr;
    }
    template <typename Pred>
    const Entry* find(Pred pred) const {
        return const_cast<DispatchList*>(this)->find(std::move(pred));
    }

    template <typename Pred>
    size_t count(Pred pred) const {
        size_t matches = 0;
        forEach([&](const T& value) { matches += pred(value) ? 1 : 0; });
        return matches;
    }

    // Calls fn(T&) for each entry not removed, in order, for reading or for changing the values
    // in place, without the cost of a walk. fn must not add, remove or sort: an assertion says
    // so, and the list stays sound (removed entries are kept until later), but what fn then
    // sees is unspecified. Walks are for calls that change the list.
    template <typename Fn>
    void forEach(Fn&& fn) {
        ++m_readers;
        const size_t present = m_entries.size();
        for (size_t i = 0; i < present && i < m_entries.size(); ++i) {
            if (!m_entries[i]->m_removed) {
                fn(m_entries[i]->m_value);
            }
        }
        --m_readers;
    }
    template <typename Fn>
    void forEach(Fn&& fn) const {
        const_cast<DispatchList*>(this)->forEach([&](T& value) { fn(std::as_const(value)); });
    }

    // Holds the present entries for visits; see Walk.
    Walk startWalk() { return Walk(*this); }
    // One walk, one visit.
    template <typename Fn>
    void walk(Fn&& fn) {
        Walk held(*this);
        held.visit(std::forward<Fn>(fn));
    }
    bool isWalking() const { return m_walks > 0; }

private:
    size_t beginWalk() {
        const size_t depth = m_walks++;
        if (m_walkBuffers.size() <= depth) {
            m_walkBuffers.emplace_back();
        }
        // Each depth keeps its buffer, so steady walking allocates nothing. A deque, so that a
        // nested walk adding a buffer leaves the outer walks' buffers where they are.
        std::vector<Entry*>& held = m_walkBuffers[depth];
        held.clear();
        for (const std::unique_ptr<Entry>& entry : m_entries) {
            held.push_back(entry.get());
        }
        return depth;
    }

    void endWalk(size_t depth) {
        ENGINE_ASSERT(depth + 1 == m_walks, "dispatch list walks must end innermost first");
        m_walkBuffers[depth].clear();
        --m_walks;
        compactUnlessWalked();
    }

    void checkNotReading() const {
        ENGINE_ASSERT(m_readers == 0, "a dispatch list was changed inside forEach");
    }

    void compactUnlessWalked() {
        if (m_walks > 0 || m_readers > 0) {
            return;
        }
        m_entries.erase(
            std::remove_if(m_entries.begin(), m_entries.end(),
                           [](const std::unique_ptr<Entry>& e) { return e->m_removed; }),
            m_entries.end());
    }

    std::vector<std::unique_ptr<Entry>> m_entries;  // in the list's order
    std::deque<std::vector<Entry*>> m_walkBuffers;  // the entries held by the walk of each depth
    size_t m_walks = 0;                             // walks under way
    int m_readers = 0;                              // forEach calls under way
};

}  // namespace engine
