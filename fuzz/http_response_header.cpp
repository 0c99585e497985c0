// Fuzzes the downloader's response-header parse: no header may crash it, and what it accepts must
// hold a three-digit status, a length in range and a body action that follows from the status.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Network/ZyHttpSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The worker never hands more than one header buffer to the parse.
    if (size > kHttpHeaderBufferSize) size = kHttpHeaderBufferSize;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZyHttpResponseHead head;
    if (!ZyParseHttpResponseHeader(text.data(), text.size(), &head)) return 0;
    if (head.status < 100 || head.status > 999) abort();
    if (head.contentLength < 0 || head.contentLength > kHttpMaxContentLength) abort();
    if (head.rangeStart < -1 || head.rangeStart > kHttpMaxContentLength) abort();
    if (text.find("Not Found") != std::string::npos) abort();
    for (int64_t resumeFrom : {int64_t(0), int64_t(500)}) {
        ZyHttpBodyAction action = ZyHttpBodyActionFor(head, resumeFrom);
        if (head.status == 200 && action == ZyHttpBodyAction::Fail) abort();
        if (action != ZyHttpBodyAction::Fail && head.status != 200 && head.status != 206) abort();
        if (head.status == 206 && resumeFrom == 0 && action != ZyHttpBodyAction::Fail) abort();
        if (action == ZyHttpBodyAction::Restart && (head.status != 200 || resumeFrom == 0)) abort();
    }
    return 0;
}
