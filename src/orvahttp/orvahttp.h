#pragma once

// The C interface of the product's HTTP library. Texts are UTF-8 and NUL-terminated. Every text the
// library returns is its own: the caller copies it and gives it back with orva_http_free_mem.

#define ORVA_HTTP_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Reply encodings reported through the encoding out-value.
enum {
    ORVA_HTTP_ENCODING_UNDECLARED = 0, // no charset in the reply's content type
    ORVA_HTTP_ENCODING_UTF8 = 1,       // charset=utf-8
    ORVA_HTTP_ENCODING_OTHER = 2       // another charset: the caller's system code page
};

// Appends one line per request to the given file; null or "" stops logging.
ORVA_HTTP_EXPORT void orva_http_log_set(const char *filePath);
ORVA_HTTP_EXPORT void orva_http_log_reset(void);

// Posts the body. headers holds "Name: value" entries joined by "&" (headerLength bytes).
// Returns the reply body, or the error text with *errorFlag = 1; null when there is nothing to say.
// The server's certificate is always verified; the environment variable ORVA_CA_FILE names a CA file
// to use instead of the system's. Only http:// and https:// addresses are fetched and redirects are
// not followed; a reply over 64 MiB (a download over 4 GiB, or less as ORVA_HTTP_MAX_REPLY_BYTES
// says) and a transfer stalled for 60 s end with an error. The log names the address without its
// query or user part.
ORVA_HTTP_EXPORT char *orva_http_post_with_head(const char *url, const char *body, const char *contentType,
                                                int connectTimeoutMs, int readTimeoutMs, const char *headers,
                                                int headerLength, int *encoding, int *errorFlag);
ORVA_HTTP_EXPORT char *orva_http_get_with_head(const char *url, int connectTimeoutMs, int readTimeoutMs,
                                               const char *headers, int headerLength, int *encoding,
                                               int *errorFlag);
// Downloads into filePath; returns null on success, otherwise the error text (*errorFlag = 1).
ORVA_HTTP_EXPORT char *orva_http_get_file_with_head(const char *url, const char *filePath, int connectTimeoutMs,
                                                    int readTimeoutMs, const char *headers, int headerLength,
                                                    int *errorFlag);
ORVA_HTTP_EXPORT void orva_http_free_mem(char *text);
// The last error of the calling thread ("" when none); owned by the library, valid until its next call.
ORVA_HTTP_EXPORT const char *orva_http_get_last_error(void);

#ifdef __cplusplus
}
#endif
