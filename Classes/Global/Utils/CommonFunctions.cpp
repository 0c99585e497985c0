// Shared free functions.
#include "Global/Utils/CommonFunctions.h"

#include "engine/FileUtils.h"

std::string getDocumentPath() { return engine::FileUtils::getInstance()->getWritablePath(); }
