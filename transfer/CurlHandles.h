#pragma once

#include <memory>

#include "transfer/CurlLibrary.h"

// Owners of libcurl's handles: each is cleaned up exactly once, when its owner goes or is
// reset, and none can be copied.
struct CurlMultiCleanup {
    void operator()(CURLM* multi) const { Curl().multiCleanup(multi); }
};
struct CurlEasyCleanup {
    void operator()(CURL* easy) const { Curl().easyCleanup(easy); }
};
struct CurlListFree {
    void operator()(curl_slist* list) const { Curl().slistFreeAll(list); }
};

using CurlMultiHandle = std::unique_ptr<CURLM, CurlMultiCleanup>;
using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;
