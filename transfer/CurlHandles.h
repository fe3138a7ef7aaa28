#pragma once

#include <curl/curl.h>
#include <memory>

// Owners of libcurl's handles: each is cleaned up exactly once, when its owner goes or is
// reset, and none can be copied.
struct CurlMultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct CurlEasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using CurlMultiHandle = std::unique_ptr<CURLM, CurlMultiCleanup>;
using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;
