// Scenes.
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

// Builds a scene sized to the director's window and passes init's result through finishCreate.
Scene* Scene::create() {
    Scene* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
