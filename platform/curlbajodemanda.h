#pragma once
// libcurl loaded the first time a routine needs it: the program does not link it, so that the
// start neither reads it nor the libraries it brings (TLS, HTTP/2, IDN, Kerberos, LDAP...) before
// the log-in. Its global set-up runs once, at that first load.

#include <QString>

#include <curl/curl.h>

// The routines the program calls.
struct TCurl
{
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// The loaded library; null when it cannot be loaded, with the message that says so in error.
const TCurl *Curl(QString *error = nullptr);
