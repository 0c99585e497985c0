// JSON for the record tests: inline texts and fixture files under the test data folder.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/base/Values.h"

namespace testjson {

inline Json::Value parse(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
    return root;
}

// The bytes of a file under the test data folder ("" when missing).
inline std::string fixtureBytes(const std::string& relativePath) {
    std::ifstream in(std::string(RUNEDASH_TEST_DATA) + "/" + relativePath, std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Json::Value fixture(const std::string& relativePath) {
    return parse(fixtureBytes(relativePath));
}

// Copies a fixture into a directory, as a cache file the code finds there.
inline void installFixture(const std::string& relativePath, const std::string& destination) {
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    out << fixtureBytes(relativePath);
}

// A record's text, with a marker for none so a missing text fails visibly.
inline std::string text(engine::String* s) { return s ? s->getString() : "<null>"; }

// One of the recorded server answers the record tests share.
inline Json::Value answer(const char* name) { return fixture("Global/Data/answers.json")[name]; }

}  // namespace testjson
