// An early build of the product's HTTP library: it posts but has no logging entry points, so the
// module must refuse it as too old.
extern "C" __attribute__((visibility("default"))) char *orva_http_post_with_head(const char *, const char *,
                                                                                const char *, int, int,
                                                                                const char *, int, int *, int *)
{
    return nullptr;
}
