/*
 * Records what reaches a renderer, in two ways. The virtual calls append a line to a log that the
 * devices and renderers of a chain can share, which shows their order across the chain. Actions go
 * through generated routines that overwrite one `last_action_call`, while `call_action` makes a
 * call and returns the record to compare it with.
 */
#include "support/recording_device.h"

#include <utility>

namespace support {
namespace {

std::string rectangle_text(ZK_Int_Rectangle const& area) {
    return std::to_string(area.left) + " " + std::to_string(area.right) + " " + std::to_string(area.bottom) + " " +
           std::to_string(area.top);
}

// A value of type T that tells argument `position` of action `number` apart from all others.
template <class T> T sample(int number, int position) {
    // Action 2, position 0 gives 33. The + 1 keeps the tag above zero, so sample pointers are not
    // null; for tag 33 the address is 2112. They point at no object and may only be compared or
    // turned into numbers.
    int const tag = number * 16 + position + 1;
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(static_cast<std::uintptr_t>(tag) * 64);
    else if constexpr (std::is_same_v<T, bool>)
        return number % 2 == 0;
    else
        return static_cast<T>(tag);
}

template <ZK_Action_Id Id, class Signature> struct Caller;
// Matching the signature splits off the leading renderer, so `Arguments` holds just the parameters
// that need a sample.
template <ZK_Action_Id Id, class... Arguments> struct Caller<Id, void(ZK_Renderer_Data const*, Arguments...)> {
    static Action_Call call(ZK_Renderer_Data const& renderer, ZK_Renderer_Data const* writer) {
        constexpr int number = static_cast<int>(Id);
        return call(renderer, writer, std::index_sequence_for<Arguments...>{}, number);
    }

    template <std::size_t... Positions>
    static Action_Call call(ZK_Renderer_Data const& renderer, ZK_Renderer_Data const* writer,
                            std::index_sequence<Positions...>, int number) {
        // `Arguments` and `Positions` expand in step. `sample` depends only on type, number and
        // position, so the second expansion below repeats the values passed here.
        renderer.call<Id>(sample<Arguments>(number, static_cast<int>(Positions))...);
        return {number, writer, {as_number(sample<Arguments>(number, static_cast<int>(Positions)))...}};
    }
};

} // namespace

int Recording_Device::establish_configuration() {
    // Logged before the result is returned, so an attempt that reports failure shows up as well.
    log->push_back("establish " + name);
    return establish_result;
}
void Recording_Device::begin_picture(ZK_Document_Info*) { log->push_back("begin " + name); }
void Recording_Device::end_picture() { log->push_back("end " + name); }
void Recording_Device::update(ZK_Int_Rectangle const& area) {
    log->push_back("update " + name + " " + rectangle_text(area));
}
// Counted rather than logged, so it adds no line to the expected call order.
void Recording_Device::realize_palette() { ++palettes_realized; }

int Recording_Renderer::establish_configuration() {
    log->push_back("establish " + name);
    return establish_result;
}
void Recording_Renderer::begin_picture(ZK_Document_Info*) { log->push_back("begin " + name); }
void Recording_Renderer::end_picture() { log->push_back("end " + name); }
void Recording_Renderer::update(ZK_Int_Rectangle const& area) {
    log->push_back("update " + name + " " + rectangle_text(area));
}

Action_Call& last_action_call() {
    static Action_Call last;
    return last;
}

void record_every_action(ZK_Renderer_Data& renderer) {
// The include expands this macro once for each listed action. It is undefined afterwards because
// `call_action` defines it differently for the same list.
#define ZORVI_ACTION(number, name, ...)                                                                                \
    renderer.set_action<ZK_Action_Id::name>(                                                                           \
        &Recording_Routine<number, ZK_Action_Signature<ZK_Action_Id::name>>::routine);
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
}

Action_Call call_action(ZK_Renderer_Data const& renderer, int number, ZK_Renderer_Data const* writer) {
    switch (number) {
#define ZORVI_ACTION(number, name, ...)                                                                                \
    case number:                                                                                                       \
        return Caller<ZK_Action_Id::name, ZK_Action_Signature<ZK_Action_Id::name>>::call(renderer, writer);
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
    // An unlisted number calls nothing and gives the default record, with number -1 and no
    // arguments.
    default: return {};
    }
}

} // namespace support
