// The application delegate: the game's entry point on the engine.
#pragma once

namespace engine {
class Object;
}

// The first screen's root; an empty object for now.
engine::Object* ZyCreateFirstScreen();
