#pragma once

#include <curl/curl.h>

// The libcurl functions the program calls, found in the library the first time a connection
// needs them, not when the program starts: with the thirty-odd libraries it brings (TLS,
// Kerberos, LDAP, SSH, ...), loading and binding it took a quarter of the time to a shown main
// window. The program is not linked to libcurl. When the library cannot be loaded, every call
// fails as libcurl's own calls fail (a null handle, an error code), and the error text names
// the library.
struct CurlLibrary {
    decltype(&curl_global_init_mem) globalInitMem;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_easy_getinfo) easyGetinfo;
};

// The functions, loaded on the first call; stand-ins that fail when the library is missing.
[[nodiscard]] const CurlLibrary& Curl();
