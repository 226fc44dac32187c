// Optimised, as a driver is built, so that an inlined allocation cannot lose the record's size.
#pragma GCC optimize("O2")

#include "support/counting_hooks.h"

#include <zorvi/core/list.h>
#include <zorvi/core/pointer.h>

#include <memory>
#include <vector>

namespace {

// Records chain through next, so deleting one also gives up its hold on the following one.
struct Note_Data : ZK_Counted {
    Note_Data() = default;
    explicit Note_Data(Note_Data const* following) : next(following) {}
    Note_Data* copy() const override { return new Note_Data(*this); }

    int value = 0;
    ZK_Pointer<Note_Data> next;
};

// The extra text makes this record larger than its base, so that the two sizes cannot be mistaken
// for each other.
struct Long_Note_Data : Note_Data {
    char text[200];
};

using Note = ZK_Pointer<Note_Data>;

TEST(Object, KnowsItsSizeThroughSubclassesAndNestedAllocations) {
    // The inner record is allocated while the outer one is still being built, so the size noted
    // for the outer must survive a second allocation.
    Note const note = new Note_Data(new Long_Note_Data());
    EXPECT_EQ(note->object_size(), sizeof(Note_Data));
    EXPECT_EQ(note->next->object_size(), sizeof(Long_Note_Data));
    // A record that did not come from new has no allocated size to report.
    EXPECT_EQ(Note_Data().object_size(), 0U);
}

TEST(Pointer, CopiesASharedRecordBeforeWriting) {
    Note first = new Note_Data;
    Note const second = first;
    int const serial = second->change_serial;

    // With true the shared record is changed in place: the other holder sees the 1, and the serial
    // tells it of the change.
    first.modify(true).value = 1;
    EXPECT_EQ(second->value, 1);
    EXPECT_NE(second->change_serial, serial);

    // Without the argument a shared record is copied first, which leaves each pointer as the only
    // holder of its own record.
    first.modify().value = 2;
    EXPECT_EQ(second->value, 1);
    EXPECT_EQ(first->reference_count, 1);
    EXPECT_EQ(second->reference_count, 1);
}

TEST(Pointer, TakesARecordThatOnlyItsOldRecordKeepsAlive) {
    support::Counting_Hooks hooks;
    Note note = new Note_Data(new Note_Data);
    // The right-hand side lies inside the record that the assignment lets go. The new record must
    // be held before the old one is released, or it would be deleted along with it.
    note = note->next;
    EXPECT_EQ(note->reference_count, 1);
    EXPECT_EQ(hooks.live_blocks(), 1);
}

TEST(Pointer, CountsItsHoldersAndDeletesARecordWithTheLast) {
    support::Counting_Hooks hooks;
    Note first = new Note_Data;
    // Assigning a pointer to itself must not let the count touch zero on the way.
    first = first;
    EXPECT_EQ(first->reference_count, 1);
    Note second = first;
    EXPECT_EQ(first->reference_count, 2);
    Note_Data const* const shared = first.get();
    int const serial = shared->change_serial;

    Note_Data& copied = second.modify();
    EXPECT_NE(&copied, shared);
    EXPECT_EQ(copied.reference_count, 1);
    EXPECT_NE(copied.change_serial, serial);
    EXPECT_EQ(first->reference_count, 1);
    EXPECT_EQ(first->change_serial, serial);

    // The copy above left this pointer as the only holder, so the record stays at its address, yet
    // it still gets a new serial.
    EXPECT_EQ(&first.modify(), shared);
    EXPECT_NE(first->change_serial, serial);

    Note empty;
    empty.release();
    first.release();
    EXPECT_FALSE(first);
    // The block left is the copy that the second pointer holds; assigning an empty pointer frees
    // it.
    EXPECT_EQ(hooks.live_blocks(), 1);
    second = empty;
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(Pointer, ReleasesWhatItCopiedWhenTheCopyFails) {
    support::with_each_allocation_failing([] {
        Note first = new Note_Data(new Note_Data);
        Note second = first;
        second.modify().value = 3;
        EXPECT_EQ(first->value, 0);
        // The copy is shallow: both records hold the same following record, a hold that has to be
        // given back if the copying fails.
        EXPECT_EQ(first->next, second->next);
    });
}

// Records whose deletion the test can see.
struct Item : ZK_Object {
    explicit Item(int& count) : deleted(count) {}
    ~Item() override { ++deleted; }
    int& deleted;
};

TEST(List, RemovesAnItemAndKeepsItsTailRight) {
    // Declared before the items, whose destructors still write to it.
    int deleted = 0;
    std::vector<std::unique_ptr<Item>> kept;
    for (int i = 0; i < 4; ++i)
        kept.push_back(std::make_unique<Item>(deleted));
    Item *a = kept[0].get(), *b = kept[1].get(), *c = kept[2].get(), *d = kept[3].get();
    ZK_PtrList<Item> list;
    list.append(a);
    list.append(b);
    list.append(c);
    // This item is not in the list yet, so the call must change nothing.
    list.remove(d);
    // Removing the last item must move the tail back to b; otherwise the next append would hang d
    // on a removed node.
    list.remove(c);
    list.append(d);
    list.remove(a);
    std::vector<Item*> const items(list.begin(), list.end());
    EXPECT_EQ(items, (std::vector<Item*>{b, d}));
    list.clear();
    EXPECT_TRUE(list.empty());
    // Clearing must reset the tail too, so that this item becomes the first again.
    list.append(a);
    EXPECT_EQ(*list.begin(), a);
    list.clear();
    EXPECT_EQ(deleted, 0);
}

TEST(List, DeletesTheItemsItOwns) {
    int deleted = 0;
    {
        ZK_PtrList<Item> owned(true);
        Item* first = new Item(deleted);
        owned.append(first);
        owned.append(new Item(deleted));
        owned.append(new Item(deleted));
        owned.remove(first);
        EXPECT_EQ(deleted, 1);
    }
    // One deletion came from remove, the other two from the list's end.
    EXPECT_EQ(deleted, 3);
}

TEST(List, ReleasesItsHandlesAndGivesAnEmptyOneAtTheEnd) {
    support::Counting_Hooks hooks;
    {
        Note const note = new Note_Data;
        ZK_HandleList<Note> handles;
        handles.append(note);
        handles.append(note);
        EXPECT_EQ(note->reference_count, 3);
        EXPECT_EQ(handles.at(handles.begin()), note);
        EXPECT_FALSE(handles.at(handles.end()));
        // Takes out one of the two equal handles, so the count falls from 3 to 2.
        handles.remove(note);
        EXPECT_EQ(note->reference_count, 2);
    }
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(List, LeaksNothingWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_PtrList<Note_Data> owned(true);
        ZK_HandleList<Note> handles;
        for (int i = 0; i < 3; ++i) {
            // The record exists before the list has room for it, so an append that is refused a
            // block must not leave it behind.
            owned.append(new Note_Data);
            handles.append(new Note_Data);
        }
        ZK_HandleList<Note> const copy = handles;
        EXPECT_EQ(copy.count(), 3);
    });
}

} // namespace
