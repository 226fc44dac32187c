#include "support/counting_hooks.h"

#include <zorvi/core/list.h>
#include <zorvi/core/pointer.h>

namespace {

struct Note_Data : ZK_Counted {
    Note_Data() = default;
    explicit Note_Data(Note_Data const* following) : next(following) {}
    Note_Data* copy() const override { return new Note_Data(*this); }

    int value = 0;
    ZK_Pointer<Note_Data> next;
};

struct Long_Note_Data : Note_Data {
    char text[200];
};

using Note = ZK_Pointer<Note_Data>;

TEST(Object, KnowsItsSizeThroughSubclassesAndNestedAllocations) {
    Note const note = new Note_Data(new Long_Note_Data());
    EXPECT_EQ(note->object_size(), sizeof(Note_Data));
    EXPECT_EQ(note->next->object_size(), sizeof(Long_Note_Data));
    EXPECT_EQ(Note_Data().object_size(), 0U);
}

TEST(Pointer, CopiesASharedRecordBeforeWriting) {
    Note first = new Note_Data;
    Note const second = first;
    int const serial = second->change_serial;

    first.modify(true).value = 1;
    EXPECT_EQ(second->value, 1);
    EXPECT_NE(second->change_serial, serial);

    first.modify().value = 2;
    EXPECT_EQ(second->value, 1);
    EXPECT_EQ(first->reference_count, 1);
    EXPECT_EQ(second->reference_count, 1);
}

TEST(Pointer, TakesARecordThatOnlyItsOldRecordKeepsAlive) {
    support::Counting_Hooks hooks;
    Note note = new Note_Data(new Note_Data);
    note = note->next;
    EXPECT_EQ(note->reference_count, 1);
    EXPECT_EQ(hooks.live_blocks(), 1);
}

TEST(List, LeaksNothingWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_PtrList<Note_Data> owned(true);
        ZK_HandleList<Note> handles;
        for (int i = 0; i < 3; ++i) {
            owned.append(new Note_Data);
            handles.append(new Note_Data);
        }
        ZK_HandleList<Note> const copy = handles;
        EXPECT_EQ(copy.count(), 3);
    });
}

} // namespace
