// Shared free functions: document path, time texts, version check, URL encoding, password digest.
#include <gtest/gtest.h>

#include "Global/Utils/CommonFunctions.h"
#include "engine/test/Rig.h"

TEST(CommonFunctions, DocumentPathIsTheWritableDirectoryWithItsSlash) {
    engine::test::Rig rig;
    EXPECT_EQ(getDocumentPath(), rig.writablePath());
    EXPECT_EQ(getDocumentPath().back(), '/');
}
