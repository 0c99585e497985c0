// The pet experience-curve cache.
#pragma once

#include <json/value.h>

#include <map>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

class ZyPetExpHelper : public engine::Object, public ZySingleton<ZyPetExpHelper> {
public:
    // The preview stops here.
    static constexpr int kPreviewTopLevel = 99;

    // Writes "petExp" from the answer's "version" and "pet_exp" and loads its curves in place of
    // those held; nothing is loaded when the file cannot be written.
    bool savePetExp(const Json::Value& answer);
    // Loads the curves from "petExp" when none is loaded yet.
    void readPetExp();

    // The experience `level` needs in the curve; -1 for an unknown curve.
    int getPetLevelMaxExp(int level, int curveIndex) const;
    // The level and the experience within it after adding `addedExp`; a total equal to the
    // requirement does not raise the level, and the level never passes 99. An unknown curve
    // changes nothing.
    void getPreViewPetExp(int curveIndex, int& level, int& exp, int addedExp) const;

    int getPetExpFileVersion() const;

private:
    void loadCurves(const Json::Value& table);

    std::map<int, Json::Value> m_curves;
};
