// The installed implementation of one of the game's ports.
#pragma once

#include "engine/base/Object.h"

// The owner of a port (the data manager, the UI kit) installs its implementation when none is in
// and takes it out when it goes; a test takes the place over for a while and gives it back. Every
// engine purge empties the slot, so no test or run inherits another's.
template <class Port>
class ZyPortSlot {
public:
    static Port* get() { return sm_port; }
    static void install(Port* port) {
        if (sm_port) return;
        sm_port = port;
        engine::registerPurge(&ZyPortSlot::reset);
    }
    static void uninstall(Port* port) {
        if (sm_port == port) sm_port = nullptr;
    }
    // Puts `port` in, whatever was there; gives what was there back.
    static Port* takeOver(Port* port) {
        Port* previous = sm_port;
        sm_port = port;
        engine::registerPurge(&ZyPortSlot::reset);
        return previous;
    }
    // Puts `previous` back when `port` is still the one in.
    static void giveBack(Port* port, Port* previous) {
        if (sm_port == port) sm_port = previous;
    }

private:
    static void reset() { sm_port = nullptr; }
    static inline Port* sm_port = nullptr;
};
