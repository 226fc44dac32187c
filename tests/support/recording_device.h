#pragma once

#include <zorvi/render/renderer.h>

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// What reached the renderers of one chain, in order: "establish D", "update A 0 99 0 49", ...
using Call_Log = std::vector<std::string>;

// A device that records the calls that reach it. `name` tells it apart in the log.
class Recording_Device : public ZK_Device_Data {
public:
    explicit Recording_Device(Call_Log& shared_log, std::string device_name = "D")
        : log(&shared_log), name(std::move(device_name)) {}

    int establish_configuration() override;
    void begin_picture(ZK_Document_Info* info) override;
    void end_picture() override;
    void update(ZK_Int_Rectangle const& area) override;
    void realize_palette() override;
    using ZK_Renderer_Data::set_standard_actions;
    using ZK_Renderer_Data::update;

    Call_Log* log;
    std::string name;
    int establish_result = 0;
    int palettes_realized = 0;
};

// A renderer layered on another that records the same calls.
class Recording_Renderer : public ZK_Renderer_Data {
public:
    Recording_Renderer(ZK_Renderer_Data const* parent_renderer, Call_Log& shared_log, std::string renderer_name)
        : ZK_Renderer_Data(parent_renderer), log(&shared_log), name(std::move(renderer_name)) {}

    int establish_configuration() override;
    void begin_picture(ZK_Document_Info* info) override;
    void end_picture() override;
    void update(ZK_Int_Rectangle const& area) override;
    using ZK_Renderer_Data::update;

    Call_Log* log;
    std::string name;
    int establish_result = 0;
};

// One call of an action routine: its record number, the renderer it received and its other arguments as numbers.
struct Action_Call {
    int number = -1;
    ZK_Renderer_Data const* renderer = nullptr;
    std::vector<std::uint64_t> arguments;

    bool operator==(Action_Call const&) const = default;
};

// The last call that a recording routine received.
Action_Call& last_action_call();

template <class T> std::uint64_t as_number(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::uintptr_t>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<std::uint64_t>(value * 1000);
    else
        return static_cast<std::uint64_t>(value);
}

template <int Number, class Signature> struct Recording_Routine;
template <int Number, class... Arguments>
struct Recording_Routine<Number, void(ZK_Renderer_Data const*, Arguments...)> {
    static void routine(ZK_Renderer_Data const* renderer, Arguments... arguments) {
        last_action_call() = {Number, renderer, {as_number(arguments)...}};
    }
};

// Writes a recording routine into every record of `renderer`, as its own.
void record_every_action(ZK_Renderer_Data& renderer);

// Calls action `number` through `renderer` with arguments that differ from action to action, and gives the call that
// the routine should have received from a record written by `writer`.
Action_Call call_action(ZK_Renderer_Data const& renderer, int number, ZK_Renderer_Data const* writer);

} // namespace support
