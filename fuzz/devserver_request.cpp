// Fuzzes the bundled game server's side of the request road: a request target is split into its
// action and URL-decoded data, and whatever parses is answered with an envelope whose "result"
// is a boolean.
#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "DevServer.h"

namespace {
devserver::DevServer& server() {
    static devserver::DevServer instance{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};
    static const bool loaded = instance.loadWorld();
    if (!loaded) abort();
    return instance;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string target(reinterpret_cast<const char*>(data), size);
    std::string action, body;
    if (!devserver::decodeTarget(target, action, body)) return 0;
    if (action.empty()) abort();
    Json::Value request;
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 200;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(body.data(), body.data() + body.size(), &request, &errors);
    } catch (const std::exception&) {
        return 0;
    }
    if (!parsed || !request.isObject()) return 0;
    const Json::Value answer = server().answer(action, request);
    if (!answer.isObject() || !answer["result"].isBool()) abort();
    return 0;
}
