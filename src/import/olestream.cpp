/*
 * Reads the raw workbook stream out of an OLE2 compound file, the container of .xls workbooks,
 * using libgsf. GObjectPtr releases every library object on each exit path, including throws. The
 * library is set up once per process before the first read. Sizes are checked before any
 * allocation.
 */
#include "import/olestream.h"

#include "orva/error.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace orva::workbook {

namespace {

struct GObjectRelease
{
    // Null-tolerant, so a pointer that never got an object can still be reset or destroyed.
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectRelease>;

// Frees the error and returns its text; a null error gives "".
std::string TakeMessage(GError *error)
{
    std::string text = error && error->message ? error->message : "";
    if (error)
        g_error_free(error);
    return text;
}

} // namespace

bool HasOleSignature(const std::string &path)
{
    // The eight-byte OLE2 header; a file shorter than eight bytes or one that cannot be opened
    // gives false.
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char head[8] = {};
    const bool ok = std::fread(head, 1, 8, file) == 8 && std::equal(head, head + 8, signature);
    std::fclose(file);
    return ok;
}

std::string ReadWorkbookStream(const std::string &path, std::uint64_t maxBytes)
{
    static std::once_flag initialised;
    // Runs gsf_init and installs the silent log handlers exactly once, even when several threads
    // read at the same time.
    std::call_once(initialised, [] {
        gsf_init();
        // A damaged container is reported through the return values below; the library's own
        // complaints about it on standard error say nothing more.
        for (const char *domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                              [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr);
    });

    GError *error = nullptr;
    GObjectPtr<GsfInput> input(gsf_input_stdio_new(path.c_str(), &error));
    if (!input)
        throw OrvaError("文件无法读取（" + TakeMessage(error) + "）");
    GObjectPtr<GsfInfile> container(gsf_infile_msole_new(input.get(), &error));
    if (!container) {
        // Only frees the error, because the container message shown to the user is a fixed one.
        TakeMessage(error);
        throw OrvaError("不是 xls 工作簿");
    }
    // Tries "Workbook" first, then falls back to "Book".
    GObjectPtr<GsfInput> stream(gsf_infile_child_by_name(container.get(), "Workbook"));
    if (!stream)
        stream.reset(gsf_infile_child_by_name(container.get(), "Book"));
    if (!stream)
        throw OrvaError("不是 xls 工作簿（文件中没有工作簿数据）");
    const gsf_off_t size = gsf_input_size(stream.get());
    // A negative size is refused as well; the limit appears in MB, e.g. 67108864 >> 20 gives "64
    // MB".
    if (size < 0 || std::uint64_t(size) > maxBytes)
        throw OrvaError("xls 工作簿数据超过 " + std::to_string(maxBytes >> 20) + " MB，已拒绝读取");
    std::string bytes(std::size_t(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Reads in pieces of at most 1 MiB: a 2.5 MiB stream takes reads of 1, 1 and 0.5 MiB.
        const std::size_t piece = std::min<std::size_t>(bytes.size() - done, 1 << 20);
        if (!gsf_input_read(stream.get(), piece, reinterpret_cast<guint8 *>(bytes.data() + done)))
            throw OrvaError("xls 工作簿内容损坏（数据流无法读取）");
        done += piece;
    }
    return bytes;
}

} // namespace orva::workbook
