#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orva::host {

// One call of the data service's ShowNotice: what the host's notice window shows.
struct NoticeRequest
{
    std::string text;
    std::string caption;     // the application's title
    std::string moduleFile;  // the module that asks
    std::int32_t kind = 0;   // 9: an information notice
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string extra1;
    std::string extra2;
};

using NoticeSink = std::function<void(const NoticeRequest &)>;

} // namespace orva::host
