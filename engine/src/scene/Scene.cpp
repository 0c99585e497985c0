// Scenes.
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

// Makes scenes, nodes that start out with the director's window size as their content size.
Scene* Scene::create() {
    Scene* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
